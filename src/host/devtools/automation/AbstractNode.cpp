#include "host/devtools/automation/AbstractNode.h"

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

}  // namespace Quorvalin::Velkor
