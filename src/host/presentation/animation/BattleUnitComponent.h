#pragma once

#include <string>

#include "host/core/JsIntegration.h"
#include "platform/engine/scene/Component.h"

/// The scripts' handle on a battle unit's object: the animation hooks of its animator states call
/// OnAniEnter and OnAniExit with the state's animation name. Main thread only.
class BattleUnitComponent : public Engine::Component {
public:
    /// For the scripts; the host neither reads nor writes it.
    int instanceId = 0;
    /// For the scripts; the host neither reads nor writes it.
    std::string aniName;
    /// Called with the animation name when an animator state with a hook is entered.
    Quorvalin::Framework::JsIntegration::ActionString OnAniEnter;
    /// Called with the animation name when such a state is left.
    Quorvalin::Framework::JsIntegration::ActionString OnAniExit;

    /// Lets go of both callbacks.
    void Dispose();
};
