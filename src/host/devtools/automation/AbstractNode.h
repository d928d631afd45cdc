#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Markers.h"
#include "host/devtools/automation/ByteBuilder.h"

namespace Engine {
class Camera;
class SceneObject;
}  // namespace Engine

namespace Quorvalin::Velkor {

/// One node of a tree dump: a scene object, or the root above them. Main thread only.
class QV_NO_SCRIPT AbstractNode {
public:
    using Json = nlohmann::ordered_json;

    AbstractNode();
    virtual ~AbstractNode() = default;

    virtual void Init(Engine::SceneObject* aObject) { (void)aObject; }
    virtual std::unique_ptr<AbstractNode> getParent() { return nullptr; }
    /// The child nodes, made on first call; the node keeps them.
    virtual std::vector<AbstractNode*>* getChildren() { return nullptr; }
    /// The attribute's value; null when the node has none of that name.
    virtual Json getAttr(const std::string& aName);
    /// Every required attribute by name.
    virtual Json enumerateAttrs();
    /// Writes the node's payload, a JSON object.
    virtual void enumerateAttrs(ByteBuilder& aOut);
    virtual bool SetText(Engine::SceneObject* aObject, const std::optional<std::string>& aText);

    std::vector<std::string> requiredAttrs;
    /// What the root answers: "name" "<Root>", "type" "Root", "visible" true.
    static const Json defaultAttrs;

protected:
    /// The camera that draws the object's layer: the main camera, or the last other one that culls it in.
    static Engine::Camera* CameraFor(const Engine::SceneObject& aObject);
    /// Screen size in pixels, at least 1.
    static float ScreenWidth();
    static float ScreenHeight();
    /// A text as payloads carry it: double quotes are dropped. The writer escapes the rest, so a line
    /// feed goes on the wire as backslash and n, and a reader gets the line feed back.
    static std::string PayloadText(const std::string& aText);
    /// The node's distance from its camera, negated: the "local" z order.
    static float LocalDepth(Engine::Camera* aCamera, const Engine::SceneObject* aObject);
};

/// Makes and takes back the nodes of one kind.
class QV_NO_SCRIPT AbstractNodeFactory {
public:
    virtual ~AbstractNodeFactory() = default;
    virtual std::unique_ptr<AbstractNode> CreateNode() = 0;
    /// Takes back a node of its own kind; drops any other.
    virtual void RestoreNode(std::unique_ptr<AbstractNode> aNode) = 0;
};

}  // namespace Quorvalin::Velkor
