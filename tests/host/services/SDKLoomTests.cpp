// SDKLoom: work from any thread runs on the main thread in the dispatcher's frame step.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ServicesFixture.h"
#include "host/services/SDKLoom.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Testing {
namespace {

class SDKLoomTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        SDKLoom::Initialize();
    }
    /// An action that notes `aName` (and the thread it ran on) when it runs.
    SDKLoom::Action Note(std::string aName) {
        return [this, aName](std::shared_ptr<Engine::Object>) {
            mRan.push_back(aName);
            mOnMainThread = mOnMainThread && std::this_thread::get_id() == mMain;
        };
    }
    std::vector<std::string> mRan;
    std::thread::id mMain = std::this_thread::get_id();
    bool mOnMainThread = true;
};

TEST_F(SDKLoomTest, ItemsFromAnyThreadRunInTheNextStepInQueueOrder) {
    ASSERT_TRUE(SDKLoom::isInitialized());
    SDKLoom::QueueOnMainThread(Note("main"), nullptr);
    std::thread([&] { SDKLoom::QueueOnMainThread(Note("worker"), nullptr); }).join();
    EXPECT_TRUE(mRan.empty());
    Frames(1);
    EXPECT_EQ(mRan, (std::vector<std::string>{"main", "worker"}));
    EXPECT_TRUE(mOnMainThread);
    Frames(1);
    EXPECT_EQ(mRan.size(), 2u) << "each item runs once";
}

TEST_F(SDKLoomTest, TheParameterReachesTheAction) {
    auto param = std::make_shared<Engine::SceneObject>("param");
    std::shared_ptr<Engine::Object> seen;
    SDKLoom::QueueOnMainThread([&](std::shared_ptr<Engine::Object> aParam) { seen = aParam; }, param);
    Frames(1);
    EXPECT_EQ(seen, param);
}

TEST_F(SDKLoomTest, DelayedItemsWaitForGameTime) {
    struct Case {
        float timeScale;
        int framesBefore;  // 0.25 s frames that pass without the item running
        bool runs;         // whether the next frame runs it
    };
    for (const Case& c : {Case{1, 9, true}, Case{0.5f, 19, true}, Case{0, 40, false}}) {
        SCOPED_TRACE(c.timeScale);
        mRan.clear();
        Frames(1, 0.25);
        Engine::Time::TimeScale(c.timeScale);
        SDKLoom::QueueOnMainThread(Note("late"), nullptr, 2.5f);
        SDKLoom::QueueOnMainThread(Note("late"), nullptr, 2.5f);  // an equal twin runs too
        Frames(c.framesBefore, 0.25);
        EXPECT_TRUE(mRan.empty());
        Frames(1, 0.25);
        EXPECT_EQ(mRan, (c.runs ? std::vector<std::string>{"late", "late"} : std::vector<std::string>{}));
        Engine::Time::TimeScale(1);
        Frames(20, 0.25);  // what is left runs out before the next case
    }
}

TEST_F(SDKLoomTest, ImmediateItemsRunBeforeDueDelayedOnesAndNewItemsWaitAStep) {
    SDKLoom::QueueOnMainThread(Note("delayed"), nullptr, 0.01f);
    Frames(1);
    mRan.clear();
    SDKLoom::QueueOnMainThread(
        [this](std::shared_ptr<Engine::Object>) {
            mRan.push_back("outer");
            SDKLoom::QueueOnMainThread(Note("inner"), nullptr);
        },
        nullptr);
    SDKLoom::QueueOnMainThread(Note("delayed"), nullptr, 0.01f);
    Frames(1);
    EXPECT_EQ(mRan, (std::vector<std::string>{"outer", "delayed"}));
    Frames(1);
    EXPECT_EQ(mRan, (std::vector<std::string>{"outer", "delayed", "inner"}));
}

TEST_F(SDKLoomTest, OneThrowingActionDoesNotDropTheOthers) {
    auto boom = [](std::shared_ptr<Engine::Object>) { throw std::runtime_error("action failed"); };
    SDKLoom::QueueOnMainThread(Note("a"), nullptr);
    SDKLoom::QueueOnMainThread(boom, nullptr);
    SDKLoom::QueueOnMainThread(Note("b"), nullptr);
    SDKLoom::QueueOnMainThread(boom, nullptr, 0.01f);
    SDKLoom::QueueOnMainThread(Note("c"), nullptr, 0.01f);
    Frames(2);
    EXPECT_EQ(mRan, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Logged(Engine::LogType::Error).size(), 2u) << "each failure is logged once";
    Frames(2);
    EXPECT_EQ(mRan.size(), 3u);
    EXPECT_EQ(Logged(Engine::LogType::Error).size(), 2u) << "a failed item does not run again";
}

TEST_F(SDKLoomTest, ADisabledDispatcherRefusesWorkButKeepsWhatItHad) {
    auto loom = SDKLoom::ins();
    ASSERT_TRUE(loom);
    SDKLoom::QueueOnMainThread(Note("kept"), nullptr);
    loom->Enabled(false);
    EXPECT_FALSE(SDKLoom::isInitialized());
    SDKLoom::QueueOnMainThread(Note("never"), nullptr);
    EXPECT_TRUE(LoggedText("SDKLoom not init"));
    Frames(2);
    EXPECT_TRUE(mRan.empty());
    loom->Enabled(true);
    Frames(2);
    EXPECT_EQ(mRan, (std::vector<std::string>{"kept"}));

    EXPECT_NE(SDKLoom::ins(), loom) << "ins makes a new dispatcher when none accepts work";
    SDKLoom::QueueOnMainThread(Note("new"), nullptr);
    Frames(1);
    EXPECT_EQ(mRan, (std::vector<std::string>{"kept", "new"}));
}

TEST_F(SDKLoomTest, TheDispatcherSurvivesASceneLoad) {
    auto holder = Engine::SceneObject::Find("SDKLoom");
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->KeepOnSceneLoad());
    EXPECT_EQ(holder->Get<SDKLoom>(), SDKLoom::ins());
}

}  // namespace
}  // namespace Quorvalin::Testing
