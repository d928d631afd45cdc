#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "host/devtools/automation/AbstractNode.h"
#include "host/devtools/automation/ObjectPool.h"

namespace Quorvalin::Velkor {

/// The node above the dumped objects: every active root object, the object at a path (a filter
/// with "/"), or every active object of a name.
class QV_NO_SCRIPT RootNode : public AbstractNode {
public:
    static ObjectPool<RootNode> sRootNodePool;
    /// The factory that makes the root's children and takes them back.
    static std::function<AbstractNodeFactory*()> sFactory;

    ~RootNode() override { Recycle(); }
    void Init(const std::optional<std::string>& aFilter);
    std::vector<AbstractNode*>* getChildren() override { return &children; }
    /// Hands every child back to the factory.
    void Recycle();

private:
    std::vector<AbstractNode*> children;  // owned; given back through the factory
};

/// Writes the JSON tree of nodes into the reply buffer.
class QV_NO_SCRIPT SceneDumper {
public:
    /// A root from the pool, made for the filter.
    std::unique_ptr<RootNode> getRoot(const std::optional<std::string>& aFilter);
    void RestoreRootNode(std::unique_ptr<RootNode> aNode);
    /// Takes the root, writes the tree (a negative depth has no limit) and gives the root back.
    void dumpHierarchy(bool aOnlyVisibleNode, const std::optional<std::string>& aFilter, int aDepth, ByteBuilder& aOut);
    /// {"name":N,"payload":P,"children":[...]} with no "children" when none is written.
    void dumpHierarchyImpl(AbstractNode* aNode, bool aOnlyVisibleNode, int aDepth, ByteBuilder& aOut);
};

}  // namespace Quorvalin::Velkor
