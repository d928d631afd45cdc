// Its own program: it counts every allocation the program makes.
#include "AllocationCounter.h"
#include "ToolkitFixture.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/widget/GComponent.h"
#include "platform/toolkit/widget/GImage.h"
#include "platform/toolkit/widget/GMovieClip.h"

namespace Toolkit {
namespace {

TEST_F(ToolkitTest, AStillScreenOfAThousandWidgetsAllocatesNothingPerFrame) {
    auto package = Add(kHud);
    auto root = Stage::Instance().Root();
    // Even images take the bottom half of the atlas and odd ones the top half, laid out 40 to a
    // row and 4 apart: i = 41 lands at (4, 4).
    for (int i = 0; i < 1000; ++i) {
        auto image = std::make_shared<GImage>();
        image->Texture(package->GetItem(i % 2 ? "top" : "bottom")->GetTexture());
        image->SetXY(static_cast<float>(i % 40) * 4, static_cast<float>(i / 40) * 4);
        image->SetSize(4, 4);
        root->AddChild(image);
    }
    auto clip = std::make_shared<GMovieClip>();
    clip->SetFrames(package->GetItem("run")->GetFrames(), 1000);  // steps, but shows one frame
    root->AddChild(clip);
    // The counting scope opens only after these frames, so what the first frames allocate while
    // the screen is built up is not counted. The 30 counted frames last 0.6 s at 0.02 s each, far
    // below the clip's interval of 1000 s, so its picture stays the same.
    Frames(5);
    Engine::Testing::ThreadAllocationScope scope;
    Frames(30);
    EXPECT_EQ(scope.Count(), 0);
}

}  // namespace
}  // namespace Toolkit
