#include "platform/engine/animation/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "base/TypeInfo.h"
#include "base/Variant.h"
#include "platform/engine/core/EngineLog.h"

namespace Engine {

AnimatorController::AnimatorController(std::string aName) : mName(std::move(aName)) {}

std::shared_ptr<AnimatorState> AnimatorController::AddState(const std::string& aName,
                                                            const std::shared_ptr<AnimationClip>& aClip) {
    auto state = std::make_shared<AnimatorState>(aName);
    state->Motion(aClip);
    auto it = std::find_if(States.begin(), States.end(), [&](const auto& s) { return s && s->Name() == aName; });
    if (it != States.end())
        *it = state;
    else
        States.push_back(state);
    return state;
}

std::shared_ptr<AnimatorState> AnimatorController::FindState(const std::string& aName) const {
    for (const auto& s : States)
        if (s && s->Name() == aName) return s;
    return nullptr;
}

std::shared_ptr<AnimatorState> AnimatorController::StartState() const {
    if (!DefaultState.empty())
        if (auto s = FindState(DefaultState)) return s;
    for (const auto& s : States)
        if (s) return s;
    return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::AnimationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const auto& s : States)
        if (s && s->Motion() && std::find(clips.begin(), clips.end(), s->Motion()) == clips.end())
            clips.push_back(s->Motion());
    return clips;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(
    const std::string& aText, const std::vector<std::shared_ptr<AnimationClip>>& aClips,
    const std::string& aSourceName) {
    using nlohmann::json;
    bool failed = false;
    auto refuse = [&](const std::string& aWhy) {
        EngineLog::Warning("controller " + aSourceName + ": " + aWhy);
        failed = true;
    };
    const json doc = json::parse(aText, nullptr, false);
    if (!doc.is_object() || !doc.value("states", json()).is_array()) {
        refuse("not a JSON object with 'states'");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>(doc.value("name", aSourceName));
    controller->DefaultState = doc.value("defaultState", std::string());
    const json parameters = doc.value("parameters", json::object());
    for (const auto& [name, value] : parameters.items()) {
        if (!value.is_boolean())
            refuse("parameter '" + name + "' is not a bool");
        else
            controller->BoolParameters[name] = value.get<bool>();
    }
    auto transitions = [&](const json& aList) {
        std::vector<AnimatorTransition> out;
        if (!aList.is_array()) {
            refuse("transitions are not an array");
            return out;
        }
        for (const auto& t : aList) {
            if (!t.is_object() || !t.value("to", json()).is_string()) {
                refuse("a transition needs 'to'");
                continue;
            }
            AnimatorTransition transition;
            transition.To = t["to"].get<std::string>();
            transition.HasExitTime = t.value("hasExitTime", false);
            transition.ExitTime = t.value("exitTime", 1.0f);
            const json conditions = t.value("conditions", json::array());
            for (const auto& c : conditions) {
                if (!c.is_object() || !c.value("parameter", json()).is_string()) {
                    refuse("a condition needs 'parameter'");
                    continue;
                }
                transition.Conditions.push_back({c["parameter"].get<std::string>(), c.value("value", true)});
            }
            out.push_back(std::move(transition));
        }
        return out;
    };
    for (const auto& s : doc["states"]) {
        if (!s.is_object() || !s.value("name", json()).is_string()) {
            refuse("a state needs 'name'");
            continue;
        }
        std::shared_ptr<AnimationClip> clip;
        if (s.contains("motion")) {
            const std::string motion = s.value("motion", std::string());
            for (const auto& c : aClips)
                if (c && c->Name() == motion) clip = c;
            if (!clip) refuse("no clip '" + motion + "'");
        }
        auto state = controller->AddState(s["name"].get<std::string>(), clip);
        state->Speed(s.value("speed", 1.0f));
        state->Transitions = transitions(s.value("transitions", json::array()));
        const json behaviours = s.value("behaviours", json::array());
        for (const auto& b : behaviours) {
            const TypeInfo* type = b.is_object() && b.value("type", json()).is_string()
                                       ? TypeRegistry::Find(b["type"].get<std::string>())
                                       : nullptr;
            auto made = type ? std::dynamic_pointer_cast<StateBehaviour>(type->CreateInstance()) : nullptr;
            if (!made) {
                refuse("a behaviour needs the 'type' of a registered state behaviour");
                continue;
            }
            const json fields = b.value("fields", json::object());
            for (const auto& [name, value] : fields.items()) {
                const MemberInfo* member = type->FindMember(name);
                if (!member || member->isStatic || !member->set || !member->set(made.get(), Variant::FromJson(value)))
                    refuse(type->FullName() + " takes no field '" + name + "' of " + value.dump());
            }
            state->Behaviours.push_back(std::move(made));
        }
    }
    controller->AnyStateTransitions = transitions(doc.value("anyState", json::array()));
    if (failed) return nullptr;
    return controller;
}

}  // namespace Engine
