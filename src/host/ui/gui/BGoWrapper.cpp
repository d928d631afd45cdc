/*
 * Ties an object wrapper to a named graph in a component and feeds the UI's alpha to what it
 * hosts. Creation either reuses the wrapper of an existing graph, emptied first, or builds a new
 * pair through NewGraph. The two Register methods add an update hook that looks up its skeleton or
 * effect lazily and caches it.
 */
#include "host/ui/gui/BGoWrapper.h"

#include "host/core/log/Log.h"
#include "host/effects/scene/EffectExtended.h"
#include "platform/toolkit/package/UIObjectFactory.h"

namespace Quorvalin::Framework::Gui {

std::function<std::shared_ptr<Engine::Component>(Engine::SceneObject&)> BGoWrapper::FindSkeleton;
std::function<void(Engine::Component&, float)> BGoWrapper::SetSkeletonAlpha;

void BGoWrapper::LogInvalidWrapper(const std::string& aGraphName) {
    Log::Fatal("graph:" + aGraphName + " as invalid wrapper type");
}

std::shared_ptr<Toolkit::GGraph> BGoWrapper::ExistingGraph(Toolkit::GComponent& aParent, const std::string& aName) {
    // Null both when there is no such child and when the child is no graph; the caller then makes
    // a new graph.
    return std::dynamic_pointer_cast<Toolkit::GGraph>(aParent.GetChild(aName));
}

std::shared_ptr<BGraph> BGoWrapper::NewGraph(Toolkit::GComponent& aParent, const std::string& aName, int aChildIndex,
                                             const std::shared_ptr<BGoWrapper>& aWrapper) {
    auto graph = std::dynamic_pointer_cast<BGraph>(Toolkit::UIObjectFactory::NewObject("graph"));
    // The factory may yield another kind of graph, or none; the fallback makes sure of a BGraph.
    if (!graph) graph = std::make_shared<BGraph>();
    graph->Name(aName);
    graph->SetNativeObject(aWrapper);
    // The graph is given the wrapper and the wrapper points back weakly, so the two do not keep
    // each other alive.
    aWrapper->_graph = graph;
    if (aChildIndex < 0)
        aParent.AddChild(graph);
    else
        aParent.AddChildAt(graph, aChildIndex);
    return graph;
}

std::shared_ptr<BGoWrapper> BGoWrapper::CreateWrapperUnderComponent(Toolkit::GComponent& parent,
                                                                    const std::string& name, int childIndex,
                                                                    bool checkExist) {
    return createWrapperUnderComponent<BGoWrapper>(parent, name, childIndex, checkExist);
}

void BGoWrapper::ClearWrapperTarget() {
    // Destroyed before the link is cut, since the target can no longer be reached afterwards.
    if (auto target = WrapTarget()) target->Destroy();
    SetWrapTarget(nullptr);
}

void BGoWrapper::Dispose() {
    _graph.reset();
    Toolkit::GoWrapper::Dispose();
}

void BGoWrapper::RegisterSpineUpdate() {
    // Both Register methods share this flag, so a wrapper set up for a skeleton ignores a later
    // effect registration, and the other way round.
    if (hasRegister) return;
    hasRegister = true;
    // Held weakly so that the hook does not keep a removed skeleton alive, and behind a shared
    // pointer so that copies of the hook use one cache.
    auto cached = std::make_shared<std::weak_ptr<Engine::Component>>();
    AddUpdateHook([this, cached](Toolkit::UpdateContext& aContext) {
        const auto target = WrapTarget();
        if (!target) return;
        auto skeleton = cached->lock();
        // A destroyed component can still be held elsewhere, so a successful lock is not enough.
        // While nothing is found, the search runs again on each update.
        if (!skeleton || skeleton->IsDestroyed()) {
            skeleton = FindSkeleton ? FindSkeleton(*target) : nullptr;
            *cached = skeleton;
        }
        // The alphas multiply: 0.5 from the context and 0.8 on the wrapper give 0.4.
        if (skeleton && SetSkeletonAlpha) SetSkeletonAlpha(*skeleton, aContext.alpha * Alpha());
    });
}

void BGoWrapper::RegisterEffectUpdate() {
    if (hasRegister) return;
    hasRegister = true;
    auto cached = std::make_shared<std::weak_ptr<SceneEx::EffectExtended>>();
    AddUpdateHook([this, cached](Toolkit::UpdateContext& aContext) {
        const auto target = WrapTarget();
        if (!target) return;
        auto effect = cached->lock();
        if (!effect || effect->IsDestroyed()) {
            effect = target->Get<SceneEx::EffectExtended>();
            *cached = effect;
        }
        if (effect) effect->Transparency(aContext.alpha * Alpha());
    });
}

}  // namespace Quorvalin::Framework::Gui
