#include "host/core/EnvPath.h"

#include <algorithm>

#include "platform/engine/time/Application.h"

namespace Quorvalin::Framework::Enviornment {

namespace {

constexpr size_t kArtTreePrefix = 19;  // "Assets/Art/ArtWork/" and "Assets/Art/Bundled/"

std::string& PackageRoot() {
    static std::string root;
    return root;
}

std::string FixedSep(std::string aPath) {
    std::replace(aPath.begin(), aPath.end(), '\\', '/');
    return aPath;
}

EnvPathString TailAfter(const std::string& aPath, size_t aCount) {
    std::string fixed = FixedSep(aPath);
    return EnvPathString(aCount < fixed.size() ? fixed.substr(aCount) : std::string());
}

}  // namespace

const EnvPathString EnvPath::AssetsRoot{"Assets"};
const EnvPathString EnvPath::ArtWork{"Art/ArtWork"};
const EnvPathString EnvPath::Bundled{"Art/Bundled"};
const EnvPathString EnvPath::Avatars{"Avatar"};
const EnvPathString EnvPath::AvatarSpine{"Spine"};
const EnvPathString EnvPath::ConfFileDir{"sqlite"};
const EnvPathString EnvPath::DBFromExcel{"dbFromExcel"};
const EnvPathString EnvPath::Manifest_DB{"/misc/Manifest_DB.json"};
const EnvPathString EnvPath::PostProcessResPath{"Assets/Art/Shader/PostEffect/PostProcessResources.asset"};
const EnvPathString EnvPath::SpriteOutlineMatPath{"Material/Programmer/sprite_outline.mat"};
const EnvPathString EnvPath::SpriteGrayMatPath{"Material/Programmer/sprite_gray.mat"};
const EnvPathString EnvPath::SandMapGlowMatPath{"UI/CommonRes/Material/M_UI_OutterGlow.mat"};
const std::string EnvPath::PathSepFixed = "/";
const std::string EnvPath::TemplateExtension = ".template";

void EnvPath::SetPackageRoot(const std::string& aPackage) { PackageRoot() = aPackage; }

EnvPathString EnvPath::AppData() {
    static const EnvPathString value(FixedSep(PackageRoot()));
    return value;
}

EnvPathString EnvPath::PersistData() {
    static const EnvPathString value(FixedSep(Engine::Application::DataPath()));
    return value;
}

EnvPathString EnvPath::StreamingData() {
    static const EnvPathString value(FixedSep(PackageRoot()));
    return value;
}

EnvPathString EnvPath::ToFixedSep(const std::string& aPath) { return EnvPathString(FixedSep(aPath)); }

EnvPathString EnvPath::ArtWorkPath(const std::string& aPath0, const std::string& aPath1, const std::string& aPath2) {
    return AssetsRoot.Suffixed(ArtWork, aPath0, aPath1, aPath2);
}

EnvPathString EnvPath::BundledPath(const std::string& aPath0, const std::string& aPath1, const std::string& aPath2) {
    return AssetsRoot.Suffixed(Bundled, aPath0, aPath1, aPath2);
}

std::string EnvPath::AvatarPath(const std::string& aName) {
    EnvPathString root = ArtWorkPath(Avatars);
    if (aName.empty()) return root;
    return root.Suffixed(aName, aName, TemplateExtension);
}

EnvPathString EnvPath::GetRelativePath(const std::string& aPath) {
    return ToFixedSep(aPath).Replace(AppData(), AssetsRoot);
}

EnvPathString EnvPath::ArtWorkToBundled(const std::string& aPath) {
    return ToFixedSep(aPath).Replace(ArtWork, Bundled);
}

EnvPathString EnvPath::BundledToArtWork(const std::string& aPath) {
    return ToFixedSep(aPath).Replace(Bundled, ArtWork);
}

EnvPathString EnvPath::GetArtWorkRelativePath(const std::string& aPath) { return TailAfter(aPath, kArtTreePrefix); }

EnvPathString EnvPath::GetBundledRelativePath(const std::string& aPath) { return TailAfter(aPath, kArtTreePrefix); }

EnvPathString EnvPath::GetArtWorkOrBundledRelativePath(const std::string& aPath) {
    if (aPath.find(static_cast<const std::string&>(ArtWork)) != std::string::npos) return GetArtWorkRelativePath(aPath);
    if (aPath.find(static_cast<const std::string&>(Bundled)) != std::string::npos) return GetBundledRelativePath(aPath);
    return ToFixedSep(aPath);
}

}  // namespace Quorvalin::Framework::Enviornment
