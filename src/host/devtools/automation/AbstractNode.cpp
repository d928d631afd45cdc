#include "host/devtools/automation/AbstractNode.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/Camera.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Velkor {

AbstractNode::AbstractNode()
    : requiredAttrs{"name", "type", "visible", "pos", "size", "scale", "anchorPoint", "zOrders"} {}

const AbstractNode::Json AbstractNode::defaultAttrs = {{"name", "<Root>"}, {"type", "Root"}, {"visible", true}};

AbstractNode::Json AbstractNode::getAttr(const std::string& aName) {
    const auto found = defaultAttrs.find(aName);
    return found != defaultAttrs.end() ? *found : Json(nullptr);
}

AbstractNode::Json AbstractNode::enumerateAttrs() {
    Json attrs = Json::object();
    for (const auto& name : requiredAttrs) attrs[name] = getAttr(name);
    return attrs;
}

void AbstractNode::enumerateAttrs(ByteBuilder& aOut) {
    aOut.Append("{\"name\":\"<Root>\",\"type\": \"Root\",\"visible\": true}");
}

bool AbstractNode::SetText(Engine::SceneObject*, const std::optional<std::string>&) { return false; }

Engine::Camera* AbstractNode::CameraFor(const Engine::SceneObject& aObject) {
    Engine::Camera* camera = Engine::Camera::Main();
    const int bit = 1 << (aObject.Layer() & 31);
    for (Engine::Camera* other : Engine::Camera::AllCameras())
        if (other != Engine::Camera::Main() && (other->CullingMask() & bit) != 0) camera = other;
    return camera;
}

float AbstractNode::ScreenWidth() { return static_cast<float>(std::max(Engine::GraphicsDevice::Width(), 1)); }
float AbstractNode::ScreenHeight() { return static_cast<float>(std::max(Engine::GraphicsDevice::Height(), 1)); }

std::string AbstractNode::PayloadText(const std::string& aText) {
    std::string out;
    out.reserve(aText.size());
    for (char c : aText)
        if (c != '"') out += c;
    return out;
}

float AbstractNode::LocalDepth(Engine::Camera* aCamera, const Engine::SceneObject* aObject) {
    if (!aCamera || !aObject) return 0;
    return -std::abs(aCamera->WorldToViewportPoint(aObject->GetTransform().Position()).z);
}

}  // namespace Quorvalin::Velkor
