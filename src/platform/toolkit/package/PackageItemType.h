#pragma once

namespace Toolkit {

/// What a package item is.
enum class PackageItemType {
    Image = 0,      ///< a region of an atlas
    Atlas = 1,      ///< a texture file that images and clip frames cut regions from
    MovieClip = 2,  ///< frames of an animation
    Component = 3,  ///< a widget tree
    Font = 4,       ///< a font file
    Misc = 5,       ///< any other file, loaded by the game
};

}  // namespace Toolkit
