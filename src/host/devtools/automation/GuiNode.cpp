/*
 * Describes one scene object through the widget behind it, found by going from the object to its
 * display info, to the display object and to that one's owner. Init stores the results as weak
 * pointers, and each query locks them again, so something destroyed meanwhile counts as absent.
 * Places and sizes are worked out at each call, not kept. getAttr answers single names and feeds
 * the map form, while the ByteBuilder form writes its own set of keys. Children are made once and
 * stay until Recycle.
 */
#include "host/devtools/automation/GuiNode.h"

#include "base/Rect.h"
#include "base/TypeInfo.h"
#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/toolkit/display/DisplayObject.h"
#include "platform/toolkit/display/DisplayObjectInfo.h"
#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/package/PackageItem.h"
#include "platform/toolkit/package/UIPackage.h"
#include "platform/toolkit/widget/GObject.h"

namespace Quorvalin::Velkor {

using Engine::Vector2;

// The map form asks getAttr for each of these names, so a new one needs a branch there or it is
// dropped as null. The ByteBuilder form does not use the list.
const std::vector<std::string> GuiNode::ATTR_KEYS = {
    "name",      "type", "visible",    "pos",     "size", "scale",   "anchorPoint", "zOrders",
    "clickable", "text", "components", "texture", "tag",  "_ilayer", "layer",       "_instanceId"};

namespace {

std::shared_ptr<Toolkit::DisplayObject> DisplayObjectOf(const Engine::SceneObject& aObject) {
    // Objects without the info component have no display object, and therefore no widget.
    auto info = aObject.Get<Toolkit::DisplayObjectInfo>();
    return info ? info->DisplayObject() : nullptr;
}

/// The widget that shows itself through the object's display object, if any.
std::shared_ptr<Toolkit::GObject> WidgetOf(const Engine::SceneObject& aObject) {
    auto display = DisplayObjectOf(aObject);
    return display ? display->Owner() : nullptr;
}

/// Whether the display object lies under a canvas drawn in the world.
bool InWorldSpace(Engine::SceneObject& aObject) {
    for (Engine::SceneObject* at = &aObject; at; at = at->Parent()) {
        if (auto canvas = at->Get<Engine::Canvas>()) {
            // The first canvas met on the way up settles the answer through its root's render
            // mode; canvases further up are not looked at.
            Engine::Canvas* root = canvas->IsRootCanvas() ? canvas.get() : canvas->RootCanvas();
            return root && root->RenderMode() == Engine::RenderMode::WorldSpace;
        }
    }
    return false;
}

std::string LayerName(int aLayer) {
    if (aLayer == 0) return "Default";
    if (aLayer == Toolkit::Stage::kLayer) return "UI";
    // Only two layers have names here; any other is given as its number in text form.
    return std::to_string(aLayer);
}

void AppendPair(ByteBuilder& aOut, const Vector2& aValue) {
    aOut.Append("[");
    aOut.AppendNumber(aValue.x);
    aOut.Append(",");
    aOut.AppendNumber(aValue.y);
    aOut.Append("]");
}

/// Appends ,"key": "text" with the text escaped.
void AppendText(ByteBuilder& aOut, std::string_view aKey, const std::string& aText) {
    // The leading comma means this can only follow a member already written. The key goes out
    // unescaped, so it must be plain text.
    aOut.Append(",\"");
    aOut.Append(aKey);
    aOut.Append("\": \"");
    aOut.AppendEscaped(aText);
    aOut.Append("\"");
}

}  // namespace

void GuiNode::Init(Engine::SceneObject* aObject) {
    mObject.reset();
    mDisplayObject.reset();
    mGObject.reset();
    mCamera = nullptr;
    mComponentNames.clear();
    // With no object the node stays empty: its name is empty and its position and size are zero.
    if (!aObject) return;
    mObject = std::static_pointer_cast<Engine::SceneObject>(aObject->shared_from_this());
    mCamera = CameraFor(*aObject);
    if (auto display = DisplayObjectOf(*aObject)) {
        mDisplayObject = display;
        // The owner can be null for a display object that no widget made; type and visibility then
        // come from the display object alone.
        mGObject = display->Owner();
    }
    for (const auto& component : aObject->GetAllComponents()) mComponentNames.push_back(component->GetType().Name());
}

std::unique_ptr<AbstractNode> GuiNode::getParent() {
    auto object = mObject.lock();
    if (!object || !object->Parent()) return nullptr;
    // The caller owns this node, and its destructor hands any children it made to the pool.
    return std::make_unique<GuiNode>(object->Parent());
}

std::vector<AbstractNode*>* GuiNode::getChildren() {
    if (mChildrenMade) return &mChildren;
    // Set even when the object has gone or has no children, so the list is built at most once
    // until Recycle clears the flag.
    mChildrenMade = true;
    if (auto object = mObject.lock()) GuiNodeFactory::MakeChildren(*object, mChildren);
    return &mChildren;
}

bool GuiNode::ShownOnStage() const {
    if (auto widget = mGObject.lock()) return widget->OnStage() && widget->Visible();
    auto display = mDisplayObject.lock();
    // An object with neither widget nor display object counts as shown, since there is nothing on
    // the stage that could hide it.
    return !display || (display->OnStage() && display->Visible());
}

Vector2 GuiNode::Pos() const {
    const auto fraction = [](const Vector2& aPoint) {
        return Vector2(aPoint.x / ScreenWidth(), aPoint.y / ScreenHeight());
    };
    // The widget's local origin, moved to stage coordinates and divided by the screen size: (960,
    // 270) on a 1920 by 1080 screen gives (0.5, 0.25).
    if (auto widget = mGObject.lock()) return fraction(widget->LocalToGlobal({0, 0}));
    auto object = mObject.lock();
    // The search starts at the parent because the object itself has just proved to have no widget.
    // Without one further up, the position is (0, 0).
    for (Engine::SceneObject* at = object ? object->Parent() : nullptr; at; at = at->Parent())
        if (auto widget = WidgetOf(*at)) return fraction(widget->LocalToGlobal({0, 0}));
    return {0, 0};
}

Vector2 GuiNode::Size() const {
    auto widget = mGObject.lock();
    auto object = mObject.lock();
    if (!widget || !object) return {0, 0};
    // Under a world canvas the size is the distance between two opposite corners after each has
    // been converted by itself, so it follows the size as seen on screen.
    if (InWorldSpace(*object)) {
        const Vector2 a = widget->LocalToGlobal({0, 0});
        const Vector2 b = widget->LocalToGlobal({widget->Width(), widget->Height()});
        return {(b.x - a.x) / ScreenWidth(), (b.y - a.y) / ScreenHeight()};
    }
    const Engine::Rect rect = widget->TransformRect(Engine::Rect(0, 0, widget->Width(), widget->Height()), nullptr);
    // A transformed rectangle of 480 by 270 on a 1920 by 1080 screen gives 0.25 for both.
    return {rect.width / ScreenWidth(), rect.height / ScreenHeight()};
}

Vector2 GuiNode::Anchor() const {
    auto widget = mGObject.lock();
    // A pivot that does not serve as the anchor leaves the widget placed by its origin, which
    // answers (0, 0).
    if (!widget || !widget->PivotAsAnchor()) return {0, 0};
    return widget->Pivot();
}

std::optional<std::string> GuiNode::TextValue() const {
    auto widget = mGObject.lock();
    if (!widget) return std::nullopt;
    std::string text = widget->Text();
    // Empty text counts as none, so the ByteBuilder form leaves the key out; getAttr still answers
    // an empty string for it.
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::string> GuiNode::Resource() const {
    auto widget = mGObject.lock();
    if (!widget) return std::nullopt;
    const std::string url = widget->ResourceURL();
    if (url.empty()) return std::nullopt;
    auto item = Toolkit::UIPackage::GetItemByURL(url);
    auto package = item ? item->Owner() : nullptr;
    // Both the item and its package are needed, as the answer joins their names: item Star in
    // package Main gives Star@Main.
    if (!item || !package) return std::nullopt;
    return item->name + "@" + package->Name();
}

AbstractNode::Json GuiNode::getAttr(const std::string& aName) {
    auto object = mObject.lock();
    auto widget = mGObject.lock();
    const auto pair = [](Vector2 aValue) { return Json::array({aValue.x, aValue.y}); };
    if (aName == "name") return object ? object->Name() : std::string();
    if (aName == "type") {
        // Drops the first letter of the class name, so GButton answers Button. The name must not
        // be empty, because substr(1) throws on an empty string.
        if (widget) return widget->ClassName().substr(1);
        if (auto display = mDisplayObject.lock()) return display->GetType().Name();
        return "SceneObject";
    }
    if (aName == "visible") return ShownOnStage();
    if (aName == "pos") return pair(Pos());
    if (aName == "size") return pair(Size());
    if (aName == "scale") return Json::array({1, 1});
    // Gives the pivot whether or not it serves as the anchor, whereas the ByteBuilder form goes
    // through Anchor.
    if (aName == "anchorPoint") return pair(widget ? widget->Pivot() : Vector2(0, 0));
    if (aName == "zOrders") {
        if (!widget) return Json{{"local", 0}, {"global", 0}};
        return Json{{"global", 0.0}, {"local", LocalDepth(mCamera, object.get())}};
    }
    if (aName == "clickable") return widget && widget->Touchable();
    if (aName == "text") return widget ? Json(widget->Text()) : Json(nullptr);
    if (aName == "components") return mComponentNames;
    if (aName == "texture") {
        // The texture is looked up only for objects with a widget; others answer null, as does an
        // empty texture name.
        auto display = widget ? mDisplayObject.lock() : nullptr;
        const std::string name = display ? display->TextureName() : std::string();
        return name.empty() ? Json(nullptr) : Json(name);
    }
    if (aName == "tag") {
        if (!object || object->Tag() == "Untagged") return nullptr;
        return object->Tag();
    }
    if (aName == "_ilayer") return object ? object->Layer() : 0;
    if (aName == "layer") return LayerName(object ? object->Layer() : 0);
    if (aName == "_instanceId") return object ? object->GetInstanceID() : 0;
    return nullptr;
}

AbstractNode::Json GuiNode::enumerateAttrs() {
    Json attrs = Json::object();
    for (const auto& name : ATTR_KEYS) {
        auto value = getAttr(name);
        // Null answers, such as a missing tag or texture, are left out of the map.
        if (!value.is_null()) attrs[name] = std::move(value);
    }
    return attrs;
}

void GuiNode::enumerateAttrs(ByteBuilder& aOut) {
    auto object = mObject.lock();
    auto widget = mGObject.lock();
    // Stricter than the visible attribute of getAttr: the object must also still exist and be
    // switched on itself.
    const bool visible = ShownOnStage() && object && object->ActiveSelf();
    aOut.Append("{\"name\": \"");
    aOut.AppendEscaped(object ? object->Name() : std::string());
    aOut.Append(visible ? "\",\"visible\": true,\"pos\": " : "\",\"visible\": false,\"pos\": ");
    AppendPair(aOut, Pos());
    aOut.Append(",\"anchorPoint\": ");
    AppendPair(aOut, Anchor());
    aOut.Append(",\"size\": ");
    AppendPair(aOut, Size());
    aOut.Append(",\"layer\": \"");
    aOut.AppendEscaped(LayerName(object ? object->Layer() : 0));
    aOut.Append("\"");
    // Text, resource and icon appear only when there is something to say, so a reader must expect
    // these keys to be missing.
    if (auto text = TextValue()) AppendText(aOut, "text", PayloadText(*text));
    if (auto resource = Resource()) AppendText(aOut, "resource", *resource);
    if (widget) {
        AppendText(aOut, "gObjectName", widget->Name());
        // A listener counts only if the widget can be touched, since otherwise a click would not
        // reach it.
        aOut.Append(widget->Touchable() && !widget->onClick->IsEmpty() ? ",\"hasClickListener\": true"
                                                                       : ",\"hasClickListener\": false");
        if (const std::string icon = widget->Icon(); !icon.empty()) AppendText(aOut, "icon", icon);
    }
    aOut.Append(",\"_instanceId\": ");
    aOut.Append(std::to_string(object ? object->GetInstanceID() : 0));
    aOut.Append("}");
}

bool GuiNode::SetText(Engine::SceneObject* aObject, const std::optional<std::string>& aText) {
    if (!aObject) return false;
    // The widget is looked up from the object passed in, so this works whatever object the node
    // itself holds. Without a text the widget's text is set to empty.
    auto widget = WidgetOf(*aObject);
    if (!widget) return false;
    widget->Text(aText.value_or(""));
    return true;
}

void GuiNode::Recycle() {
    mObject.reset();
    mDisplayObject.reset();
    mGObject.reset();
    mCamera = nullptr;
    mComponentNames.clear();
    // The destructor also ends here, so children are handed back to the pool even when a node is
    // simply destroyed.
    GuiNodeFactory::ReturnChildren(mChildren);
    mChildrenMade = false;
}

}  // namespace Quorvalin::Velkor
