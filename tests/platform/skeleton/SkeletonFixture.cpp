/*
 * Builds the small skeleton that the tests share, wholly in memory: a texture made pixel by pixel,
 * a skeleton text that names it, and the parsed result of the two. The parts depend on each other,
 * since the texture's key must match the name in the text and the regions must match its coloured
 * halves. Tests rely on the exact numbers in the text, so a change to a key or a size changes what
 * they expect.
 */
#include "SkeletonFixture.h"

#include <vector>

#include "platform/engine/render/Texture2D.h"
#include "platform/skeleton/SkeletonData.h"

namespace Skeleton {

std::map<std::string, std::shared_ptr<Engine::Texture2D>> TestTextures() {
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    texture->Name("atlas");
    std::vector<Engine::Color> pixels;
    // All rows are alike, so the colours come out the same whichever row counts as the first.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels.push_back(x < 2 ? Engine::Color::Red() : Engine::Color::Green());
    texture->SetPixels(pixels);
    texture->Apply();
    return {{"atlas", texture}};
}

std::string TestSkeletonJson() {
    // Translate keys are offsets from the setup pose: the arm rests at x 1, so the keys -1 and 1
    // of "swing" put it at 0 and 2.
    return R"({
  "skeleton": 1,
  "textures": ["atlas"],
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "slots": [{"name": "body", "bone": "root", "attachment": "body"},
            {"name": "hand", "bone": "arm", "attachment": "hand"}],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "texture": "atlas", "region": [0, 0, 2, 4], "width": 1, "height": 1},
      {"slot": "hand", "name": "hand", "texture": "atlas", "region": [2, 0, 2, 4], "width": 1, "height": 1}]},
    {"name": "alt", "attachments": [
      {"slot": "hand", "name": "hand", "texture": "atlas", "region": [0, 0, 2, 4], "width": 1, "height": 1}]}],
  "events": [{"name": "step", "int": 7}],
  "animations": [
    {"name": "swing", "bones": [{"bone": "arm", "translate": [[0, -1, 0], [1, 1, 0]]}],
     "events": [{"name": "step", "time": 0.5}]},
    {"name": "lift", "bones": [{"bone": "arm", "translate": [[0, 0, 0], [1, 0, 2]]}]},
    {"name": "hide", "slots": [{"slot": "hand", "attachment": [[0, "hand"], [0.5, null]]}]}]
})";
}

std::shared_ptr<SkeletonData> TestSkeleton() { return SkeletonData::Parse(TestSkeletonJson(), "hero", TestTextures()); }

}  // namespace Skeleton
