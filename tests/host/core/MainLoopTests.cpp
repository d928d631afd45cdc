#include <gtest/gtest.h>

#include <stdexcept>

#include "LogFixture.h"
#include "host/core/frame/MainLoop.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Application.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Framework::Testing {
namespace {

class MainLoopTest : public LogTest {};

TEST_F(MainLoopTest, OneHiddenObjectThatSurvivesSceneLoads) {
    MainLoop& loop = MainLoop::Instance();
    EXPECT_EQ(&MainLoop::Instance(), &loop);
    auto owner = loop.Owner();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->Name(), "MainLoop");
    EXPECT_TRUE(owner->Hidden());
    EXPECT_TRUE(owner->KeepOnSceneLoad());
    ASSERT_TRUE(Engine::SceneManager::LoadScene("Other", true));
    EXPECT_EQ(&MainLoop::Instance(), &loop);
    EXPECT_FALSE(loop.IsDestroyed());

    owner->DestroyImmediate();  // a new one is made when the old one is gone
    EXPECT_FALSE(MainLoop::Exists());
    EXPECT_NE(&MainLoop::Instance(), &loop);
}

TEST_F(MainLoopTest, UpdateCarriesTheScaledDeltaToHandlersInOrderAndExitComesAtQuit) {
    std::vector<std::string> calls;
    auto& loop = MainLoop::Instance();
    loop.OnUpdate.Add([&](float aDelta) { calls.push_back("a" + std::to_string(static_cast<int>(aDelta * 1000))); });
    loop.OnUpdate.Add([&](float aDelta) { calls.push_back("b" + std::to_string(static_cast<int>(aDelta * 1000))); });
    loop.OnAppExit.Add([&] { calls.push_back("exit"); });
    Engine::Time::TimeScale(0.5f);
    Frames(2, 0.1f);
    Engine::Application::NotifyQuit();
    EXPECT_EQ(calls, (std::vector<std::string>{"a50", "b50", "a50", "b50", "exit"}));
}

TEST_F(MainLoopTest, AThrowingHandlerEndsThatFramesRaiseOnly) {
    int later = 0;
    int frame = 0;
    auto& loop = MainLoop::Instance();
    loop.OnUpdate.Add([&](float) {
        if (++frame == 1) throw std::runtime_error("first frame fails");
    });
    loop.OnUpdate.Add([&](float) { ++later; });
    Frames(3);
    EXPECT_EQ(later, 2);
    EXPECT_NE(FileText().find("first frame fails"), std::string::npos);  // the engine reported it
}

}  // namespace
}  // namespace Quorvalin::Framework::Testing
