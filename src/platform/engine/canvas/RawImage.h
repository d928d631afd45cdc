#pragma once

#include <memory>

#include "base/Rect.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/render/Texture.h"

namespace Engine {

/// Shows any texture (a render texture too) over the rectangle through a rectangle of texture
/// coordinates, tinted by Color. Main thread only.
class RawImage : public Graphic {
public:
    QV_PROPERTY std::shared_ptr<Engine::Texture> Texture() const { return mTexture; }
    QV_PROPERTY void Texture(const std::shared_ptr<Engine::Texture>& aTexture) { mTexture = aTexture; }
    /// Texture coordinates shown; default (0, 0, 1, 1), the whole texture.
    QV_PROPERTY Rect UvRect() const { return mUvRect; }
    QV_PROPERTY void UvRect(const Rect& aRect) { mUvRect = aRect; }

    std::shared_ptr<Engine::Texture> MainTexture() const override;
    /// The texture's pixel size times the shown fraction.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    QV_NO_SCRIPT void PopulateShape(std::vector<UIVertex>& aVertices, std::vector<int>& aIndices) override;

private:
    std::shared_ptr<Engine::Texture> mTexture;
    Rect mUvRect{0, 0, 1, 1};
};

}  // namespace Engine
