#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/ui/gui/BGraph.h"
#include "platform/toolkit/display/GoWrapper.h"
#include "platform/toolkit/widget/GComponent.h"

namespace Quorvalin::Framework::Gui {

/// The object wrapper of the host: it lives as the display object of its BGraph and can pass the
/// UI's alpha on to a skeleton or an effect that it hosts.
class BGoWrapper : public Toolkit::GoWrapper {
public:
    /// The graph that holds this wrapper; cleared by Dispose.
    std::weak_ptr<BGraph> _graph;
    /// Whether an alpha hook is installed.
    bool hasRegister = false;

    /// How the skeletal hook finds a skeleton under an object and sets its colour's alpha; the
    /// skeletal widgets install these. Without them the skeletal hook finds nothing.
    QV_NO_SCRIPT static std::function<std::shared_ptr<Engine::Component>(Engine::SceneObject&)> FindSkeleton;
    QV_NO_SCRIPT static std::function<void(Engine::Component&, float)> SetSkeletonAlpha;

    /// The wrapper of the child graph `name` of `parent` when `checkExist` finds one (its hosted
    /// object destroyed), else a new wrapper in a new graph added at `childIndex` (-1: last).
    static std::shared_ptr<BGoWrapper> CreateWrapperUnderComponent(Toolkit::GComponent& parent, const std::string& name,
                                                                   int childIndex, bool checkExist);
    template <class T>
    QV_NO_SCRIPT static std::shared_ptr<T> createWrapperUnderComponent(Toolkit::GComponent& parent,
                                                                       const std::string& name, int childIndex,
                                                                       bool checkExist);

    /// Destroys the hosted object if it is alive and hosts nothing.
    virtual void ClearWrapperTarget();
    void Dispose() override;
    /// Installs the hook that passes alpha to a hosted skeleton; only the first hook installs.
    void RegisterSpineUpdate();
    /// Installs the hook that passes alpha to the effect on the hosted object.
    void RegisterEffectUpdate();

private:
    /// Logs the refusal of a graph whose display object is of another kind.
    static void LogInvalidWrapper(const std::string& aGraphName);
    static std::shared_ptr<Toolkit::GGraph> ExistingGraph(Toolkit::GComponent& aParent, const std::string& aName);
    static std::shared_ptr<BGraph> NewGraph(Toolkit::GComponent& aParent, const std::string& aName, int aChildIndex,
                                            const std::shared_ptr<BGoWrapper>& aWrapper);
};

template <class T>
std::shared_ptr<T> BGoWrapper::createWrapperUnderComponent(Toolkit::GComponent& parent, const std::string& name,
                                                           int childIndex, bool checkExist) {
    if (checkExist && parent.NumChildren() > 0) {
        if (auto graph = ExistingGraph(parent, name)) {
            auto wrapper = std::dynamic_pointer_cast<T>(graph->NativeObject());
            if (!wrapper) {
                LogInvalidWrapper(graph->Name());
                return nullptr;
            }
            wrapper->ClearWrapperTarget();
            return wrapper;
        }
    }
    auto wrapper = std::make_shared<T>();
    NewGraph(parent, name, childIndex, wrapper);
    return wrapper;
}

}  // namespace Quorvalin::Framework::Gui
