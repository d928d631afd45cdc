#pragma once

#include <memory>
#include <string>

#include "host/effects/tools/CombineTextureDefine.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::Tools::CombineTexture {

/// Loads images from disk, flips them, centres a foreground over a background with alpha blending
/// and writes PNG files. Main thread only.
class CombineTextureHelper {
public:
    using TextureFlipType = CombineTextureDefine::TextureFlipType;

    /// The image file decoded into a texture named after the file; an empty texture when the file
    /// does not exist or does not decode.
    static std::shared_ptr<Engine::Texture2D> LoadTexture(const std::string& aPath);
    /// The loaded texture flipped as asked (both: horizontally, then vertically).
    static std::shared_ptr<Engine::Texture2D> LoadTextureWithFlipType(const std::string& aPath,
                                                                      TextureFlipType aFlipType);
    /// A new texture whose column i is the source's column width - 1 - i.
    static std::shared_ptr<Engine::Texture2D> FlipHorizontalTexture(const Engine::Texture2D& aTexture);
    /// A new texture whose row i is the source's row height - 1 - i.
    static std::shared_ptr<Engine::Texture2D> FlipVeticalTexture(const Engine::Texture2D& aTexture);
    /// The foreground centred over the background, every channel (alpha too) blended by the
    /// foreground's alpha: background * (1 - a) + foreground * a. Null, logged at Fatal, when the
    /// foreground is larger than the background on either side.
    static std::shared_ptr<Engine::Texture2D> CombineTexture(const Engine::Texture2D& aBackgroundTex,
                                                             const Engine::Texture2D& aForegroundTex);
    /// Writes the texture as aPath/aFileName.png, making the folder when missing and replacing the file.
    static void SaveTexture(const Engine::Texture2D& aTex, const std::string& aPath, const std::string& aFileName);
    /// "{name}_{flip type's number}".
    static std::string GetFlipTextureName(const std::string& aTextureName, TextureFlipType aFlipType);
};

}  // namespace Quorvalin::Tools::CombineTexture
