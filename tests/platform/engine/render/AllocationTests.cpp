// A frame that draws the same picture as the one before it allocates nothing: every allocation the
// program makes is counted.
#include "AllocationCounter.h"
#include "RenderFixture.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/CommandBuffer.h"
#include "platform/engine/render/CommandBufferPool.h"
#include "platform/engine/render/Graphics.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/MaterialPropertyBlock.h"
#include "platform/engine/render/Mesh.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/RenderContext.h"
#include "platform/engine/render/RenderPass.h"
#include "platform/engine/render/RenderPipelineAsset.h"
#include "platform/engine/render/RendererFeature.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/render/fixture/TintFeature.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/FrameLoop.h"

namespace Engine {
namespace {

/// Records a draw into a pooled buffer every frame, with one reused property block, as map passes do.
class BlockPass : public RenderPass {
public:
    BlockPass(std::shared_ptr<Mesh> aMesh, std::shared_ptr<Material> aMaterial)
        : mMesh(std::move(aMesh)), mMaterial(std::move(aMaterial)), mMatrices(40, Matrix4x4::Identity()) {
        Event(RenderPassEvent::AfterOpaques);
    }
    void Execute(RenderContext& aContext) override {
        if (Camera::Main() != &aContext.GetCamera()) return;  // as the map's passes ask
        auto cmd = CommandBufferPool::Get("block pass");
        mBlock.SetColor("_Color", Color::Green());
        cmd->DrawMesh(mMesh, Matrix4x4::Translate(Vector3(-2, 0, 0)), mMaterial, 0, 0, &mBlock);
        mBlock.SetColor("_Color", Color::Blue());
        cmd->DrawMeshInstanced(mMesh, 0, mMaterial, 0, mMatrices, -1, &mBlock);
        aContext.ExecuteCommandBuffer(*cmd);
        CommandBufferPool::Release(cmd);
    }

private:
    std::shared_ptr<Mesh> mMesh;
    std::shared_ptr<Material> mMaterial;
    std::vector<Matrix4x4> mMatrices;
    MaterialPropertyBlock mBlock;
};

class BlockFeature : public RendererFeature {
public:
    std::shared_ptr<RenderPass> pass;
    void AddRenderPasses(RenderContext& aContext) override { aContext.EnqueuePass(pass); }
};

TEST_F(RenderTest, AStillFrameAllocatesNothing) {
    MakeCamera(false, Color::Black()).Owner()->Tag("MainCamera");
    auto square = Square(1);
    for (int i = 0; i < 20; ++i)
        Place(square, Colored(i % 2 ? "Unlit/Color" : "Unlit/Transparent", Color::Red()),
              Vector3(static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, static_cast<float>(i)));
    // A material with keywords whose variant name is too long to stay in place.
    ASSERT_TRUE(Shader::Load(R"({"name": "Test/Keywords", "keywords": ["_FIRST_LONG_KEYWORD", "_SECOND_LONG_KEYWORD"],
        "passes": [{"vertex": "void main() { gl_Position = _MatrixVP * (_ObjectToWorld * vec4(in_Position, 1.0)); }",
                    "fragment": "out vec4 o; void main() { o = vec4(1.0); }"}]})",
                             "keyword test"));
    auto keyed = std::make_shared<Material>(Shader::Find("Test/Keywords"));
    keyed->EnableKeyword("_FIRST_LONG_KEYWORD");
    keyed->EnableKeyword("_SECOND_LONG_KEYWORD");
    Place(square, keyed, Vector3(0, 3, 0));
    auto asset = std::make_shared<RenderPipelineAsset>();
    auto tint = std::make_shared<RenderFixture::TintFeature>();
    tint->tint = Color(0, 0, 0, 1);
    tint->passEvent = static_cast<int>(RenderPassEvent::BeforeOpaques);
    asset->AddFeature(tint);
    auto blocks = std::make_shared<BlockFeature>();
    blocks->pass = std::make_shared<BlockPass>(square, Colored("Unlit/Color", Color::White()));
    asset->AddFeature(blocks);
    RenderPipelineAsset::Current(asset);
    for (int i = 0; i < 5; ++i) FrameLoop::RunFrame(0.02);  // caches and pools fill up
    // 21 renderers, the tint and the two draws of the block pass.
    ASSERT_EQ(Graphics::LastFrameStats().drawCalls, 24);

    const long before = Testing::ProgramAllocations();
    FrameLoop::RunFrame(0.02);
    const long made = Testing::ProgramAllocations() - before;
    EXPECT_EQ(made, 0);
    RenderPipelineAsset::Current(nullptr);
}

}  // namespace
}  // namespace Engine
