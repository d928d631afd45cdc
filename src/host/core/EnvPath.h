#pragma once

#include <string>

#include "base/Markers.h"
#include "host/core/EnvPathString.h"

namespace Quorvalin::Framework::Enviornment {

/// The project's fixed roots and asset-folder names, and conversions between the two art trees:
/// "Art/ArtWork" (source art) and "Art/Bundled" (art that goes into bundles). Separators are '/'.
/// Main thread only, as the joining builder is.
class EnvPath {
public:
    EnvPath() = delete;

    /// The application's data folder: the package the game runs from.
    QV_PROPERTY static EnvPathString AppData();
    /// The writable data folder.
    QV_PROPERTY static EnvPathString PersistData();
    /// The folder of packaged files: the package the game runs from.
    QV_PROPERTY static EnvPathString StreamingData();
    /// Names the package root for AppData and StreamingData; the launcher calls it before their
    /// first read, after which the values stay.
    QV_NO_SCRIPT static void SetPackageRoot(const std::string& aPackage);

    static const EnvPathString AssetsRoot;
    static const EnvPathString ArtWork;
    static const EnvPathString Bundled;
    static const EnvPathString Avatars;
    static const EnvPathString AvatarSpine;
    static const EnvPathString ConfFileDir;
    static const EnvPathString DBFromExcel;
    static const EnvPathString Manifest_DB;
    static const EnvPathString PostProcessResPath;
    static const EnvPathString SpriteOutlineMatPath;
    static const EnvPathString SpriteGrayMatPath;
    static const EnvPathString SandMapGlowMatPath;
    static const std::string PathSepFixed;
    static constexpr char PathSepCharFixed = '/';

    /// File extension of object templates, as AvatarPath appends it.
    static const std::string TemplateExtension;

    /// `aPath` with every '\' replaced by '/'.
    static EnvPathString ToFixedSep(const std::string& aPath);
    /// Assets/Art/ArtWork joined with the parts.
    static EnvPathString ArtWorkPath(const std::string& aPath0 = "", const std::string& aPath1 = "",
                                     const std::string& aPath2 = "");
    /// Assets/Art/Bundled joined with the parts.
    static EnvPathString BundledPath(const std::string& aPath0 = "", const std::string& aPath1 = "",
                                     const std::string& aPath2 = "");
    /// Assets/Art/ArtWork/Avatar, followed by /aName/aName.template when `aName` is not empty.
    static std::string AvatarPath(const std::string& aName = "");
    /// The path with separators fixed and every occurrence of AppData replaced by "Assets".
    static EnvPathString GetRelativePath(const std::string& aPath);
    static EnvPathString ArtWorkToBundled(const std::string& aPath);
    static EnvPathString BundledToArtWork(const std::string& aPath);
    /// The path below Assets/Art/ArtWork/, which it must start with.
    static EnvPathString GetArtWorkRelativePath(const std::string& aPath);
    /// The path below Assets/Art/Bundled/, which it must start with.
    static EnvPathString GetBundledRelativePath(const std::string& aPath);
    /// The path below whichever art tree its text names (looked for before separators are fixed),
    /// else the path with separators fixed.
    static EnvPathString GetArtWorkOrBundledRelativePath(const std::string& aPath);
};

}  // namespace Quorvalin::Framework::Enviornment
