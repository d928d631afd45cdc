/*
 * Numbers the texture flips so that both (3) equals horizontal (1) plus vertical (2).
 */
#pragma once

#include <cstdint>

namespace Quorvalin::Tools::CombineTexture {

class CombineTextureDefine {
public:
    enum class TextureFlipType : int32_t { Normal = 0, Horizontal = 1, Vertical = 2, HorizontalVertical = 3 };
};

}  // namespace Quorvalin::Tools::CombineTexture
