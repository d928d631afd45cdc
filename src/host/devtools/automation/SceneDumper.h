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
class QV_NO_SCRIPT AbstractDumper {
public:
    virtual ~AbstractDumper() = default;
    /// The root for the filter; none here.
    virtual std::unique_ptr<AbstractNode> getRoot(const std::optional<std::string>& aFilter);
    virtual void RestoreRootNode(std::unique_ptr<AbstractNode> aNode);
    /// Takes the root, writes the tree (a negative depth has no limit) and gives the root back.
    void dumpHierarchy(bool aOnlyVisibleNode, const std::optional<std::string>& aFilter, int aDepth, ByteBuilder& aOut);
    /// {"name":N,"payload":P,"children":[...]} with no "children" when none is written.
    void dumpHierarchyImpl(AbstractNode* aNode, bool aOnlyVisibleNode, int aDepth, ByteBuilder& aOut);
};

/// The dumper of the loaded scenes: its roots come from the root pool.
class QV_NO_SCRIPT SceneDumper : public AbstractDumper {
public:
    std::unique_ptr<AbstractNode> getRoot(const std::optional<std::string>& aFilter) override;
    void RestoreRootNode(std::unique_ptr<AbstractNode> aNode) override;
};

}  // namespace Quorvalin::Velkor
