#include "host/devtools/automation/AbstractNode.h"

namespace Quorvalin::Velkor {

AbstractNode::AbstractNode()
    : requiredAttrs{"name", "type", "visible", "pos", "size", "scale", "anchorPoint", "zOrders"} {}

AbstractNode::Json AbstractNode::getAttr(const std::string& aName) {
    if (aName == "name") return "<Root>";
    if (aName == "type") return "Root";
    if (aName == "visible") return true;
    return nullptr;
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
