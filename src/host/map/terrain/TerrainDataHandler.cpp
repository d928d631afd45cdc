/*
 * Turns the text of a terrain directory's index.json into a WholeTerrainInfo, or null when it is
 * unusable. LoadTerrainData fetches the text and ParseTerrainData walks it once, with a small
 * reader function per record type that consumes the value at the reader's position. Wrong kinds of
 * value mostly fall back to defaults while reading. The rules that tie records together are
 * checked afterwards by Broken, as keys may come in any order.
 */
#include "host/map/terrain/TerrainDataHandler.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include "base/JsonReader.h"

#include "host/map/terrain/IAssetLoader.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {
namespace {

using Engine::JsonReader;

// Every key sets its field afresh, so that a key written twice counts as its last value, as in a
// JSON object. A value of another kind than the field's, or null, leaves the field's default.
void Read(JsonReader& aReader, std::string& aField) {
    // Cleared first, so that a value which is not text leaves an empty string and not an earlier
    // one.
    aField.clear();
    aReader.String(aField);
}

// A number beyond a float's range reads as infinity of its sign.
void Read(JsonReader& aReader, float& aField, float aDefault = 0) {
    aField = aDefault;
    double value = 0;
    if (!aReader.Number(value)) return;
    constexpr double kMax = std::numeric_limits<float>::max();
    // 1e39 is above the largest float, about 3.4e38, and becomes infinity; -1e39 becomes minus
    // infinity.
    aField = std::fabs(value) <= kMax
                 ? static_cast<float>(value)
                 : std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value));
}

// The whole part of the number; a number beyond an int's range makes the index invalid.
void Read(JsonReader& aReader, int& aField, int aDefault = 0) {
    aField = aDefault;
    double value = 0;
    if (!aReader.Number(value)) return;
    // The limits lie one beyond the int range and are themselves excluded, because the cast below
    // drops the fraction: 2147483647.9 passes and becomes 2147483647, while 2147483648 fails. The
    // test has to come before the cast, which is undefined for a value that does not fit.
    if (!(value > std::numeric_limits<int>::min() - 1.0 && value < std::numeric_limits<int>::max() + 1.0)) {
        aReader.Fail();
        return;
    }
    aField = static_cast<int>(value);
}

// The named members of a vector or colour object; absent ones are 0, and so is every member when
// the value is not an object.
template <size_t N>
std::array<float, N> ReadMembers(JsonReader& aReader, const std::array<std::string_view, N>& aNames) {
    std::array<float, N> values{};
    aReader.Object([&](std::string_view aKey) {
        for (size_t i = 0; i < N; ++i)
            if (aKey == aNames[i]) return Read(aReader, values[i]);
        // The callback has to use up the value of each key, wanted or not, so that the reader
        // stands at the next key afterwards. The other readers skip unknown keys for the same
        // reason.
        aReader.Skip();
    });
    return values;
}

Engine::Vector2 ReadVector2(JsonReader& r) {
    auto [x, y] = ReadMembers<2>(r, {"x", "y"});
    return {x, y};
}
Engine::Vector3 ReadVector3(JsonReader& r) {
    auto [x, y, z] = ReadMembers<3>(r, {"x", "y", "z"});
    return {x, y, z};
}
Engine::Vector4 ReadVector4(JsonReader& r) {
    auto [x, y, z, w] = ReadMembers<4>(r, {"x", "y", "z", "w"});
    return {x, y, z, w};
}
Engine::Vector4 ReadColor(JsonReader& r) {
    auto [red, green, blue, alpha] = ReadMembers<4>(r, {"r", "g", "b", "a"});
    return {red, green, blue, alpha};
}

// A list that is not an array reads as empty.
template <class T, class F>
void ReadList(JsonReader& aReader, std::vector<T>& aList, F aReadItem) {
    // Makes a key that is written twice replace the list instead of adding to it. The item
    // callback gets the list itself, so it can also decide to add nothing.
    aList.clear();
    aReader.Array([&] { aReadItem(aList); });
}

// An item that is not an object reads as a default layer.
TerrainLayerInfo ReadLayer(JsonReader& r) {
    // Read overwrites the field with its default argument before it looks at the value. Passing
    // the record's own default keeps a null Smooth from turning into 0.
    static const TerrainLayerInfo kDefault;
    TerrainLayerInfo layer;
    r.Object([&](std::string_view aKey) {
        if (aKey == "DiffuseTexPath") return Read(r, layer.DiffuseTexPath);
        // Without this key the layer keeps its default colour. With it, missing members are 0, so
        // a colour written without "a" has alpha 0.
        if (aKey == "DiffuseColor") {
            const Engine::Vector4 c = ReadColor(r);
            layer.DiffuseColor = {c.x, c.y, c.z, c.w};
            return;
        }
        if (aKey == "NormalTexPath") return Read(r, layer.NormalTexPath);
        if (aKey == "Tilling") {
            layer.Tilling = ReadVector2(r);
            return;
        }
        if (aKey == "Offset") {
            layer.Offset = ReadVector2(r);
            return;
        }
        if (aKey == "Smooth") return Read(r, layer.Smooth, kDefault.Smooth);
        r.Skip();
    });
    return layer;
}

void ReadLayers(JsonReader& r, std::vector<TerrainLayerInfo>& aLayers) {
    // A malformed item still adds a layer, which keeps the following ones at their positions; the
    // position decides the splat slot.
    ReadList(r, aLayers, [&](auto& aList) { aList.push_back(ReadLayer(r)); });
}

enum class PropKind { Float, Color, Vector };

// Items that are not objects are left out.
void ReadProps(JsonReader& r, std::vector<MatProp>& aProps, PropKind aKind) {
    ReadList(r, aProps, [&](std::vector<MatProp>& aList) {
        // Extra values are found by name and not by position, so a malformed item can be dropped
        // without shifting anything.
        if (r.Peek() != JsonReader::Kind::Object) {
            r.Skip();
            return;
        }
        MatProp prop;
        r.Object([&](std::string_view aKey) {
            if (aKey == "Name") return Read(r, prop.Name);
            // The cast gives this return the same void type as the others in the lambda, which its
            // deduced return type requires.
            if (aKey != "Value") return (void)r.Skip();
            prop.Value = {};
            if (aKind == PropKind::Color) {
                prop.Value = ReadColor(r);
            } else if (aKind == PropKind::Vector) {
                prop.Value = ReadVector4(r);
            } else {
                // A float uses x alone; SetProps in the splatmap handler reads it from there.
                Read(r, prop.Value.x);
            }
        });
        aList.push_back(std::move(prop));
    });
}

TerrainMatProps ReadMatProps(JsonReader& r) {
    TerrainMatProps props;
    r.Object([&](std::string_view aKey) {
        if (aKey == "FloatProps") return ReadProps(r, props.FloatProps, PropKind::Float);
        if (aKey == "ColorProps") return ReadProps(r, props.ColorProps, PropKind::Color);
        if (aKey == "VectorProps") return ReadProps(r, props.VectorProps, PropKind::Vector);
        r.Skip();
    });
    return props;
}

// An item that is not an object reads as a default cell.
TerrainCellInfo ReadCell(JsonReader& r) {
    TerrainCellInfo cell;
    r.Object([&](std::string_view aKey) {
        if (aKey == "Name") return Read(r, cell.Name);
        if (aKey == "LayerArr") return ReadLayers(r, cell.LayerArr);
        if (aKey == "MipLayerArr") {
            return ReadList(r, cell.MipLayerArr, [&](std::vector<MipLayerInfo>& aList) {
                // Added before its content is read, so an item that is not an object still takes
                // up its mip level and later levels keep their index. The reference stays good
                // because nothing else is added to this list until the item is done.
                MipLayerInfo& mip = aList.emplace_back();
                r.Object([&](std::string_view aMipKey) {
                    if (aMipKey == "LayerArr") return ReadLayers(r, mip.LayerArr);
                    r.Skip();
                });
            });
        }
        if (aKey == "MatProps") {
            cell.MatProps = ReadMatProps(r);
            return;
        }
        r.Skip();
    });
    return cell;
}

ControlMapInfo ReadControlMapInfo(JsonReader& r) {
    static const ControlMapInfo kDefault;
    ControlMapInfo info;
    r.Object([&](std::string_view aKey) {
        if (aKey == "TexSize") return Read(r, info.TexSize, kDefault.TexSize);
        if (aKey == "TextureFileExt") return Read(r, info.TextureFileExt);
        if (aKey == "TexFormat") {
            int format = static_cast<int>(kDefault.TexFormat);
            // The fallback is passed by value, so the same variable can serve as both target and
            // default. A format that is not a number thus keeps the default one.
            Read(r, format, format);
            info.TexFormat = static_cast<Engine::TextureFormat>(format);
            return;
        }
        if (aKey == "TexFileSize") return Read(r, info.TexFileSize, kDefault.TexFileSize);
        if (aKey == "MipLevel") return Read(r, info.MipLevel, kDefault.MipLevel);
        r.Skip();
    });
    return info;
}

// The cell map as written; `textOnly` is false when a name in it is not text.
struct CellMapText {
    std::vector<std::string> names;
    int rows = 0;
    int cols = 0;
    bool textOnly = true;
};

CellMapText ReadCellMap(JsonReader& r) {
    CellMapText map;
    r.Object([&](std::string_view aKey) {
        if (aKey == "mCellMap") {
            return ReadList(r, map.names, [&](std::vector<std::string>& aList) {
                // The entry is added even when the name is not text, so the count still matches
                // the file; the flag then makes ParseTerrainData reject the whole index.
                if (!r.String(aList.emplace_back())) map.textOnly = false;
            });
        }
        if (aKey == "mRowNum") return Read(r, map.rows);
        if (aKey == "mColNum") return Read(r, map.cols);
        r.Skip();
    });
    return map;
}

// True when each name in aProps also occurs in aFirst; the order and the values do not matter. An
// empty aProps passes, so a cell may have fewer extra values than the first, but no others.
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
    // The checks run in order and the first one broken is reported.
    if (aInfo.TerrainGridNum < 1) return "TerrainGridNum below 1";
    if (!(aInfo.TerrainCellSize > 0)) return "TerrainCellSize not above 0";
    const TerrainCellMap& map = aInfo.CellMap;
    // Negative counts are refused on their own, since -2 x -3 would match a list of 6 names. The
    // product is taken in 64 bits because two large ints could overflow.
    if (map.RowNum() < 0 || map.ColNum() < 0 ||
        static_cast<int64_t>(map.RowNum()) * map.ColNum() != static_cast<int64_t>(map.Names().size()))
        return "mCellMap does not hold mRowNum x mColNum names";
    const ControlMapInfo& ctrl = aInfo.CtrlMapInfo;
    if (ctrl.MipLevel < 0 || ctrl.MipLevel > 16 || ctrl.TexSize < 0 || ctrl.TexFileSize < 0)
        return "invalid CtrlMapInfo";
    // At 4 bytes per pixel, a TexSize of 256 needs a TexFileSize of 256 * 256 * 4 = 262144. With a
    // MipLevel of 0 there are no control maps, and the sizes are not compared.
    if (ctrl.MipLevel > 0 &&
        static_cast<int64_t>(ctrl.TexSize) * ctrl.TexSize * Engine::Texture2D::BytesPerPixel(ctrl.TexFormat) !=
            ctrl.TexFileSize)
        return "TexFileSize does not match TexSize and TexFormat";
    std::set<std::string> names;
    for (const TerrainCellInfo& cell : aInfo.TerrainCellInfoArr) {
        names.insert(cell.Name);
        // Guarantees that each control-map level has a layer list in each cell; surplus lists are
        // accepted.
        if (static_cast<int>(cell.MipLayerArr.size()) < ctrl.MipLevel)
            return "cell " + cell.Name + " lacks layers of a mip level";
        const TerrainMatProps& first = aInfo.TerrainCellInfoArr.front().MatProps;
        if (!Registered(first.FloatProps, cell.MatProps.FloatProps) ||
            !Registered(first.ColorProps, cell.MatProps.ColorProps) ||
            !Registered(first.VectorProps, cell.MatProps.VectorProps))
            return "cell " + cell.Name + " has a material value that the first cell lacks";
    }
    // Each name in the map needs a record, or drawing that position would find no cell. Records
    // that the map does not use are allowed, and so are two records of one name.
    for (const std::string& name : map.Names())
        if (!names.count(name)) return "cell map names unknown cell " + name;
    return "";
}

}  // namespace

std::shared_ptr<WholeTerrainInfo> TerrainDataHandler::ParseTerrainData(const std::string& aText) {
    // One pass over the text straight into the records: the sample's index of 900 cells took some
    // 110 ms as a tree of values, most of it making and freeing the tree.
    JsonReader reader(aText);
    if (reader.Peek() != JsonReader::Kind::Object) return nullptr;
    auto info = std::make_shared<WholeTerrainInfo>();
    // Kept apart from the record until the text has been read to its end. If it stays unset, the
    // record keeps its default cell map.
    std::optional<CellMapText> cellMap;
    reader.Object([&](std::string_view aKey) {
        if (aKey == "BoundMin") {
            info->BoundMin = ReadVector3(reader);
        } else if (aKey == "BoundMax") {
            info->BoundMax = ReadVector3(reader);
        } else if (aKey == "TerrainCellSize") {
            // A value that is not a number becomes 0 here, which Broken refuses. TerrainGridNum
            // below falls back to 1 instead, which passes.
            Read(reader, info->TerrainCellSize);
        } else if (aKey == "TerrainGridNum") {
            Read(reader, info->TerrainGridNum, 1);
        } else if (aKey == "CtrlMapInfo") {
            info->CtrlMapInfo = ReadControlMapInfo(reader);
        } else if (aKey == "TerrainCellInfoArr") {
            ReadList(reader, info->TerrainCellInfoArr,
                     [&](std::vector<TerrainCellInfo>& aList) { aList.push_back(ReadCell(reader)); });
        } else if (aKey == "CellMap") {
            // Drops an earlier CellMap even when this one is not an object, so the last one
            // written counts.
            cellMap.reset();
            if (reader.Peek() == JsonReader::Kind::Object) {
                cellMap = ReadCellMap(reader);
            } else {
                reader.Skip();
            }
        } else {
            reader.Skip();
        }
    });
    // Tested before the records are used, because a failed read can leave them half filled. No
    // reason is logged here; LoadTerrainData reports the failure.
    if (!reader.Finish()) return nullptr;
    if (cellMap) {
        if (!cellMap->textOnly) {
            Log::Warn("invalid index.json: mCellMap holds a name that is not text");
            return nullptr;
        }
        info->CellMap.Assign(std::move(cellMap->names), cellMap->rows, cellMap->cols);
    }
    // Runs after Assign, since it compares the cell map with the cell records.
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
    // A missing file and an empty one both leave info null and end in the same warning as a failed
    // parse. For a broken rule, that line follows the one giving the reason.
    if (text && !text->empty()) info = ParseTerrainData(*text);
    if (!info) Log::Warn("parse index.json in " + dirPath + " failed");
    return info;
}

}  // namespace Quorvalin::SlgTerrain
