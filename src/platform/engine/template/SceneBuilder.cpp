/*
 * Builds trees of scene objects from JSON or from a live tree. It works in two passes: objects and
 * components are made first and recorded by id or by source address, then fields are filled, so a
 * reference may point to something made later. Finish ends both ways by running the components'
 * Created step, linking the root and updating its active state. JSON is checked as a whole before
 * anything is made, and the building code depends on that check.
 */
#include "platform/engine/template/SceneBuilder.h"

#include <nlohmann/json.hpp>
#include <typeindex>

#include "base/TypeInfo.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneRuntime.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

using nlohmann::json;

constexpr const char* kRef = "$ref";

// Takes [x, y, z] or an object with some of the axes. An axis left out keeps what aOut held, so
// callers preset it: {"y": 2} over (1, 0, 3) gives (1, 2, 3). On false aOut is untouched.
bool ReadVector(const json& aValue, Vector3& aOut) {
    if (aValue.is_array() && aValue.size() == 3 && aValue[0].is_number() && aValue[1].is_number() &&
        aValue[2].is_number()) {
        aOut = {aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>()};
        return true;
    }
    if (!aValue.is_object()) return false;
    for (const char* axis : {"x", "y", "z"})
        if (aValue.contains(axis) && !aValue[axis].is_number()) return false;
    aOut = {aValue.value("x", aOut.x), aValue.value("y", aOut.y), aValue.value("z", aOut.z)};
    return true;
}

// Unlike ReadVector, parts left out come from the identity rotation and not from aOut: {"y": 1}
// gives (0, 1, 0, 1). Nothing is normalised here.
bool ReadQuaternion(const json& aValue, Quaternion& aOut) {
    if (aValue.is_array() && aValue.size() == 4) {
        for (const auto& v : aValue)
            if (!v.is_number()) return false;
        aOut = {aValue[0].get<float>(), aValue[1].get<float>(), aValue[2].get<float>(), aValue[3].get<float>()};
        return true;
    }
    if (!aValue.is_object()) return false;
    for (const char* axis : {"x", "y", "z", "w"})
        if (aValue.contains(axis) && !aValue[axis].is_number()) return false;
    aOut = {aValue.value("x", 0.0f), aValue.value("y", 0.0f), aValue.value("z", 0.0f), aValue.value("w", 1.0f)};
    return true;
}

// typeid looks at the object's dynamic type, so an unregistered class derived from a registered
// one counts as unregistered.
bool IsRegistered(const Object& aObject) { return TypeRegistry::Find(std::type_index(typeid(aObject))) != nullptr; }

bool IsEngineBase(const TypeInfo& aType) {
    return aType.FullName() == "Engine.Component" || aType.FullName() == "Engine.Object";
}

// Used while a node is still being checked, so it must cope with a missing name or one that is not
// a string.
std::string Where(const json& aNode) {
    const bool named = aNode.is_object() && aNode.contains("name") && aNode["name"].is_string();
    return "'" + (named ? aNode["name"].get<std::string>() : std::string("SceneObject")) + "'";
}

}  // namespace

// Checks the JSON types of the known keys that are present, through the children as well, and
// stops at the first error. Absent keys pass, since MakeNode has defaults for them. Whether a
// component type exists, or a position has the right shape, is not checked here: MakeNode warns
// about the first and passes over the second.
bool SceneBuilder::CheckNode(const json& aNode, std::string& aError) {
    if (!aNode.is_object()) {
        aError = "an object node must be a JSON object";
        return false;
    }
    // Takes one of json's own is_... tests as a member pointer. A text for "layer" in the node
    // Door gives: "layer" of 'Door' must be an integer.
    auto expect = [&](const char* aKey, bool (json::*aIs)() const noexcept, const char* aWhat) {
        if (aNode.contains(aKey) && !(aNode[aKey].*aIs)()) {
            aError = std::string("\"") + aKey + "\" of " + Where(aNode) + " must be " + aWhat;
            return false;
        }
        return true;
    };
    if (!expect("name", &json::is_string, "a string") || !expect("tag", &json::is_string, "a string") ||
        !expect("active", &json::is_boolean, "true or false") ||
        !expect("hidden", &json::is_boolean, "true or false") ||
        !expect("layer", &json::is_number_integer, "an integer") ||
        !expect("id", &json::is_number_integer, "an integer") || !expect("transform", &json::is_object, "an object") ||
        !expect("components", &json::is_array, "an array") || !expect("children", &json::is_array, "an array"))
        return false;
    if (aNode.contains("components")) {
        for (const auto& c : aNode["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                aError = "a component of " + Where(aNode) + " needs a \"type\" string";
                return false;
            }
            if ((c.contains("fields") && !c["fields"].is_object()) ||
                (c.contains("id") && !c["id"].is_number_integer()) ||
                (c.contains("enabled") && !c["enabled"].is_boolean())) {
                aError = "component " + c["type"].get<std::string>() + " of " + Where(aNode) + " is malformed";
                return false;
            }
        }
    }
    if (aNode.contains("children"))
        for (const auto& child : aNode["children"])
            if (!CheckNode(child, aError)) return false;
    return true;
}

bool SceneBuilder::CheckScene(const json& aScene, std::string& aError) {
    if (!aScene.is_object() || !aScene.contains("objects") || !aScene["objects"].is_array()) {
        aError = "a scene needs an \"objects\" array";
        return false;
    }
    for (const auto& node : aScene["objects"])
        if (!CheckNode(node, aError)) return false;
    return true;
}

std::shared_ptr<SceneObject> SceneBuilder::Instantiate(const json& aNode, Transform* aParent) {
    std::string error;
    // Parse has checked its templates already, but other callers may bring any JSON, and MakeNode
    // reads values without testing their types.
    if (!CheckNode(aNode, error)) {
        EngineLog::Warning("template refused: " + error);
        return nullptr;
    }
    SceneRuntime::Busy busy;
    SceneBuilder builder;
    auto root = builder.MakeNode(aNode);
    // Runs only once the whole tree exists, so a field of the root can refer to a child by id.
    builder.FillFields();
    Finish(*root, aParent, aParent ? nullptr : SceneManager::ActiveScene());
    return root;
}

bool SceneBuilder::BuildScene(const json& aScene, Scene& aTarget, std::string& aError) {
    // A refused scene leaves aTarget as it was, because no object has been made yet.
    if (!CheckScene(aScene, aError)) return false;
    SceneRuntime::Busy busy;
    // One id space for the whole scene: objects may refer to each other across roots.
    SceneBuilder builder;
    std::vector<std::shared_ptr<SceneObject>> roots;
    for (const auto& node : aScene["objects"]) roots.push_back(builder.MakeNode(node));
    builder.FillFields();
    // Starts after the fields of all roots are filled. A Created step in the first root may
    // therefore hold references into the second, whose own Created steps have not run yet.
    for (auto& root : roots) Finish(*root, nullptr, &aTarget);
    return true;
}

// Makes one node with its components and children, but fills no component fields and runs no
// Created step. The node must have passed CheckNode.
std::shared_ptr<SceneObject> SceneBuilder::MakeNode(const json& aNode) {
    auto object = std::make_shared<SceneObject>(aNode.value("name", std::string("SceneObject")));
    // Finish decides where the tree goes, so the object is taken off the runtime's pending ones
    // and marked as placed before that.
    SceneRuntime::Get().RemovePending(object.get());
    object->mPlaced = true;
    // Stays set until Finish clears it for the tree.
    object->mBuilding = true;
    object->mActiveSelf = aNode.value("active", true);
    object->mHidden = aNode.value("hidden", false);
    object->mTag = aNode.value("tag", std::string("Untagged"));
    if (aNode.contains("layer")) object->Layer(aNode["layer"].get<int>());
    // Objects and components share one id space, and a repeated id replaces the earlier entry.
    // Components are made before children, so a child wins over its parent's component with the
    // same id.
    if (aNode.contains("id")) mById[aNode["id"].get<int64_t>()] = object;

    if (aNode.contains("transform")) {
        const auto& t = aNode["transform"];
        Transform& transform = object->GetTransform();
        // Presets the current position, so that axes missing from the JSON keep it.
        Vector3 v = transform.LocalPosition();
        if (t.contains("position") && ReadVector(t["position"], v)) transform.LocalPosition(v);
        Quaternion q = transform.LocalRotation();
        if (t.contains("rotation") && ReadQuaternion(t["rotation"], q)) transform.LocalRotation(q);
        // Missing angles count as 0, so {"y": 90} means (0, 90, 0). This comes after "rotation"
        // and overrides it when a node has both.
        v = {0, 0, 0};
        if (t.contains("euler") && ReadVector(t["euler"], v)) transform.LocalEulerAngles(v);
        v = transform.LocalScale();
        if (t.contains("scale") && ReadVector(t["scale"], v)) transform.LocalScale(v);
    }

    if (aNode.contains("components")) {
        for (const auto& entry : aNode["components"]) {
            const auto typeName = entry["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            std::shared_ptr<Component> component =
                type ? std::dynamic_pointer_cast<Component>(type->CreateInstance()) : nullptr;
            // Catches unknown types, types that are not components, and Transform, which the
            // object already provides itself.
            if (!component || dynamic_cast<Transform*>(component.get())) {
                EngineLog::Warning("template " + Where(aNode) + ": " + typeName +
                                   " is not a component that can be made");
                // The entry's id is not recorded either, so a reference to it later resolves to an
                // empty value with a warning.
                continue;
            }
            component->Attach(*object);
            component->mEnabled = entry.value("enabled", true);
            object->mComponents.push_back(component);
            if (entry.contains("id")) mById[entry["id"].get<int64_t>()] = component;
            // Keeps a pointer into the caller's JSON, which must stay alive and unchanged until
            // FillFields has run. The component itself is kept alive by its object's list.
            if (entry.contains("fields")) mFilled.emplace_back(&entry, component.get());
        }
    }

    if (aNode.contains("children")) {
        for (const auto& childNode : aNode["children"]) {
            auto child = MakeNode(childNode);
            child->LinkTo(object.get(), nullptr);
        }
    }
    return object;
}

void SceneBuilder::FillFields() {
    for (auto& [entry, component] : mFilled) {
        const TypeInfo& type = component->GetType();
        // nlohmann::json holds object keys sorted, so setters run in alphabetical order and not in
        // the order of the text: "angle" is set before "zoom".
        for (const auto& [name, value] : (*entry)["fields"].items()) {
            const MemberInfo* member = type.FindMember(name);
            // Refuses methods, static members and members without a setter. One bad field costs a
            // warning only; the others are still set.
            if (!member || member->isStatic || !member->set ||
                (member->kind != MemberKind::Field && member->kind != MemberKind::Property)) {
                EngineLog::Warning("template: " + type.FullName() + " has no field '" + name + "' to set");
                continue;
            }
            if (!member->set(static_cast<Object*>(component), Resolve(Variant::FromJson(value))))
                EngineLog::Warning("template: " + type.FullName() + "." + name + " does not take " + value.dump());
        }
    }
    mFilled.clear();
}

// Replaces references at any depth inside lists and maps. With id 3 known, [{"$ref": 3}, 5]
// becomes a list of that object and 5.
Variant SceneBuilder::Resolve(const Variant& aValue) const {
    switch (aValue.GetKind()) {
        case Variant::Kind::Map: {
            const auto& map = aValue.AsMap();
            // Only a map with this single key is a reference; with a second key beside it, it
            // stays an ordinary map.
            if (map.size() == 1 && map.front().first == kRef) {
                auto it = mById.find(map.front().second.AsInt());
                if (it == mById.end()) {
                    EngineLog::Warning("template: no object or component with id " +
                                       map.front().second.ToJson().dump());
                    // The empty value still goes to the member's setter, which may take it or
                    // refuse it.
                    return {};
                }
                return Variant(it->second);
            }
            Variant::Map out;
            for (const auto& [k, v] : map) out.emplace_back(k, Resolve(v));
            return out;
        }
        case Variant::Kind::List: {
            Variant::List out;
            for (const auto& v : aValue.AsList()) out.push_back(Resolve(v));
            return out;
        }
        default:
            return aValue;
    }
}

std::shared_ptr<SceneObject> SceneBuilder::Clone(SceneObject& aSource, Transform* aParent) {
    if (aSource.IsDestroyed() || aSource.mDestroying) return nullptr;
    SceneRuntime::Busy busy;
    SceneBuilder builder;
    auto root = builder.MirrorTree(aSource);
    // Waits until the whole tree is mirrored, so Remap finds the copy of a component that comes
    // later in the tree than the one referring to it.
    for (auto& [source, copy] : builder.mPairs) builder.CopyFields(*source, *copy);
    Scene* scene = aParent ? nullptr : SceneManager::ActiveScene();
    Finish(*root, aParent, scene);
    return root;
}

// Copies the object's own state and makes empty components of the same types; their fields follow
// in CopyFields. Each copy is recorded under its source's address for Remap.
std::shared_ptr<SceneObject> SceneBuilder::MirrorTree(SceneObject& aSource) {
    auto copy = std::make_shared<SceneObject>(aSource.mName);
    SceneRuntime::Get().RemovePending(copy.get());
    copy->mPlaced = true;
    copy->mBuilding = true;
    copy->mActiveSelf = aSource.mActiveSelf;
    copy->mHidden = aSource.mHidden;
    copy->mTag = aSource.mTag;
    copy->mLayer = aSource.mLayer;
    const Transform& from = aSource.GetTransform();
    Transform& to = copy->GetTransform();
    to.LocalPosition(from.LocalPosition());
    to.LocalRotation(from.LocalRotation());
    to.LocalScale(from.LocalScale());
    mCopies[&aSource] = copy;
    // The Transform gets its own entry, since a field may refer to it instead of to the object.
    mCopies[&from] = SharedFrom(&to);

    for (const auto& component : aSource.mComponents) {
        // The Transform was copied above. A component skipped in this loop gets no entry in
        // mCopies, so a copied field that refers to it goes on pointing at the source's component.
        if (component.get() == aSource.mTransform.get() || SceneObject::IsGone(*component)) continue;
        if (!IsRegistered(*component)) {
            EngineLog::Warning("Clone: " + component->ToString() + " is left out: its type is not registered");
            continue;
        }
        auto made = std::dynamic_pointer_cast<Component>(component->GetType().CreateInstance());
        if (!made) {
            EngineLog::Warning("Clone: " + component->ToString() + " is left out: its type cannot be made");
            continue;
        }
        made->Attach(*copy);
        made->mEnabled = component->mEnabled;
        copy->mComponents.push_back(made);
        mCopies[component.get()] = made;
        mPairs.emplace_back(component.get(), made.get());
    }
    for (const auto& child : aSource.mChildren) {
        if (child->mDestroying || child->IsDestroyed()) continue;
        MirrorTree(*child)->LinkTo(copy.get(), nullptr);
    }
    return copy;
}

void SceneBuilder::CopyFields(const Component& aSource, Component& aCopy) const {
    // Fields the class itself declares, down to (not into) Component: the owner, steps and
    // flags of the base are the copy's own.
    for (const TypeInfo* type = &aSource.GetType(); type && !IsEngineBase(*type); type = type->BaseType()) {
        for (const auto& member : type->Members()) {
            // Properties are left out here, although FillFields accepts them from JSON.
            if (member.kind != MemberKind::Field || member.isStatic || member.readOnly || !member.get || !member.set)
                continue;
            Variant value = Remap(member.get(static_cast<const Object*>(&aSource)));
            if (!member.set(static_cast<Object*>(&aCopy), value))
                EngineLog::Warning("Clone: " + type->FullName() + "." + member.name + " could not be copied");
        }
    }
}

// References inside the cloned tree move to the copies, and others stay shared. If a turret has
// one field for its own child barrel and one for a target elsewhere, the clone gets its own barrel
// but the same target.
Variant SceneBuilder::Remap(const Variant& aValue) const {
    switch (aValue.GetKind()) {
        case Variant::Kind::Object: {
            auto it = mCopies.find(aValue.AsObject().get());
            return it == mCopies.end() ? aValue : Variant(it->second);
        }
        case Variant::Kind::List: {
            Variant::List out;
            for (const auto& v : aValue.AsList()) out.push_back(Remap(v));
            return out;
        }
        case Variant::Kind::Map: {
            Variant::Map out;
            for (const auto& [k, v] : aValue.AsMap()) out.emplace_back(k, Remap(v));
            return out;
        }
        default:
            return aValue;
    }
}

// Brings a finished tree to life; its fields must be filled by now, because Created may read them.
void SceneBuilder::Finish(SceneObject& aRoot, Transform* aParent, Scene* aScene) {
    // The objects are listed before any Created runs, so a step that changes the hierarchy does
    // not disturb the walk.
    std::vector<SceneObject*> tree;
    aRoot.VisitTree(true, [&](const SceneObject& o) { tree.push_back(const_cast<SceneObject*>(&o)); });
    // Cleared for the whole tree first, so no Created step meets an object still marked as
    // building.
    for (SceneObject* object : tree) object->mBuilding = false;
    for (SceneObject* object : tree) {
        // A copy of the list, because Created may add or remove components. It also keeps each
        // component alive until the loop ends.
        auto components = object->mComponents;
        for (auto& c : components) c->Created();
    }
    // A parent without a live owner cannot take the root, which then goes to the given scene, or
    // to the active one when none was given.
    if (aParent && aParent->mOwner && !aParent->mOwner->mDestroying && !aParent->mOwner->IsDestroyed()) {
        aParent->mOwner->EnsurePlaced();
        aRoot.LinkTo(aParent->mOwner, nullptr);
    } else {
        aRoot.LinkTo(nullptr, aScene ? aScene : SceneManager::ActiveScene());
    }
    // Comes after linking, since the new parent can affect whether the tree is active.
    aRoot.UpdateActive();
}

}  // namespace Engine
