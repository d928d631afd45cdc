#pragma once

#include <string>

#include "platform/engine/render/TextureFormat.h"

namespace Quorvalin::SlgTerrain {

/// The control-map files of the cells: "<data dir>/<cell>_<mip>.<ext>", raw square texels.
struct ControlMapInfo {
    static inline const std::string CONTROL_TEX_FILE_NAME_PRE = "control_";

    /// Edge in texels at mip 0.
    int TexSize = 0;
    /// Without the dot.
    std::string TextureFileExt;
    Engine::TextureFormat TexFormat = Engine::TextureFormat::RGBA32;
    /// Bytes of a mip-0 file.
    int TexFileSize = 0;
    /// Levels 0 to MipLevel - 1 exist for every cell.
    int MipLevel = 0;
};

}  // namespace Quorvalin::SlgTerrain
