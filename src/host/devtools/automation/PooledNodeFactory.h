#pragma once

#include <memory>
#include <vector>

#include "base/Markers.h"
#include "host/devtools/automation/AbstractNode.h"
#include "host/devtools/automation/ObjectPool.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Velkor {

/// The factory of one node kind: nodes come from its pool and go back to it, recycled, and a
/// node's children are nodes of the same kind. `Node` has a parameterless constructor, `Init` and
/// `Recycle`. Main thread only.
template <class Node>
class QV_NO_SCRIPT PooledNodeFactory : public AbstractNodeFactory {
public:
    static inline ObjectPool<Node> sNodePool{[](Node& aNode) { aNode.Recycle(); }};

    std::unique_ptr<AbstractNode> CreateNode() override { return sNodePool.New(); }
    void RestoreNode(std::unique_ptr<AbstractNode> aNode) override {
        if (dynamic_cast<Node*>(aNode.get()))
            sNodePool.Restore(std::unique_ptr<Node>(static_cast<Node*>(aNode.release())));
    }

    /// A pooled node for every child of the object, in sibling order, inactive ones included.
    static void MakeChildren(const Engine::SceneObject& aObject, std::vector<AbstractNode*>& aChildren) {
        const auto& transform = aObject.GetTransform();
        for (int i = 0; i < transform.ChildCount(); ++i) {
            auto node = sNodePool.New();
            node->Init(transform.GetChild(i)->Owner().get());
            aChildren.push_back(node.release());
        }
    }
    /// Gives the children back to the pool and empties the list.
    static void ReturnChildren(std::vector<AbstractNode*>& aChildren) {
        for (AbstractNode* child : aChildren) sNodePool.Restore(std::unique_ptr<Node>(static_cast<Node*>(child)));
        aChildren.clear();
    }
};

}  // namespace Quorvalin::Velkor
