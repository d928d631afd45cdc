#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Vector2.h"
#include "host/devtools/automation/AbstractNode.h"
#include "host/devtools/automation/PooledNodeFactory.h"

namespace Engine {
class Camera;
}

namespace Toolkit {
class DisplayObject;
class GObject;
}  // namespace Toolkit

namespace Quorvalin::Velkor {

/// A node for a scene object of the UI toolkit: the widget that shows itself through the object's
/// display object gives its place, size, text, package resource and click listener. Objects that
/// no widget owns answer their name and visibility, and the place of the nearest widget above
/// them. Positions and sizes are fractions of the screen, y down from the top. Main thread only.
class QV_NO_SCRIPT GuiNode : public AbstractNode {
public:
    /// Every attribute that the map form of enumerateAttrs may hold.
    static const std::vector<std::string> ATTR_KEYS;

    GuiNode() = default;
    explicit GuiNode(Engine::SceneObject* aObject) { Init(aObject); }
    ~GuiNode() override { Recycle(); }

    void Init(Engine::SceneObject* aObject) override;
    /// A new node (not from the pool) for the parent object; none at a root.
    std::unique_ptr<AbstractNode> getParent() override;
    std::vector<AbstractNode*>* getChildren() override;
    Json getAttr(const std::string& aName) override;
    Json enumerateAttrs() override;
    void enumerateAttrs(ByteBuilder& aOut) override;
    /// Sets the text of the widget that owns the object's display object; false without one.
    bool SetText(Engine::SceneObject* aObject, const std::optional<std::string>& aText) override;
    /// Drops the object and gives the children back to the pool.
    void Recycle();

private:
    /// Whether the widget is on stage and visible; without a widget, its display object.
    bool ShownOnStage() const;
    Engine::Vector2 Pos() const;
    Engine::Vector2 Size() const;
    Engine::Vector2 Anchor() const;
    std::optional<std::string> TextValue() const;
    std::optional<std::string> Resource() const;

    std::weak_ptr<Engine::SceneObject> mObject;
    std::weak_ptr<Toolkit::DisplayObject> mDisplayObject;
    std::weak_ptr<Toolkit::GObject> mGObject;
    Engine::Camera* mCamera = nullptr;
    std::vector<std::string> mComponentNames;
    std::vector<AbstractNode*> mChildren;  // owned; back to the pool on Recycle
    bool mChildrenMade = false;
};

class QV_NO_SCRIPT GuiNodeFactory : public PooledNodeFactory<GuiNode> {};

}  // namespace Quorvalin::Velkor
