#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/Markers.h"
#include "base/Rect.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "host/devtools/automation/AbstractNode.h"
#include "host/devtools/automation/PooledNodeFactory.h"

namespace Engine {
class Camera;
class RectTransform;
class Renderer;
}  // namespace Engine

namespace Quorvalin::Velkor {

/// A node for a scene object of the canvas UI or one drawn by a renderer: its screen position,
/// anchor, visibility and text. Positions are fractions of the screen, y down from the top.
class QV_NO_SCRIPT CanvasNode : public AbstractNode {
public:
    void Init(Engine::SceneObject* aObject) override;
    std::vector<AbstractNode*>* getChildren() override;
    Json getAttr(const std::string& aName) override;
    Json enumerateAttrs() override;
    void enumerateAttrs(ByteBuilder& aOut) override;
    bool SetText(Engine::SceneObject* aObject, const std::optional<std::string>& aText) override;
    /// Drops the object and gives the children back to the pool.
    void Recycle();
    ~CanvasNode() override { Recycle(); }

private:
    Engine::Vector2 GuiPoint(const Engine::Vector3& aWorld) const;
    bool Visible() const;
    Engine::Vector2 Pos() const;
    Engine::Vector2 Anchor() const;
    Engine::Vector2 Size() const;
    std::optional<std::string> TextValue() const;

    std::weak_ptr<Engine::SceneObject> mObject;
    Engine::Renderer* mRenderer = nullptr;
    Engine::RectTransform* mRect = nullptr;
    Engine::Camera* mCamera = nullptr;
    Engine::Rect mScreenRect;
    Engine::Vector2 mObjectPos;
    std::vector<std::string> mComponentNames;
    std::vector<AbstractNode*> mChildren;  // owned; back to the pool on Recycle
    bool mChildrenMade = false;
};

class QV_NO_SCRIPT CanvasNodeFactory : public PooledNodeFactory<CanvasNode> {};

}  // namespace Quorvalin::Velkor
