// Dumps of toolkit widgets on the headless surface: where a widget is drawn, what it reads and
// which package it comes from, objects that no widget owns, and text set through a widget.
#include <nlohmann/json.hpp>

#include "RpcClient.h"
#include "ToolkitFixture.h"
#include "host/devtools/automation/GuiNode.h"
#include "host/devtools/automation/RPCParser.h"
#include "host/devtools/automation/VelkorManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Quorvalin::Velkor {
namespace {

using nlohmann::json;

// Each test gets a manager of its own and one "Panel" widget at (20, 30) on the stage root.
// Requests go to the RPC parser as strings, so Reply returns the wire text, Call parses it, and
// Dump narrows it to the "result" tree that Find searches.
class GuiDumpTest : public Toolkit::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        VelkorManager::InitVelkor(Testing::FreePort());
        ASSERT_TRUE(VelkorManager::sInstance);
        // The tests read widget members and sNodePool, so this factory has to be in place before
        // the first request.
        VelkorManager::sInstance->NodeFactory(std::make_unique<GuiNodeFactory>());
        panel = std::static_pointer_cast<Toolkit::GComponent>(Add(kHud)->CreateObject("Panel"));
        ASSERT_TRUE(panel);
        panel->Name("Panel");
        panel->SetXY(20, 30);
        Toolkit::Stage::Instance().Root()->AddChild(panel);
        Frames(2);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an ASSERT stopped SetUp, so the instance may be null
        // here. The owner is reached through the instance and must therefore be destroyed before
        // the reference is dropped.
        if (VelkorManager::sInstance) VelkorManager::sInstance->Owner()->DestroyImmediate();
        VelkorManager::sInstance.reset();
        panel = nullptr;
        ToolkitTest::TearDown();
    }
    std::string Reply(const std::string& aRequest) {
        std::string method;
        // A null reply becomes an empty string; otherwise the bytes are copied out of the builder,
        // so the result does not depend on it. The method name is an out parameter that no test
        // uses.
        ByteBuilder* reply = VelkorManager::sInstance->Rpc().HandleMessage(aRequest, method);
        return reply ? std::string(reply->View()) : std::string();
    }
    json Call(const std::string& aRequest) {
        const std::string reply = Reply(aRequest);
        // json::parse throws on empty text, so no reply is turned into a null value instead.
        return reply.empty() ? json() : json::parse(reply);
    }
    // Searches depth first, a node before its children, and returns the first match. The pointer
    // leads into aNode, so the caller has to keep the tree in a variable for as long as it uses
    // the result.
    static const json* Find(const json& aNode, const std::string& aName) {
        if (aNode.value("name", "") == aName) return &aNode;
        if (const auto children = aNode.find("children"); children != aNode.end())
            for (const auto& child : *children)
                if (const json* found = Find(child, aName)) return found;
        return nullptr;
    }
    std::string DumpText(const std::string& aFilter) {
        // The filter is serialised as JSON, which quotes and escapes it: Panel gives
        // "params":[true,"Panel"]. The leading true limits the dump to visible nodes.
        return Reply(R"({"method":"Dump","params":[true,)" + json(aFilter).dump() + "]}");
    }
    json Dump(const std::string& aFilter) { return json::parse(DumpText(aFilter))["result"]; }

    std::shared_ptr<Toolkit::GComponent> panel;
};

TEST_F(GuiDumpTest, AWidgetIsDumpedWhereItIsDrawnWithItsTextAndPackageItem) {
    // The listener has nothing to do; it is there so that "ok" reports a click listener while
    // "picture", which gets none, reports false.
    panel->GetChild("ok")->onClick->Add([](std::shared_ptr<Toolkit::EventContext>) {});
    const json tree = Dump("Panel");
    const json* ok = Find(tree, "ok");
    ASSERT_TRUE(ok) << tree.dump();
    const json& payload = (*ok)["payload"];
    // The button's top left at (20 + 60, 30 + 10) on a 160x120 screen, 30x20 in size.
    EXPECT_FLOAT_EQ(payload["pos"][0], 80.f / kWidth);
    EXPECT_FLOAT_EQ(payload["pos"][1], 40.f / kHeight);
    EXPECT_FLOAT_EQ(payload["size"][0], 30.f / kWidth);
    EXPECT_FLOAT_EQ(payload["size"][1], 20.f / kHeight);
    // An anchor of (0, 0) means pos is the top left corner, so no half size enters the sums: 80 /
    // 160 = 0.5 and 40 / 120 = 0.333.
    EXPECT_EQ(payload["anchorPoint"], json::array({0, 0}));
    EXPECT_EQ(payload["text"], "Go");
    EXPECT_EQ(payload["resource"], "Button1@Hud");
    EXPECT_EQ(payload["gObjectName"], "ok");
    EXPECT_EQ(payload["hasClickListener"], true);
    EXPECT_EQ(payload["visible"], true);
    EXPECT_EQ((*Find(tree, "picture"))["payload"]["hasClickListener"], false);
    EXPECT_EQ((*Find(tree, "Panel"))["payload"]["resource"], "Panel@Hud");

    // A hidden widget is left out of a dump of visible nodes, and shows as hidden otherwise.
    panel->GetChild("fill")->Visible(false);
    // The tree is a temporary here, which is enough because the pointer is only tested for null
    // within the same expression.
    EXPECT_FALSE(Find(Dump("Panel"), "fill"));
    const json all = Call(R"({"method":"Dump","params":[false,"Panel"]})")["result"];
    ASSERT_TRUE(Find(all, "fill"));
    EXPECT_EQ((*Find(all, "fill"))["payload"]["visible"], false);
}

TEST_F(GuiDumpTest, AnObjectThatNoWidgetOwnsTakesThePlaceOfTheWidgetAboveIt) {
    // The quote in the name has to be escaped in the dump, or parsing the reply would throw before
    // Find could match it.
    auto marker = std::make_shared<Engine::SceneObject>("mar\"ker");
    auto okObject = panel->GetChild("ok")->DisplayObject()->GameObject();
    marker->GetTransform().SetParent(&okObject->GetTransform(), false);
    const json tree = Dump("Panel");
    const json* node = Find(tree, "mar\"ker");
    ASSERT_TRUE(node) << tree.dump();
    const json& payload = (*node)["payload"];
    EXPECT_FLOAT_EQ(payload["pos"][0], 80.f / kWidth);
    EXPECT_FLOAT_EQ(payload["pos"][1], 40.f / kHeight);
    // Only the position comes from the button above; the size stays zero rather than becoming the
    // button's 30x20.
    EXPECT_EQ(payload["size"], json::array({0, 0}));
    // Members that describe a widget are left out altogether, not sent as empty values.
    for (const char* member : {"gObjectName", "hasClickListener", "icon", "text", "resource"})
        EXPECT_FALSE(payload.contains(member)) << member;

    GuiNode gui(marker.get());
    EXPECT_EQ(gui.getAttr("type"), "SceneObject");
    EXPECT_EQ(gui.getAttr("zOrders").dump(), R"({"local":0,"global":0})");
    // With no widget behind the object there is nothing to take the text, and the false result
    // reports that.
    EXPECT_FALSE(gui.SetText(marker.get(), "x"));
    GuiNode button(okObject.get());
    EXPECT_EQ(button.getAttr("type"), "Button");
    EXPECT_EQ(button.getAttr("clickable"), true);
    auto parent = button.getParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->getAttr("name"), "Panel");
}

TEST_F(GuiDumpTest, SetTextReachesTheWidgetAndTheDumpStaysValidJson) {
    const json tree = Dump("ok");
    // The filter leaves a root with a single child, so children[0] below is the button itself.
    ASSERT_EQ(tree["children"].size(), 1u);
    const auto id = tree["children"][0]["payload"]["_instanceId"].get<int64_t>();
    // The raw literal carries JSON escapes, which decode to say "hi", a backslash, a line feed and
    // now. The comparison with Text() below spells the same characters as a C++ literal.
    EXPECT_EQ(Call(R"({"method":"SetText","params":[)" + std::to_string(id) + R"(,"say \"hi\"\\\nnow"]})")["result"],
              true);
    EXPECT_EQ(panel->GetChild("ok")->Text(), "say \"hi\"\\\nnow");
    // Quotes dropped; the line feed goes on the wire as backslash and n, so it reads back as one,
    // and the backslash is kept.
    const std::string payload = DumpText("ok");
    // Searching the raw text pins the escaping itself: two backslashes stand for the one kept,
    // then backslash and n for the line feed. The parsed check after it shows that a client gets
    // the characters back.
    EXPECT_NE(payload.find(R"("text": "say hi\\\nnow")"), std::string::npos) << payload;
    EXPECT_EQ(Dump("ok")["children"][0]["payload"]["text"], "say hi\\\nnow");
    // Every node of a dump goes back to the pool, and the next dump takes the same ones.
    Dump("Panel");
    // Counted after a dump has already stocked the pool. A node not given back by the next dump
    // would lower the count, and one newly made and then returned would raise it.
    const size_t free = GuiNodeFactory::sNodePool.FreeCount();
    EXPECT_GT(free, 5u);
    Dump("Panel");
    EXPECT_EQ(GuiNodeFactory::sNodePool.FreeCount(), free);
}

}  // namespace
}  // namespace Quorvalin::Velkor
