#pragma once

namespace Quorvalin::Framework::SpriteAsset {

/// Shader property ids of the sprite outline.
class OutLineUniform {
public:
    static const int _Outline;
    static const int _OutlineColor;
    static const int _OutlineWidth;
    static const int _Threshold;
};

}  // namespace Quorvalin::Framework::SpriteAsset
