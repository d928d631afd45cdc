/*
 * Holds the editor tools' path settings and joins them into full paths on demand. The path
 * functions read the settings at call time, so a later assignment shows up in the next call.
 * Source-art paths hang off EnvPath::ArtWork, while configuration paths build on one another:
 * ConfPath starts at the project folder, ConfFilePath extends it and DBFromExcelPath extends that.
 * The joining goes through EnvPathString, whose shared builder ties these functions to one thread.
 */
#include "host/core/EnvPathEditor.h"

#include <filesystem>

#include "host/core/EnvPath.h"

namespace Quorvalin::Framework::Enviornment {

EnvPathString EnvPathEditor::GeneratedCode;
EnvPathString EnvPathEditor::CharacterJsonPath;
EnvPathString EnvPathEditor::EffectJsonPath;
EnvPathString EnvPathEditor::Scenes;
EnvPathString EnvPathEditor::CsvFileDir;
EnvPathString EnvPathEditor::ConfDir;
EnvPathString EnvPathEditor::GlobalBindConfig;
EnvPathString EnvPathEditor::BaseScenePath;
EnvPathString EnvPathEditor::SceneEditorDataFolder;
EnvPathString EnvPathEditor::AuxiliaryConfSceneFolder;
EnvPathString EnvPathEditor::TempArtScene;
EnvPathString EnvPathEditor::SceneEditorGridDataDir;
EnvPathString EnvPathEditor::SceneEditorLayoutPath;
EnvPathString EnvPathEditor::DevSceneEditorDefaultLayoutPath;
EnvPathString EnvPathEditor::SceneEditorDefaultLayoutPath;
float EnvPathEditor::HeightDataCellSize = 0;
bool EnvPathEditor::GenerateHeightData = false;
bool EnvPathEditor::GenerateHeightDataPreview = false;
std::vector<std::string> EnvPathEditor::HeightDataScanFilter;
float EnvPathEditor::Scene3dGridSize = 0;
EnvPathString EnvPathEditor::GroupRuntimeResDir;
EnvPathString EnvPathEditor::MistyAssetDir;
EnvPathString EnvPathEditor::AdventureObjectDir;
EnvPathString EnvPathEditor::AdventureOrnamentTemplateDir;
EnvPathString EnvPathEditor::PostProcessConfPath;
EnvPathString EnvPathEditor::SceneAssetsDir;
EnvPathString EnvPathEditor::EffectsDir;
EnvPathString EnvPathEditor::UIEffectsDir;
EnvPathString EnvPathEditor::SpritePack;
EnvPathString EnvPathEditor::SceneSpriteUnit;
EnvPathString EnvPathEditor::SceneSpriteUnitAtlas;
EnvPathString EnvPathEditor::GuideJsonPath;
const std::string EnvPathEditor::SceneExtension = ".scene";

EnvPathString EnvPathEditor::ProjectData() {
    std::error_code error;
    // The error_code overload does not throw: on failure it returns an empty path, and ConfPath
    // then comes out as ConfDir alone, because blank parts are skipped in a join. The folder is
    // read afresh on each call.
    return EnvPath::ToFixedSep(std::filesystem::current_path(error).string());
}

EnvPathString EnvPathEditor::ArtWorkScenesPath() { return EnvPath::ArtWork.Suffixed(Scenes); }
EnvPathString EnvPathEditor::ArtWrokEffectsPath() { return EnvPath::ArtWork.Suffixed(EffectsDir); }
EnvPathString EnvPathEditor::ArtWrokUIEffectsPath() { return EnvPath::ArtWork.Suffixed(UIEffectsDir); }
EnvPathString EnvPathEditor::ArtWorkAvatarPath() { return EnvPath::ArtWork.Suffixed(EnvPath::Avatars); }
EnvPathString EnvPathEditor::ArtWrokAvatarSpinePath() { return EnvPath::ArtWork.Suffixed(EnvPath::AvatarSpine); }
EnvPathString EnvPathEditor::ConfPath() { return ConfDir.FromProject(); }
EnvPathString EnvPathEditor::ConfFilePath() { return ConfPath().Suffixed(EnvPath::ConfFileDir); }
EnvPathString EnvPathEditor::CsvFilePath() { return ConfPath().Suffixed(CsvFileDir); }
// The leading '/' does not double up: Append drops it when ConfPath already ends in one.
EnvPathString EnvPathEditor::ManifestDBPath() { return ConfPath().Suffixed("/misc/Manifest_DB.csv"); }
EnvPathString EnvPathEditor::DBFromExcelPath() { return ConfFilePath().Suffixed(EnvPath::DBFromExcel); }

EnvPathString EnvPathEditor::SpritePackPath(const std::string& aPath) {
    return EnvPath::BundledPath(SpritePack, aPath);
}

EnvPathString EnvPathEditor::ScenePath(const std::string& aSceneType, const std::string& aName) {
    EnvPathString root = EnvPath::ArtWorkPath(Scenes);
    if (aName.empty()) return root;
    // With Scenes set to "Scenes", the arguments ("Town", "Gate") give
    // Assets/Art/ArtWork/Scenes/Town/Gate/Gate.scene. The name serves as folder and as file, and
    // no '/' goes before the extension because it starts with '.'. An empty scene type drops out.
    return root.Suffixed(aSceneType, aName, aName, SceneExtension);
}

EnvPathString EnvPathEditor::GetResourceFullPath(const std::string& aRelativePath, bool aIsArtWorkRes) {
    if (aRelativePath.empty()) return {};
    // The word may stand anywhere in the text, so "UI/Assets/a.png" also comes back unchanged, and
    // aIsArtWorkRes then has no say.
    if (aRelativePath.find("Assets") != std::string::npos) return EnvPathString(aRelativePath);
    return aIsArtWorkRes ? EnvPath::ArtWorkPath(aRelativePath) : EnvPath::BundledPath(aRelativePath);
}

}  // namespace Quorvalin::Framework::Enviornment
