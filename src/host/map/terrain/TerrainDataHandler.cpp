#include "host/map/terrain/TerrainDataHandler.h"

#include <nlohmann/json.hpp>

#include <set>

#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {
namespace {

using Json = nlohmann::json;

// A key that is absent, or of another kind, leaves the field at its default.
template <class T>
void Read(const Json& aObject, const char* aKey, T& aField) {
    auto it = aObject.find(aKey);
    if (it == aObject.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) aField = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (it->is_number()) aField = static_cast<int>(it->template get<double>());
    } else {
        if (it->is_number()) aField = it->template get<T>();
    }
}

float Number(const Json& aObject, const char* aKey, float aDefault = 0) {
    float value = aDefault;
    if (aObject.is_object()) Read(aObject, aKey, value);
    return value;
}

Engine::Vector2 ReadVector2(const Json& o) { return {Number(o, "x"), Number(o, "y")}; }
Engine::Vector3 ReadVector3(const Json& o) { return {Number(o, "x"), Number(o, "y"), Number(o, "z")}; }
Engine::Vector4 ReadVector4(const Json& o) { return {Number(o, "x"), Number(o, "y"), Number(o, "z"), Number(o, "w")}; }
Engine::Color ReadColor(const Json& o) { return {Number(o, "r"), Number(o, "g"), Number(o, "b"), Number(o, "a")}; }

const Json& Child(const Json& aObject, const char* aKey) {
    static const Json kNull;
    auto it = aObject.find(aKey);
    return it == aObject.end() ? kNull : *it;
}

template <class F>
void EachOf(const Json& aObject, const char* aKey, F aEach) {
    const Json& list = Child(aObject, aKey);
    if (!list.is_array()) return;
    for (const Json& item : list) aEach(item);
}

TerrainLayerInfo ReadLayer(const Json& o) {
    TerrainLayerInfo layer;
    if (!o.is_object()) return layer;
    Read(o, "DiffuseTexPath", layer.DiffuseTexPath);
    if (o.contains("DiffuseColor")) layer.DiffuseColor = ReadColor(o["DiffuseColor"]);
    Read(o, "NormalTexPath", layer.NormalTexPath);
    if (o.contains("Tilling")) layer.Tilling = ReadVector2(o["Tilling"]);
    if (o.contains("Offset")) layer.Offset = ReadVector2(o["Offset"]);
    Read(o, "Smooth", layer.Smooth);
    return layer;
}

std::vector<MatProp> ReadProps(const Json& aProps, const char* aKey, int aKind) {
    std::vector<MatProp> props;
    EachOf(aProps, aKey, [&](const Json& item) {
        if (!item.is_object()) return;
        MatProp prop;
        Read(item, "Name", prop.Name);
        const Json& value = Child(item, "Value");
        if (aKind == 0 && value.is_number()) prop.Value = {value.get<float>(), 0, 0, 0};
        if (aKind == 1) {
            Engine::Color c = ReadColor(value);
            prop.Value = {c.r, c.g, c.b, c.a};
        }
        if (aKind == 2) prop.Value = ReadVector4(value);
        props.push_back(std::move(prop));
    });
    return props;
}

TerrainCellInfo ReadCell(const Json& o) {
    TerrainCellInfo cell;
    if (!o.is_object()) return cell;
    Read(o, "Name", cell.Name);
    EachOf(o, "LayerArr", [&](const Json& item) { cell.LayerArr.push_back(ReadLayer(item)); });
    EachOf(o, "MipLayerArr", [&](const Json& item) {
        MipLayerInfo mip;
        if (item.is_object()) EachOf(item, "LayerArr", [&](const Json& l) { mip.LayerArr.push_back(ReadLayer(l)); });
        cell.MipLayerArr.push_back(std::move(mip));
    });
    const Json& props = Child(o, "MatProps");
    if (props.is_object()) {
        cell.MatProps.FloatProps = ReadProps(props, "FloatProps", 0);
        cell.MatProps.ColorProps = ReadProps(props, "ColorProps", 1);
        cell.MatProps.VectorProps = ReadProps(props, "VectorProps", 2);
    }
    return cell;
}

bool Registered(const std::vector<MatProp>& aFirst, const std::vector<MatProp>& aProps) {
    for (const MatProp& prop : aProps) {
        bool found = false;
        for (const MatProp& known : aFirst) found = found || known.Name == prop.Name;
        if (!found) return false;
    }
    return true;
}

// The reason the record breaks an invariant of the file, or empty.
std::string Broken(const WholeTerrainInfo& aInfo) {
    if (aInfo.TerrainGridNum < 1) return "TerrainGridNum below 1";
    if (!(aInfo.TerrainCellSize > 0)) return "TerrainCellSize not above 0";
    const TerrainCellMap& map = aInfo.CellMap;
    if (map.RowNum() < 0 || map.ColNum() < 0 ||
        static_cast<int64_t>(map.RowNum()) * map.ColNum() != static_cast<int64_t>(map.Names().size()))
        return "mCellMap does not hold mRowNum x mColNum names";
    const ControlMapInfo& ctrl = aInfo.CtrlMapInfo;
    if (ctrl.MipLevel < 0 || ctrl.MipLevel > 16 || ctrl.TexSize < 0 || ctrl.TexFileSize < 0)
        return "invalid CtrlMapInfo";
    if (ctrl.MipLevel > 0 &&
        static_cast<int64_t>(ctrl.TexSize) * ctrl.TexSize * Engine::Texture2D::BytesPerPixel(ctrl.TexFormat) !=
            ctrl.TexFileSize)
        return "TexFileSize does not match TexSize and TexFormat";
    std::set<std::string> names;
    for (const TerrainCellInfo& cell : aInfo.TerrainCellInfoArr) {
        names.insert(cell.Name);
        if (static_cast<int>(cell.MipLayerArr.size()) < ctrl.MipLevel)
            return "cell " + cell.Name + " lacks layers of a mip level";
        const TerrainMatProps& first = aInfo.TerrainCellInfoArr.front().MatProps;
        if (!Registered(first.FloatProps, cell.MatProps.FloatProps) ||
            !Registered(first.ColorProps, cell.MatProps.ColorProps) ||
            !Registered(first.VectorProps, cell.MatProps.VectorProps))
            return "cell " + cell.Name + " has a material value that the first cell lacks";
    }
    for (const std::string& name : map.Names())
        if (!names.count(name)) return "cell map names unknown cell " + name;
    return "";
}

}  // namespace

std::shared_ptr<WholeTerrainInfo> TerrainDataHandler::ParseTerrainData(const std::string& aText) {
    Json root = Json::parse(aText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return nullptr;
    auto info = std::make_shared<WholeTerrainInfo>();
    if (root.contains("BoundMin")) info->BoundMin = ReadVector3(root["BoundMin"]);
    if (root.contains("BoundMax")) info->BoundMax = ReadVector3(root["BoundMax"]);
    Read(root, "TerrainCellSize", info->TerrainCellSize);
    Read(root, "TerrainGridNum", info->TerrainGridNum);
    const Json& ctrl = Child(root, "CtrlMapInfo");
    if (ctrl.is_object()) {
        Read(ctrl, "TexSize", info->CtrlMapInfo.TexSize);
        Read(ctrl, "TextureFileExt", info->CtrlMapInfo.TextureFileExt);
        int format = static_cast<int>(info->CtrlMapInfo.TexFormat);
        Read(ctrl, "TexFormat", format);
        info->CtrlMapInfo.TexFormat = static_cast<Engine::TextureFormat>(format);
        Read(ctrl, "TexFileSize", info->CtrlMapInfo.TexFileSize);
        Read(ctrl, "MipLevel", info->CtrlMapInfo.MipLevel);
    }
    EachOf(root, "TerrainCellInfoArr", [&](const Json& item) { info->TerrainCellInfoArr.push_back(ReadCell(item)); });
    const Json& map = Child(root, "CellMap");
    if (map.is_object()) {
        std::vector<std::string> names;
        bool textOnly = true;
        EachOf(map, "mCellMap", [&](const Json& item) {
            textOnly = textOnly && item.is_string();
            names.push_back(item.is_string() ? item.get<std::string>() : "");
        });
        int rows = 0;
        int cols = 0;
        Read(map, "mRowNum", rows);
        Read(map, "mColNum", cols);
        if (!textOnly) return nullptr;
        info->CellMap.Assign(std::move(names), rows, cols);
    }
    std::string broken = Broken(*info);
    if (!broken.empty()) {
        Log::Warn("invalid index.json: " + broken);
        return nullptr;
    }
    return info;
}

std::shared_ptr<WholeTerrainInfo> TerrainDataHandler::LoadTerrainData(IAssetLoader& assetLoader,
                                                                      const std::string& dirPath) {
    auto text = assetLoader.LoadFileContent(dirPath + "/index.json");
    std::shared_ptr<WholeTerrainInfo> info;
    if (text && !text->empty()) info = ParseTerrainData(*text);
    if (!info) Log::Warn("parse index.json in " + dirPath + " failed");
    return info;
}

}  // namespace Quorvalin::SlgTerrain
