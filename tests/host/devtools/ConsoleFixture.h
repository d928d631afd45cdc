#pragma once
// The stock console on a headless surface of the size of a small phone screen; clicks and drags are
// pushed through SDL as the window would send them.

#include <SDL2/SDL.h>

#include <cmath>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "host/devtools/console/UtilsConsole.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/pointer/EventSystem.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/render/Shader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Tools::Testing {

class ConsoleTest : public Engine::EngineTest {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;

protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(Engine::GraphicsDevice::Open(kWidth, kHeight, true));
        Engine::Input::Reset();
        Engine::Input::Install();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        std::make_shared<Engine::SceneObject>("events")->Add<Engine::EventSystem>();
        Engine::Time::TimeScale(1);
    }
    void TearDown() override {
        if (auto console = UtilsConsole::Instance) {
            if (auto owner = console->Owner(); owner && !owner->IsDestroyed()) owner->DestroyImmediate();
            UtilsConsole::Instance = nullptr;
        }
        UtilsConsole::LogEnabled(false);
        EngineTest::TearDown();
        Engine::Input::Reset();
        Engine::Shader::UnloadAll();
        Engine::GraphicsDevice::Close();
    }

    /// A console with capture on, laid out by one frame.
    UtilsConsole& Open(bool aVertical = false) {
        UtilsConsole::Init([this] { ++mErrorCalls; }, aVertical);
        UtilsConsole::LogEnabled(true);
        Frames(1);
        return *UtilsConsole::Instance;
    }
    Engine::Transform& Find(const std::string& aPath) const {
        auto* found = UtilsConsole::Instance->Owner()->GetTransform().Find(aPath);
        EXPECT_NE(found, nullptr) << aPath;
        return *found;
    }
    template <class T>
    std::shared_ptr<T> Get(const std::string& aPath) const {
        return Find(aPath).Owner()->Get<T>();
    }
    /// The screen pixel at the centre of a rectangle (from the bottom left).
    static Engine::Vector2 Centre(const Engine::RectTransform& aRect) {
        const auto corners = aRect.GetWorldCorners();
        return Engine::Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
    }
    void Click(const Engine::Vector2& aAt) {
        PushMouseMove(aAt.x, aAt.y);
        PushMouseButton(true, aAt.x, aAt.y);
        Frames(2);
        PushMouseButton(false, aAt.x, aAt.y);
        Frames(2);
    }
    void Click(const std::string& aPath) { Click(Centre(*Get<Engine::RectTransform>(aPath))); }

    static void PushMouseMove(float aX, float aY) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(std::lround(aX));
        e.motion.y = static_cast<int>(std::lround(kHeight - aY));
        SDL_PushEvent(&e);
    }
    static void PushMouseButton(bool aDown, float aX, float aY) {
        SDL_Event e{};
        e.type = aDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = aDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(std::lround(aX));
        e.button.y = static_cast<int>(std::lround(kHeight - aY));
        SDL_PushEvent(&e);
    }

    int mErrorCalls = 0;
};

}  // namespace Quorvalin::Tools::Testing
