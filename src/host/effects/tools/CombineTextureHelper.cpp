/*
 * Loads image files into textures, mirrors them, lays one centred over another and saves the
 * result as PNG. The flips and the combination write into a new texture and leave their sources
 * unchanged. A file that can't be opened still yields a texture, whereas a foreground larger than
 * its background yields null.
 */
#include "host/effects/tools/CombineTextureHelper.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/core/log/Log.h"

namespace Quorvalin::Tools::CombineTexture {

namespace fs = std::filesystem;

std::shared_ptr<Engine::Texture2D> CombineTextureHelper::LoadTexture(const std::string& aPath) {
    // This 1 x 1 texture, already named after the file, is what the caller gets when the file
    // can't be opened.
    auto texture = std::make_shared<Engine::Texture2D>(1, 1);
    texture->Name(fs::path(aPath).stem().string());
    std::ifstream in(aPath, std::ios::binary);
    if (!in) return texture;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    texture->LoadImage(bytes);
    return texture;
}

std::shared_ptr<Engine::Texture2D> CombineTextureHelper::LoadTextureWithFlipType(const std::string& aPath,
                                                                                 TextureFlipType aFlipType) {
    auto texture = LoadTexture(aPath);
    // Each flip returns a new texture that is not given the name, so it is kept here and set again
    // at the end.
    const std::string name = texture->Name();
    if (aFlipType == TextureFlipType::Horizontal || aFlipType == TextureFlipType::HorizontalVertical)
        texture = FlipHorizontalTexture(*texture);
    // For HorizontalVertical this works on the already mirrored texture, so texel (0, 0) ends up
    // at (w - 1, h - 1).
    if (aFlipType == TextureFlipType::Vertical || aFlipType == TextureFlipType::HorizontalVertical)
        texture = FlipVeticalTexture(*texture);
    texture->Name(name);
    return texture;
}

std::shared_ptr<Engine::Texture2D> CombineTextureHelper::FlipHorizontalTexture(const Engine::Texture2D& aTexture) {
    const int w = aTexture.Width(), h = aTexture.Height();
    auto out = std::make_shared<Engine::Texture2D>(w, h);
    // With width 4, column 0 takes column 3 and column 1 takes column 2.
    for (int i = 0; i < w; ++i)
        for (int y = 0; y < h; ++y) out->SetPixel(i, y, aTexture.GetPixel(w - 1 - i, y));
    out->Apply();
    return out;
}

std::shared_ptr<Engine::Texture2D> CombineTextureHelper::FlipVeticalTexture(const Engine::Texture2D& aTexture) {
    const int w = aTexture.Width(), h = aTexture.Height();
    auto out = std::make_shared<Engine::Texture2D>(w, h);
    for (int i = 0; i < h; ++i)
        for (int x = 0; x < w; ++x) out->SetPixel(x, i, aTexture.GetPixel(x, h - 1 - i));
    out->Apply();
    return out;
}

std::shared_ptr<Engine::Texture2D> CombineTextureHelper::CombineTexture(const Engine::Texture2D& aBackgroundTex,
                                                                        const Engine::Texture2D& aForegroundTex) {
    const int bw = aBackgroundTex.Width(), bh = aBackgroundTex.Height();
    const int fw = aForegroundTex.Width(), fh = aForegroundTex.Height();
    // The foreground must fit in both directions, which keeps the offsets below from being
    // negative; callers have to handle the null.
    if (fw > bw || fh > bh) {
        Framework::Log::Fatal("Texture {0} {1} size not match.", aBackgroundTex.Name(), aForegroundTex.Name());
        return nullptr;
    }
    auto out = std::make_shared<Engine::Texture2D>(bw, bh, Engine::TextureFormat::RGBA32, false);
    out->SetPixels(aBackgroundTex.GetPixels());
    // Integer division puts an odd spare texel on the far side: widths 101 and 50 give offset 25
    // and leave 26 after the foreground.
    const int ox = (bw - fw) / 2, oy = (bh - fh) / 2;
    for (int i = 0; i < fh; ++i) {
        for (int j = 0; j < fw; ++j) {
            const Engine::Color f = aForegroundTex.GetPixel(j, i);
            const Engine::Color b = out->GetPixel(ox + j, oy + i);
            // The foreground's alpha is its weight: at 0.25, red 0.4 over red 0.8 gives 0.8 * 0.75
            // + 0.4 * 0.25 = 0.7.
            const float a = f.a;
            out->SetPixel(ox + j, oy + i,
                          Engine::Color(b.r * (1 - a) + f.r * a, b.g * (1 - a) + f.g * a, b.b * (1 - a) + f.b * a,
                                        b.a * (1 - a) + f.a * a));
        }
    }
    out->Apply();
    return out;
}

void CombineTextureHelper::SaveTexture(const Engine::Texture2D& aTex, const std::string& aPath,
                                       const std::string& aFileName) {
    const auto bytes = aTex.EncodeToPNG();
    std::error_code error;
    // The error code form does not throw; if the folder can't be made, the file fails to open and
    // the stream test at the end logs it.
    fs::create_directories(aPath, error);
    std::ofstream out(fs::path(aPath) / (aFileName + ".png"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) Framework::Log::Fatal("can't write {0}", (fs::path(aPath) / (aFileName + ".png")).string());
}

std::string CombineTextureHelper::GetFlipTextureName(const std::string& aTextureName, TextureFlipType aFlipType) {
    // "icon" flipped horizontally becomes "icon_1", and Normal also gets a suffix, "icon_0".
    // Renumbering the enum would change these names.
    return aTextureName + "_" + std::to_string(static_cast<int32_t>(aFlipType));
}

}  // namespace Quorvalin::Tools::CombineTexture
