#pragma once

#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/core/EnvPathString.h"

namespace Quorvalin::Framework::Enviornment {

/// Settings of the editor-side tools (scene editor, height data, configuration exports) and the
/// paths derived from them. Nothing here sets them: they stay empty, 0 or false until assigned.
/// Main thread only.
class EnvPathEditor {
public:
    EnvPathEditor() = delete;

    static EnvPathString GeneratedCode;
    static EnvPathString CharacterJsonPath;
    static EnvPathString EffectJsonPath;
    static EnvPathString Scenes;
    static EnvPathString CsvFileDir;
    static EnvPathString ConfDir;
    static EnvPathString GlobalBindConfig;
    static EnvPathString BaseScenePath;
    static EnvPathString SceneEditorDataFolder;
    static EnvPathString AuxiliaryConfSceneFolder;
    static EnvPathString TempArtScene;
    static EnvPathString SceneEditorGridDataDir;
    static EnvPathString SceneEditorLayoutPath;
    static EnvPathString DevSceneEditorDefaultLayoutPath;
    static EnvPathString SceneEditorDefaultLayoutPath;
    static float HeightDataCellSize;
    static bool GenerateHeightData;
    static bool GenerateHeightDataPreview;
    static std::vector<std::string> HeightDataScanFilter;
    static float Scene3dGridSize;
    static EnvPathString GroupRuntimeResDir;
    static EnvPathString MistyAssetDir;
    static EnvPathString AdventureObjectDir;
    static EnvPathString AdventureOrnamentTemplateDir;
    static EnvPathString PostProcessConfPath;
    static EnvPathString SceneAssetsDir;
    static EnvPathString EffectsDir;
    static EnvPathString UIEffectsDir;
    static EnvPathString SpritePack;
    static EnvPathString SceneSpriteUnit;
    static EnvPathString SceneSpriteUnitAtlas;
    static EnvPathString GuideJsonPath;

    /// File extension of scenes, as ScenePath appends it.
    static const std::string SceneExtension;

    /// The process's current directory, '\' replaced by '/'.
    QV_PROPERTY static EnvPathString ProjectData();
    QV_PROPERTY static EnvPathString ArtWorkScenesPath();
    QV_PROPERTY static EnvPathString ArtWrokEffectsPath();
    QV_PROPERTY static EnvPathString ArtWrokUIEffectsPath();
    QV_PROPERTY static EnvPathString ArtWorkAvatarPath();
    QV_PROPERTY static EnvPathString ArtWrokAvatarSpinePath();
    /// ConfDir below the project folder.
    QV_PROPERTY static EnvPathString ConfPath();
    QV_PROPERTY static EnvPathString ConfFilePath();
    QV_PROPERTY static EnvPathString CsvFilePath();
    QV_PROPERTY static EnvPathString ManifestDBPath();
    QV_PROPERTY static EnvPathString DBFromExcelPath();

    static EnvPathString SpritePackPath(const std::string& aPath);
    /// Assets/Art/ArtWork joined with Scenes, followed by /aSceneType/aName/aName.scene when `aName`
    /// is not empty.
    static EnvPathString ScenePath(const std::string& aSceneType, const std::string& aName = "");
    /// Empty for an empty path; the path itself when it contains "Assets"; else the path below
    /// Assets/Art/ArtWork (with `aIsArtWorkRes`) or Assets/Art/Bundled.
    static EnvPathString GetResourceFullPath(const std::string& aRelativePath, bool aIsArtWorkRes);
};

}  // namespace Quorvalin::Framework::Enviornment
