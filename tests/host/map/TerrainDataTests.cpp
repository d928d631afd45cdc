/*
 * Checks how a map's index.json becomes a WholeTerrainInfo, and which files are refused with a
 * null result and a warning. WriteMap writes a valid index, the tests change its JSON tree and
 * write it back with WriteIndex, and LoadTerrainData reads it through the loader. ParseTerrainData
 * takes the text directly, which allows input that a JSON tree cannot express. Two smaller tests
 * cover cell lookups outside the map and the format of a log line.
 */
#include <gtest/gtest.h>

#include "TerrainFixture.h"
#include "host/map/terrain/Log.h"
#include "host/map/terrain/TerrainDataHandler.h"
#include "host/map/terrain/WholeTerrainInfo.h"

namespace Quorvalin::SlgTerrain {
namespace {

using nlohmann::json;

class TerrainDataTest : public TerrainTest {};

TEST_F(TerrainDataTest, IndexFileFillsTheRecords) {
    MapLayout layout;
    layout.cols = 3;
    layout.rows = 2;
    json index = WriteMap(layout);
    // Removed so that the record has to fall back on its default of 1, checked below.
    index.erase("TerrainGridNum");
    index["TerrainCellInfoArr"][0]["MatProps"] = {
        {"FloatProps", {{{"Name", "_Wet"}, {"Value", 0.25}}}},
        {"ColorProps", {{{"Name", "_Tint"}, {"Value", {{"r", 0.5}, {"g", 0.25}, {"b", 1}, {"a", 1}}}}}}};
    WriteIndex(index);

    auto info = TerrainDataHandler::LoadTerrainData(*mLoader, kDir);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TerrainGridNum, 1);
    EXPECT_FLOAT_EQ(info->GridSize(), 10);
    EXPECT_EQ(info->CtrlMapInfo.TexFileSize, 64);
    EXPECT_EQ(info->CtrlMapInfo.TextureFileExt, "bytes");
    EXPECT_EQ(info->CellMap.ColNum(), 3);
    EXPECT_EQ(info->CellMap.RowNum(), 2);
    ASSERT_EQ(info->TerrainCellInfoArr.size(), 6u);
    const TerrainCellInfo& first = info->TerrainCellInfoArr[0];
    EXPECT_EQ(first.MipLayerArr.size(), 2u);
    EXPECT_EQ(first.MipLayerArr[1].LayerArr[1].DiffuseTexPath, "Layers/green.png");
    EXPECT_EQ(first.MipLayerArr[0].LayerArr[0].NormalTexPath, "");
    // Properties of each kind keep their value as a vector: a number sits in x, and a colour's r,
    // g, b and a fill x to w, so y holds the green 0.25.
    EXPECT_FLOAT_EQ(first.MatProps.FloatProps.at(0).Value.x, 0.25f);
    EXPECT_FLOAT_EQ(first.MatProps.ColorProps.at(0).Value.y, 0.25f);
}

TEST_F(TerrainDataTest, CellLookupOutsideTheMapLogsAndGivesTheFirstCell) {
    MapLayout layout;
    layout.cols = 3;
    layout.rows = 2;
    WriteMap(layout);
    auto info = TerrainDataHandler::LoadTerrainData(*mLoader, kDir);
    ASSERT_NE(info, nullptr);
    // z is checked before x: with both wrong, as in (-1, 5), the one error names z. A bad x is
    // reported under the word row.
    const struct {
        int x, z;
        std::string name;
        std::string logged;
    } cases[] = {
        {2, 1, "c2_1", ""},
        {3, 0, "c0_0", "invalid row:3"},
        {0, 2, "c0_0", "invalid z:2"},
        {-1, 0, "c0_0", "invalid row:-1"},
        {-1, 5, "c0_0", "invalid z:5"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the errors counted below belong to this lookup.
        mLog.clear();
        EXPECT_EQ(info->CellMap.Get(c.x, c.z), c.name) << c.x << "," << c.z;
        auto errors = Logged(Engine::LogType::Error);
        if (c.logged.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.x << "," << c.z;
            EXPECT_NE(errors[0].text.find(c.logged), std::string::npos) << errors[0].text;
        }
    }
}

TEST_F(TerrainDataTest, IndexThatBreaksItsInvariantsIsRefused) {
    WriteMap({});
    auto text = mLoader->LoadFileContent(std::string(kDir) + "/index.json");
    // Each case starts from a copy of this valid tree, so a refusal can be put down to the one
    // change made to it.
    const json good = json::parse(*text);
    // The whole number 4294967298 is 2 to the power of 32 plus 2. Cut down to 32 bits it would
    // pass as a row count of 2, so the range must be checked before the conversion.
    const struct {
        const char* what;
        std::function<void(json&)> change;
    } cases[] = {
        {"too few names", [](json& j) { j["CellMap"]["mCellMap"].erase(0); }},
        {"more rows than names", [](json& j) { j["CellMap"]["mRowNum"] = 7; }},
        {"negative columns",
         [](json& j) {
             // Both counts are negative on purpose: -2 times -2 is 4, which matches the four names
             // in the map, so a check of the product alone would let this through.
             j["CellMap"]["mColNum"] = -2;
             j["CellMap"]["mRowNum"] = -2;
         }},
        {"unknown cell name", [](json& j) { j["CellMap"]["mCellMap"][1] = "nowhere"; }},
        {"a mip level without layers", [](json& j) { j["TerrainCellInfoArr"][1]["MipLayerArr"].erase(1); }},
        {"grid number 0", [](json& j) { j["TerrainGridNum"] = 0; }},
        {"file size that the texels do not fill", [](json& j) { j["CtrlMapInfo"]["TexFileSize"] = 12; }},
        {"unregistered extra value",
         [](json& j) { j["TerrainCellInfoArr"][1]["MatProps"]["FloatProps"] = {{{"Name", "_X"}, {"Value", 1}}}; }},
        {"name that is not text", [](json& j) { j["CellMap"]["mCellMap"][0] = 5; }},
        {"a whole number past an int", [](json& j) { j["CellMap"]["mRowNum"] = 4294967298.0; }},
    };
    for (const auto& c : cases) {
        json broken = good;
        c.change(broken);
        WriteIndex(broken);
        mLog.clear();
        EXPECT_EQ(TerrainDataHandler::LoadTerrainData(*mLoader, kDir), nullptr) << c.what;
        bool warned = false;
        for (const auto& m : Logged(Engine::LogType::Warning))
            warned = warned || m.text.find("parse index.json in Terrain/Map failed") != std::string::npos;
        EXPECT_TRUE(warned) << c.what;
    }
    // The counterpart to the refusals: the unchanged index, written the same way, still loads.
    WriteIndex(good);
    EXPECT_NE(TerrainDataHandler::LoadTerrainData(*mLoader, kDir), nullptr);
}

// Each change to a valid index, and what the records then hold: defaults for what is absent or of
// another kind, the last of a key written twice, unknown keys passed over whatever they hold.
TEST_F(TerrainDataTest, IndexValuesReadAsTheFileWritesThem) {
    WriteMap({});
    const json good = json::parse(*mLoader->LoadFileContent(std::string(kDir) + "/index.json"));
    // The return type is spelled out so that the lambda hands back a reference into the record
    // instead of a copy.
    const auto layer = [](const WholeTerrainInfo& i) -> const TerrainLayerInfo& {
        return i.TerrainCellInfoArr.at(0).MipLayerArr.at(0).LayerArr.at(0);
    };
    // Each case pairs a change to the tree with a condition on the parsed record. Unlike the
    // refused cases above, these must all load: a value of the wrong kind gives a default, not a
    // failure.
    const struct {
        const char* what;
        std::function<void(json&)> change;
        std::function<bool(const WholeTerrainInfo&)> holds;
    } cases[] = {
        {"colour absent keeps white",
         [](json& j) { j["TerrainCellInfoArr"][0]["MipLayerArr"][0]["LayerArr"][0].erase("DiffuseColor"); },
         [&](const WholeTerrainInfo& i) { return layer(i).DiffuseColor == Engine::Color(1, 1, 1, 1); }},
        {"colour that is no object is black and clear",
         [](json& j) { j["TerrainCellInfoArr"][0]["MipLayerArr"][0]["LayerArr"][0]["DiffuseColor"] = 3; },
         [&](const WholeTerrainInfo& i) { return layer(i).DiffuseColor == Engine::Color(0, 0, 0, 0); }},
        {"tiling absent keeps 1, offset and smoothness read",
         [](json& j) {
             json& l = j["TerrainCellInfoArr"][0]["MipLayerArr"][0]["LayerArr"][0];
             l.erase("Tilling");
             // With x absent, that component reads as 0 and the offset becomes (0, 0.5).
             l["Offset"] = {{"y", 0.5}};
             l["Smooth"] = 0.75;
         },
         [&](const WholeTerrainInfo& i) {
             return layer(i).Tilling == Engine::Vector2(1, 1) && layer(i).Offset == Engine::Vector2(0, 0.5f) &&
                    layer(i).Smooth == 0.75f;
         }},
        {"a value of another kind leaves the default", [](json& j) { j["CtrlMapInfo"]["TextureFileExt"] = 5; },
         [](const WholeTerrainInfo& i) { return i.CtrlMapInfo.TextureFileExt.empty(); }},
        {"grid number of another kind keeps 1", [](json& j) { j["TerrainGridNum"] = nullptr; },
         [](const WholeTerrainInfo& i) { return i.TerrainGridNum == 1; }},
        {"a number's whole part", [](json& j) { j["CtrlMapInfo"]["MipLevel"] = 1.9; },
         [](const WholeTerrainInfo& i) { return i.CtrlMapInfo.MipLevel == 1; }},
        {"vector values read",
         [](json& j) {
             // The bare 7 is no object and is skipped, so one property remains. Its absent y and z
             // read as 0, and the nested Extra beside the value must be passed over without
             // upsetting the parser.
             j["TerrainCellInfoArr"][0]["MatProps"]["VectorProps"] = {
                 7, {{"Name", "_Wind"}, {"Value", {{"x", 1}, {"w", 4}}}, {"Extra", {{"deep", {1, {2}}}}}}};
         },
         [](const WholeTerrainInfo& i) {
             const auto& props = i.TerrainCellInfoArr.at(0).MatProps.VectorProps;
             return props.size() == 1 && props[0].Name == "_Wind" && props[0].Value == Engine::Vector4(1, 0, 0, 4);
         }},
        {"unknown keys passed over", [](json& j) { j["Extra"] = {{"a", {1, 2, {{"b", nullptr}}}}, {"c", true}}; },
         [](const WholeTerrainInfo& i) { return i.TerrainCellInfoArr.size() == 4; }},
    };
    for (const auto& c : cases) {
        json changed = good;
        c.change(changed);
        auto info = TerrainDataHandler::ParseTerrainData(changed.dump());
        ASSERT_NE(info, nullptr) << c.what;
        EXPECT_TRUE(c.holds(*info)) << c.what;
    }
    // Written by hand, where a tree of values cannot say it: a key twice, escapes, what follows the object.
    std::string text = good.dump();
    std::string twice = text;
    // Inserted right after the opening brace, so the file's own values come later in the text and
    // win over 7 and 3.
    twice.insert(1, R"("TerrainGridNum":7,"CtrlMapInfo":{"TexSize":3},)");
    twice.replace(twice.find(R"("bytes")"), 7, R"("b\u00e9\/s")");
    auto info = TerrainDataHandler::ParseTerrainData(twice);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->TerrainGridNum, good["TerrainGridNum"].get<int>());
    EXPECT_EQ(info->CtrlMapInfo.TexSize, good["CtrlMapInfo"]["TexSize"].get<int>());
    EXPECT_EQ(info->CtrlMapInfo.TextureFileExt, "b\xC3\xA9/s");
    // Anything but white space after the closing brace makes the text invalid, even if it is a
    // valid object itself.
    EXPECT_EQ(TerrainDataHandler::ParseTerrainData(text + " {}"), nullptr);
    EXPECT_NE(TerrainDataHandler::ParseTerrainData(text + " \n"), nullptr);
}

TEST_F(TerrainDataTest, MissingOrGarbledIndexGivesNullAndNamesTheFolder) {
    EXPECT_EQ(TerrainDataHandler::LoadTerrainData(*mLoader, "Nowhere/Map"), nullptr);
    // The text breaks off inside its first key. A missing file and a garbled one end the same way,
    // with null and a warning that names the folder.
    WriteFile("Bad/Map/index.json", {'{', '"', 'x'});
    EXPECT_EQ(TerrainDataHandler::LoadTerrainData(*mLoader, "Bad/Map"), nullptr);
    auto warnings = Logged(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].text.find("parse index.json in Nowhere/Map failed"), std::string::npos);
    EXPECT_NE(warnings[1].text.find("parse index.json in Bad/Map failed"), std::string::npos);
}

TEST_F(TerrainDataTest, DefaultSinkWritesFileLineMemberAndMessage) {
    Log::WarnLogFunc("LoadTerrainData", "src/F.cpp", 19, "boom");
    auto warnings = Logged(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The order differs from that of the arguments: file and line come first, then the member,
    // then the message.
    EXPECT_EQ(warnings[0].text, "[src/F.cpp:19@LoadTerrainData]boom");
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
