#include "host/devtools/automation/SceneDumper.h"

#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"

namespace Quorvalin::Velkor {

ObjectPool<RootNode> RootNode::sRootNodePool([](RootNode& aNode) { aNode.Recycle(); });
std::function<AbstractNodeFactory*()> RootNode::sFactory;

void RootNode::Init(const std::optional<std::string>& aFilter) {
    Recycle();
    AbstractNodeFactory* factory = sFactory ? sFactory() : nullptr;
    if (!factory) return;
    auto add = [&](Engine::SceneObject& aObject) {
        auto node = factory->CreateNode();
        node->Init(&aObject);
        children.push_back(node.release());
    };
    if (!aFilter) {
        for (const auto& object : Engine::SceneManager::AllSceneObjects())
            if (!object->Parent() && object->ActiveInHierarchy()) add(*object);
    } else if (aFilter->find('/') != std::string::npos) {
        if (auto object = Engine::SceneObject::Find(*aFilter); object && object->ActiveInHierarchy()) add(*object);
    } else {
        for (const auto& object : Engine::SceneManager::AllSceneObjects())
            if (object->ActiveInHierarchy() && object->Name() == *aFilter) add(*object);
    }
}

void RootNode::Recycle() {
    AbstractNodeFactory* factory = sFactory ? sFactory() : nullptr;
    for (AbstractNode* child : children) {
        std::unique_ptr<AbstractNode> owned(child);
        if (factory) factory->RestoreNode(std::move(owned));
    }
    children.clear();
}

std::unique_ptr<AbstractNode> AbstractDumper::getRoot(const std::optional<std::string>&) { return nullptr; }

void AbstractDumper::RestoreRootNode(std::unique_ptr<AbstractNode>) {}

std::unique_ptr<AbstractNode> SceneDumper::getRoot(const std::optional<std::string>& aFilter) {
    auto root = RootNode::sRootNodePool.New();
    root->Init(aFilter);
    return root;
}

void SceneDumper::RestoreRootNode(std::unique_ptr<AbstractNode> aNode) {
    if (dynamic_cast<RootNode*>(aNode.get()))
        RootNode::sRootNodePool.Restore(std::unique_ptr<RootNode>(static_cast<RootNode*>(aNode.release())));
}

void AbstractDumper::dumpHierarchy(bool aOnlyVisibleNode, const std::optional<std::string>& aFilter, int aDepth,
                                   ByteBuilder& aOut) {
    auto root = getRoot(aFilter);
    dumpHierarchyImpl(root.get(), aOnlyVisibleNode, aDepth, aOut);
    RestoreRootNode(std::move(root));
}

void AbstractDumper::dumpHierarchyImpl(AbstractNode* aNode, bool aOnlyVisibleNode, int aDepth, ByteBuilder& aOut) {
    if (!aNode) return;
    const auto name = aNode->getAttr("name");
    aOut.Append("{\"name\":\"");
    aOut.AppendEscaped(name.is_string() ? name.get_ref<const std::string&>() : std::string());
    aOut.Append("\",\"payload\":");
    aNode->enumerateAttrs(aOut);
    auto* children = aNode->getChildren();
    if (aDepth != 0 && children && !children->empty()) {
        const int l0 = aOut.Length();
        aOut.Append(",\"children\":[");
        const int l1 = aOut.Length();
        for (AbstractNode* child : *children) {
            if (aOnlyVisibleNode) {
                const auto visible = child->getAttr("visible");
                if (visible.is_boolean() && !visible.get<bool>()) continue;
            }
            dumpHierarchyImpl(child, aOnlyVisibleNode, aDepth - 1, aOut);
            aOut.Append(",");
        }
        if (aOut.Length() > l1) {
            aOut.Remove(1);
            aOut.Append("]");
        } else {
            aOut.Remove(aOut.Length() - l0);
        }
    }
    aOut.Append("}");
}

}  // namespace Quorvalin::Velkor
