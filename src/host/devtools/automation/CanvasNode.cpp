/*
 * Answers questions about one scene object from two sources: a snapshot that Init takes and the
 * live object behind a weak pointer. Init works out the camera, the component names and the
 * rectangle on screen, from which Pos, Size and part of Anchor are derived, so a moved object
 * shows its new place only after another Init. Name, visibility, text and tag are read when asked.
 * The same answers leave one at a time through getAttr, as a JSON map, or as text written straight
 * into a ByteBuilder. Children are made on the first request and kept until Recycle.
 */
#include "host/devtools/automation/CanvasNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/canvas/Canvas.h"
#include "platform/engine/canvas/CanvasBatchRenderer.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Button.h"
#include "platform/engine/canvas/controls/InputField.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Velkor {

using Engine::Vector2;
using Engine::Vector3;

namespace {

/// The canvas that lays the object out: the nearest above it, or that one's root.
Engine::Canvas* CanvasAbove(Engine::SceneObject& aObject) {
    // The walk starts at the object itself, so an object that carries a canvas is laid out by its
    // own canvas or that one's root. Null means there is no canvas up to the root of the scene.
    for (Engine::SceneObject* at = &aObject; at; at = at->Parent()) {
        if (auto canvas = at->Get<Engine::Canvas>())
            return canvas->IsRootCanvas() ? canvas.get() : canvas->RootCanvas();
    }
    return nullptr;
}

void AppendPair(ByteBuilder& aOut, const Vector2& aValue) {
    // Writes a blank after the opening bracket, as in [ 0.5,0.25]. A coordinate that is not finite
    // comes out as null through AppendNumber.
    aOut.Append("[ ");
    aOut.AppendNumber(aValue.x);
    aOut.Append(",");
    aOut.AppendNumber(aValue.y);
    aOut.Append("]");
}

}  // namespace

Vector2 CanvasNode::GuiPoint(const Vector3& aWorld) const {
    if (!mCamera) return {0, 0};
    const Vector3 screen = mCamera->WorldToScreenPoint(aWorld);
    // Screen points count y up from the bottom while nodes count it down from the top: on a screen
    // 1080 high, y 300 becomes 780.
    return {screen.x, ScreenHeight() - screen.y};
}

void CanvasNode::Init(Engine::SceneObject* aObject) {
    // A pooled node may still hold its last object and children, so these are let go first. A null
    // object then leaves the node detached.
    Recycle();
    if (!aObject) return;
    mObject = std::static_pointer_cast<Engine::SceneObject>(aObject->shared_from_this());
    mCamera = CameraFor(*aObject);
    // This pointer and mRenderer are borrowed: they do not keep the components alive.
    mRect = aObject->Get<Engine::RectTransform>().get();
    // A canvas's batch renderer draws the canvas's children, not the object itself.
    if (auto renderer = aObject->Get<Engine::Renderer>();
        renderer && !std::dynamic_pointer_cast<Engine::CanvasBatchRenderer>(renderer))
        mRenderer = renderer.get();
    for (const auto& component : aObject->GetAllComponents()) mComponentNames.push_back(component->GetType().Name());

    // Recycle leaves these two values alone, so without this a reused node with neither renderer
    // nor rectangle transform would keep the last object's measurements.
    mScreenRect = {};
    mObjectPos = {0, 0};
    if (mRenderer) {
        const auto bounds = mRenderer->Bounds();
        const Vector3 lo = bounds.min(), hi = bounds.max();
        // The limits start inside out, the minimum at the largest float and the maximum at its
        // negative, so the first point replaces both.
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i pick the low or high side of each axis, which covers all
            // eight corners of the box: i = 5 takes hi.x, lo.y and hi.z. All are needed because
            // any of them can be outermost once projected.
            const Vector2 p = GuiPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        mScreenRect = Engine::Rect(x0, y0, x1 - x0, y1 - y0);
        // This is the projected centre of the box, not the centre of the projected rectangle.
        // Under perspective the two can differ, and Anchor reports where the one lies within the
        // other.
        mObjectPos = GuiPoint(bounds.center);
    } else if (mRect) {
        // The corners in screen pixels: as they are under an overlay canvas, else through the
        // canvas's camera.
        Engine::Canvas* canvas = CanvasAbove(*aObject);
        // A canvas that is not an overlay but has no camera of its own falls back to the node's
        // camera. Without any canvas the corners are taken as screen pixels already.
        Engine::Camera* camera = canvas && canvas->RenderMode() != Engine::RenderMode::ScreenSpaceOverlay
                                     ? (canvas->WorldCamera() ? canvas->WorldCamera() : mCamera)
                                     : nullptr;
        float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const Vector3& corner : mRect->GetWorldCorners()) {
            const Vector3 screen = camera ? camera->WorldToScreenPoint(corner) : corner;
            const float gx = screen.x, gy = ScreenHeight() - screen.y;
            x0 = std::min(x0, gx), y0 = std::min(y0, gy), x1 = std::max(x1, gx), y1 = std::max(y1, gy);
        }
        // With no corners the limits are still inside out, and the rectangle stays empty instead
        // of getting a huge negative size.
        if (x1 >= x0) mScreenRect = Engine::Rect(x0, y0, x1 - x0, y1 - y0);
    }
}

std::vector<AbstractNode*>* CanvasNode::getChildren() {
    if (mChildrenMade) return &mChildren;
    // Set before the children are made and whatever the outcome, so an object without children is
    // not searched again on each call. The caller gets a pointer to the node's own list, never
    // null.
    mChildrenMade = true;
    if (auto object = mObject.lock()) CanvasNodeFactory::MakeChildren(*object, mChildren);
    return &mChildren;
}

bool CanvasNode::Visible() const {
    auto object = mObject.lock();
    // The lock comes before any use of mRenderer, which is only a borrowed pointer.
    if (!object || !object->ActiveInHierarchy()) return false;
    const auto has = [&](std::string_view aName) {
        return std::find(mComponentNames.begin(), mComponentNames.end(), aName) != mComponentNames.end();
    };
    // Lights are never reported as visible, and particle systems are left out only when both
    // component names are present.
    if (has("Light") || (has("ParticleSystem") && has("ParticleSystemRenderer"))) return false;
    // Objects without a kept renderer, such as those drawn by a canvas, count as visible as soon
    // as they are active.
    return mRenderer ? mRenderer->IsVisible() : true;
}

Vector2 CanvasNode::Pos() const {
    // A renderer wins over a rectangle transform, in the same order as in Init, because mObjectPos
    // is filled only in the renderer branch.
    if (mRenderer) return {mObjectPos.x / ScreenWidth(), mObjectPos.y / ScreenHeight()};
    // The middle of the rectangle, whatever the pivot: x 480 and width 960 on a screen 1920 wide
    // give 0.5.
    if (mRect)
        return {(mScreenRect.x + mScreenRect.width / 2) / ScreenWidth(),
                (mScreenRect.y + mScreenRect.height / 2) / ScreenHeight()};
    return {0, 0};
}

Vector2 CanvasNode::Anchor() const {
    // Here the rectangle transform comes first, since it has a pivot of its own. The y is turned
    // over to count from the top, so a pivot of (0, 1) answers (0, 0).
    if (mRect) return {mRect->Pivot().x, 1 - mRect->Pivot().y};
    if (mRenderer) {
        // The place of the object's centre within its rectangle: a centre at 150 in a rectangle
        // from 100 that is 200 wide gives 0.25.
        const Vector2 anchor{(mObjectPos.x - mScreenRect.x) / mScreenRect.width,
                             (mObjectPos.y - mScreenRect.y) / mScreenRect.height};
        // An empty rectangle, as when there is no camera, makes the division infinite or not a
        // number; the middle is answered instead.
        if (std::isfinite(anchor.x) && std::isfinite(anchor.y)) return anchor;
    }
    return {0.5f, 0.5f};
}

Vector2 CanvasNode::Size() const { return {mScreenRect.width / ScreenWidth(), mScreenRect.height / ScreenHeight()}; }

std::optional<std::string> CanvasNode::TextValue() const {
    auto object = mObject.lock();
    if (!object) return std::nullopt;
    // An empty text is still a value here; only an object without the component has none.
    if (auto text = object->Get<Engine::Text>()) return text->Value();
    return std::nullopt;
}

AbstractNode::Json CanvasNode::getAttr(const std::string& aName) {
    // The lock may give null when the object has gone, so the branches that read the object have a
    // fallback such as an empty name or 0. Unknown attribute names answer null.
    auto object = mObject.lock();
    if (aName == "name") return object ? object->Name() : std::string();
    if (aName == "visible") return Visible();
    if (aName == "type") {
        static const std::vector<std::pair<std::string, std::string>> kTypeNames = {{"Text", "Text"},
                                                                                    {"Gradient Text", "Gradient.Text"},
                                                                                    {"Image", "Image"},
                                                                                    {"RawImage", "Raw.Image"},
                                                                                    {"Mask", "Mask"},
                                                                                    {"2DRectMask", "2D-Rect.Mask"},
                                                                                    {"RectMask2D", "2D-Rect.Mask"},
                                                                                    {"Button", "Button"},
                                                                                    {"InputField", "InputField"},
                                                                                    {"Toggle", "Toggle"},
                                                                                    {"Toggle Group", "ToggleGroup"},
                                                                                    {"Slider", "Slider"},
                                                                                    {"ScrollBar", "ScrollBar"},
                                                                                    {"DropDown", "DropDown"},
                                                                                    {"ScrollRect", "ScrollRect"},
                                                                                    {"Selectable", "Selectable"},
                                                                                    {"Camera", "Camera"},
                                                                                    {"RectTransform", "Node"}};
        std::string type = "SceneObject";
        // The loop does not stop at a match, so the last component with a known name decides:
        // RectTransform, Image, Button gives Button, and RectTransform alone gives Node.
        for (const auto& name : mComponentNames)
            for (const auto& [from, to] : kTypeNames)
                if (name == from) type = to;
        return type;
    }
    const auto pair = [](Vector2 aValue) { return Json::array({aValue.x, aValue.y}); };
    if (aName == "pos") return pair(Pos());
    if (aName == "size") return pair(Size());
    if (aName == "scale") return Json::array({1, 1});
    if (aName == "anchorPoint") return pair(Anchor());
    if (aName == "zOrders") {
        return Json{{"global", 0.0}, {"local", LocalDepth(mCamera, object.get())}};
    }
    if (aName == "clickable") {
        auto button = object ? object->Get<Engine::Button>() : nullptr;
        return button && button->IsActiveAndEnabled();
    }
    if (aName == "text") {
        auto text = TextValue();
        return text ? Json(*text) : Json(nullptr);
    }
    if (aName == "components") return mComponentNames;
    if (aName == "tag") {
        // Untagged is treated as having no tag and answers null.
        if (!object || object->Tag() == "Untagged") return nullptr;
        return object->Tag();
    }
    if (aName == "_ilayer") return object ? object->Layer() : 0;
    if (aName == "_instanceId") return object ? object->GetInstanceID() : 0;
    return nullptr;
}

AbstractNode::Json CanvasNode::enumerateAttrs() {
    Json attrs = Json::object();
    for (const char* name : {"name", "visible", "pos", "anchorPoint", "text", "_instanceId"}) {
        auto value = getAttr(name);
        // Null values are left out, so an object without a text component has no text key in this
        // form.
        if (!value.is_null()) attrs[name] = std::move(value);
    }
    return attrs;
}

void CanvasNode::enumerateAttrs(ByteBuilder& aOut) {
    auto object = mObject.lock();
    // The JSON is put together by hand in a fixed key order, with no Json objects in between. Each
    // piece carries the punctuation around it; the one for visible also closes the quote of the
    // name.
    aOut.Append("{\"name\": \"");
    aOut.AppendEscaped(object ? object->Name() : std::string());
    aOut.Append(Visible() ? "\",\"visible\": true,\"pos\": " : "\",\"visible\": false,\"pos\": ");
    AppendPair(aOut, Pos());
    aOut.Append(",\"anchorPoint\": ");
    AppendPair(aOut, Anchor());
    if (auto text = TextValue()) {
        aOut.Append(",\"text\": \"");
        aOut.AppendEscaped(PayloadText(*text));
        aOut.Append("\"");
    } else {
        // Unlike the map form, this one keeps the text key and writes null.
        aOut.Append(",\"text\": null");
    }
    aOut.Append(",\"_instanceId\": ");
    aOut.Append(std::to_string(object ? object->GetInstanceID() : 0));
    aOut.Append("}");
}

bool CanvasNode::SetText(Engine::SceneObject* aObject, const std::optional<std::string>& aText) {
    if (!aObject) return false;
    auto input = aObject->Get<Engine::InputField>();
    // No text given means the field is emptied. The target is the object passed in, not the one
    // this node was set up for.
    const std::string text = aText.value_or("");
    // Only input fields can be written; an object with just a text component is refused with a
    // warning.
    if (!input) {
        Engine::EngineLog::Warning("not found InputField in gameObject:" + aObject->Name() + ", value:" + text);
        return false;
    }
    input->Value(text);
    Engine::EngineLog::Info("setText gameObject:" + aObject->Name() + ", value:" + text);
    return true;
}

void CanvasNode::Recycle() {
    mObject.reset();
    mRenderer = nullptr;
    mRect = nullptr;
    mCamera = nullptr;
    mComponentNames.clear();
    // The destructor and Init come through here too, so the children go back to the pool whichever
    // way the node ends its use. Clearing the flag lets the next object build its own list.
    CanvasNodeFactory::ReturnChildren(mChildren);
    mChildrenMade = false;
}

}  // namespace Quorvalin::Velkor
