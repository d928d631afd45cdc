/*
 * Checks how terrain control maps are loaded, cached and released, and how a cell's layers become
 * material properties. Apart from the size arithmetic, the tests write a small map first, load its
 * index through TerrainDataHandler and give the result to a handler that reads through the
 * fixture's loader. The loader's counters and the captured log show what happened inside.
 * Disposing the handles and then calling RemoveUnused empties the cache; ClearCache empties it
 * while a handle is still out.
 */
#include <gtest/gtest.h>

#include "TerrainFixture.h"
#include "host/map/terrain/RawDataTextureHandlerControlMap.h"
#include "host/map/terrain/RawDataTextureReference.h"
#include "host/map/terrain/SplatmapHandler.h"
#include "host/map/terrain/TerrainDataHandler.h"
#include "host/map/terrain/WholeTerrainInfo.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Texture2D.h"

namespace Quorvalin::SlgTerrain {
namespace {

using nlohmann::json;

class ControlMapTest : public TerrainTest {
protected:
    std::shared_ptr<RawDataTextureHandlerControlMap> Handler(const ControlMapInfo& aInfo) {
        auto handler = std::make_shared<RawDataTextureHandlerControlMap>();
        handler->Init(mLoader, kDir, aInfo, Engine::FilterMode::Bilinear);
        return handler;
    }
    // Counts log lines, not occurrences: the comparison yields a bool, so a line holding the text
    // twice adds 1.
    int InfoLinesWith(const std::string& aText) {
        int n = 0;
        for (const auto& m : Logged(Engine::LogType::Info)) n += m.text.find(aText) != std::string::npos;
        return n;
    }
};

// 1024 * 1024 texels of 4 bytes make 4194304. One level down halves the edge to 512 and so
// quarters the bytes: 512 * 512 * 4 = 1048576. The key joins the level to the name and takes its
// extension from the info.
TEST_F(ControlMapTest, SizesAndKeysByMipLevel) {
    ControlMapInfo info;
    info.TexSize = 1024;
    info.TexFileSize = 4194304;
    info.TextureFileExt = "bytes";
    auto handler = Handler(info);
    const int files[] = {4194304, 1048576, 262144};
    const int sizes[] = {1024, 512, 256};
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(handler->GetTexFileSize(level), files[level]);
        EXPECT_EQ(handler->GetTexSize(level), sizes[level]);
    }
    EXPECT_EQ(handler->StackChunkCoordToKey("c07", 1), "Terrain/Map/c07_1.bytes");
}

TEST_F(ControlMapTest, OneReadPerMapUntilUnusedEntriesAreRemoved) {
    WriteMap({});
    auto info = TerrainDataHandler::LoadTerrainData(*mLoader, kDir);
    auto handler = Handler(info->CtrlMapInfo);
    auto first = handler->LoadTexture("c0_0", 0, Engine::TextureFormat::RGBA32, false, true);
    auto second = handler->LoadTexture("c0_0", 0, Engine::TextureFormat::RGBA32, false, true);
    ASSERT_TRUE(first && second && first->Valid());
    EXPECT_EQ(first->Tex2D, second->Tex2D);
    EXPECT_EQ(mLoader->reads["Terrain/Map/c0_0_0.bytes"], 1);
    ExpectColor(first->Tex2D->GetPixel(0, 0), Engine::Color(1, 0, 0, 0), "left texel");
    ExpectColor(first->Tex2D->GetPixel(3, 3), Engine::Color(0, 1, 0, 0), "right texel");

    first->Dispose();
    second->Dispose();
    // Both handles are disposed by now, so neither the raw data nor the texture has a user left.
    // The load after this has to go to the file again, which makes the second read.
    handler->RemoveUnused();
    EXPECT_EQ(handler->RawDataCount(), 0);
    EXPECT_EQ(handler->TextureCount(), 0);
    EXPECT_EQ(InfoLinesWith("RemoveUnused left rawData:0  texture:0"), 1);
    auto again = handler->LoadTexture("c0_0", 0, Engine::TextureFormat::RGBA32, false, true);
    EXPECT_EQ(mLoader->reads["Terrain/Map/c0_0_0.bytes"], 2);
}

TEST_F(ControlMapTest, ReleaseAfterClearCacheOnlyWarns) {
    WriteMap({});
    auto info = TerrainDataHandler::LoadTerrainData(*mLoader, kDir);
    auto handler = Handler(info->CtrlMapInfo);
    auto handle = handler->LoadTexture("c0_0", 0, Engine::TextureFormat::RGBA32, false, true);
    ASSERT_TRUE(handle);
    handler->ClearCache();
    // Drops what was logged so far, so the two warnings below can only come from ReleaseTexture
    // and Dispose.
    mLog.clear();
    EXPECT_FALSE(handler->ReleaseTexture(handle->Key));
    handle->Dispose();
    auto warnings = Logged(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].text.find("RawDataTextureHandler:ControlMap not found Texture key:Terrain/Map/c0_0_0.bytes"),
              std::string::npos);
}

TEST_F(ControlMapTest, MissingAndShortMapsAreLoggedAndStayInBounds) {
    WriteMap({});
    auto info = TerrainDataHandler::LoadTerrainData(*mLoader, kDir);
    auto handler = Handler(info->CtrlMapInfo);
    EXPECT_EQ(handler->LoadTexture("nowhere", 0, Engine::TextureFormat::RGBA32, false, true), nullptr);
    EXPECT_EQ(ErrorsContaining("load rawData from file:Terrain/Map/nowhere_0.bytes failed"), 1);
    EXPECT_EQ(WarningsContaining("get invalid textRawData key:Terrain/Map/nowhere_0.bytes"), 1);
    EXPECT_EQ(handler->RawDataCount(), 0);

    // A loader that hands back fewer bytes than the texels need: the rest of the texture stays black.
    WriteFile("Terrain/Map/short_0.bytes", {255, 255, 255, 255, 9, 9});
    // The qualified call takes the full key, the byte count and the edge directly. 4 * 4 texels of
    // 4 bytes need 64 bytes and the file has 6: bytes 0 to 3 make texel (0, 0) white, while texel
    // (3, 3) would start at byte 60 and must read as zero.
    auto shortMap = handler->RawDataTextureHandler::LoadTexture(
        "Terrain/Map/short_0.bytes", 6, 4, Engine::TextureFormat::RGBA32, false, true, Engine::FilterMode::Point);
    ASSERT_TRUE(shortMap);
    EXPECT_GE(WarningsContaining("raw data of Terrain/Map/short_0.bytes holds 6 bytes, the texture 64"), 1);
    ExpectColor(shortMap->Tex2D->GetPixel(0, 0), Engine::Color(1, 1, 1, 1));
    ExpectColor(shortMap->Tex2D->GetPixel(3, 3), Engine::Color(0, 0, 0, 0));
}

TEST_F(ControlMapTest, SplatHandlerSetsAtMostFourLayersAndKeepsWhatACellLacks) {
    MapLayout layout;
    layout.cols = 2;
    layout.rows = 1;
    json index = WriteMap(layout);
    WritePicture("Layers/n.png", Engine::Color(0.5f, 0.5f, 1, 1));
    // Cell 0: six layers with normals; cell 1: two layers, no normals.
    json layer = index["TerrainCellInfoArr"][0]["MipLayerArr"][0]["LayerArr"][0];
    layer["NormalTexPath"] = "Layers/n.png";
    json six = json::array();
    // Smooth is set to the layer's index, so a value read back from the block tells which layer it
    // came from.
    for (int i = 0; i < 6; ++i) {
        json l = layer;
        l["Smooth"] = i;
        six.push_back(l);
    }
    index["TerrainCellInfoArr"][0]["MipLayerArr"][0]["LayerArr"] = six;
    // The edited index exists only in memory until this write, so it has to come before
    // LoadTerrainData.
    WriteIndex(index);
    auto info = TerrainDataHandler::LoadTerrainData(*mLoader, kDir);
    ASSERT_NE(info, nullptr);
    auto splat = std::make_shared<SplatmapHandler>();
    splat->Init(mLoader, kDir, info, {});
    Engine::MaterialPropertyBlock block;
    splat->UpdateSplatBlendMatProp(block, "c0_0", 0);
    EXPECT_FLOAT_EQ(block.GetFloat("_Smooth3"), 3);
    EXPECT_FALSE(block.HasProperty("_Smooth4"));
    auto normal = block.GetTexture("_Normal1");
    ASSERT_NE(normal, nullptr);
    // The same block is passed again. Cell 1 fills only two layer slots and has no normals, so
    // slot 3 and the normal texture still hold what cell 0 set.
    splat->UpdateSplatBlendMatProp(block, "c1_0", 0);
    EXPECT_FLOAT_EQ(block.GetFloat("_Smooth3"), 3);  // kept from the cell before
    EXPECT_EQ(block.GetTexture("_Normal1"), normal);
    EXPECT_EQ(mLoader->held, 3);

    splat->UpdateSplatBlendMatProp(block, "nowhere", 0);
    EXPECT_EQ(ErrorsContaining("not found terrain nowhere, UpdateSplatMatProp failed"), 1);
}

}  // namespace
}  // namespace Quorvalin::SlgTerrain
