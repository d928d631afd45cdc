#include "host/core/frame/MainLoop.h"

#include <memory>

#include "host/core/log/Log.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Framework {
namespace {

std::weak_ptr<MainLoop>& Current() {
    static std::weak_ptr<MainLoop> current;
    return current;
}

}  // namespace

MainLoop& MainLoop::Instance() {
    if (auto live = Current().lock(); live && !live->IsDestroyed()) return *live;
    auto object = std::make_shared<Engine::SceneObject>("MainLoop");
    object->Hidden(true);
    object->KeepOnSceneLoad(true);
    auto loop = object->Add<MainLoop>();
    // The scene holds the object and the object its component, so the reference stays valid.
    return *loop;
}

bool MainLoop::Exists() {
    auto live = Current().lock();
    return live && !live->IsDestroyed();
}

void MainLoop::OnCreated() {
    // Set before the first line: the log's first use asks for the instance again.
    if (!Exists()) Current() = std::static_pointer_cast<MainLoop>(shared_from_this());
    Log::Info("MainLoop initialized");
}

void MainLoop::OnFrame() { OnUpdate.Raise(Engine::Time::DeltaTime()); }

void MainLoop::OnQuit() { OnAppExit.Raise(); }

}  // namespace Quorvalin::Framework
