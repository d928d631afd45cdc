/*
 * Shows live profiler figures as a block of text over a background. Enable registers the viewer
 * with the proxy or removes it; while it is on, each Update reads the counters by the indices it
 * was given, rewrites the text, sizes the background to it and then scales the block to the
 * screen. Counters ties the enum positions to the requested counters, so the two must change
 * together. Scene objects are held by weak pointers, so the viewer does not keep them alive.
 */
#include "host/devtools/profiler/ProfilerViewer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/devtools/profiler/ProfilerProxy.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/render/GraphicsDevice.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Tools {

using Engine::ProfilerCategory;

// The position in this list is the numeric value of the matching EProfilerRecorder entry: "GC
// Allocated In Frame" is the eighth item and kGCAllocatedInFrame is 7. An entry inserted in only
// one of the two would put every later figure under the wrong label.
const std::vector<ProfilerRecorderEntity>& ProfilerViewer::Counters() {
    static const std::vector<ProfilerRecorderEntity> counters = {
        {ProfilerCategory::Memory, "System Used Memory"},
        {ProfilerCategory::Memory, "Total Used Memory"},
        {ProfilerCategory::Memory, "Total Reserved Memory"},
        {ProfilerCategory::Memory, "GC Used Memory"},
        {ProfilerCategory::Memory, "GC Reserved Memory"},
        {ProfilerCategory::Memory, "Gfx Used Memory"},
        {ProfilerCategory::Memory, "Gfx Reserved Memory"},
        {ProfilerCategory::Memory, "GC Allocated In Frame"},
        {ProfilerCategory::Render, "SetPass Calls Count"},
        {ProfilerCategory::Render, "Draw Calls Count"},
        {ProfilerCategory::Render, "Batches Count"},
        {ProfilerCategory::Render, "Triangles Count"},
        {ProfilerCategory::Render, "Vertices Count"},
        {ProfilerCategory::Render, "Gfx.WaitForCommands"},
        {ProfilerCategory::Render, "Gfx.WaitForPresentOnGfxThread"},
        {ProfilerCategory::Render, "Main Thread"},
        {ProfilerCategory::Render, "Render Thread"},
        {ProfilerCategory::Scripts, "Update.ScriptRunBehaviourUpdate"},
        {ProfilerCategory::Scripts, "FixedBehaviourUpdate"},
        {ProfilerCategory::Scripts, "PreLateUpdate.ScriptRunBehaviourLateUpdate"},
    };
    return counters;
}

ProfilerViewer::ProfilerViewer() : mNeedProfilerRecorderArr(Counters()) {}

// A missing child leaves its pointer empty. Without the text Update does nothing; without the
// background the text is still written, but nothing is sized or scaled.
void ProfilerViewer::Init(Engine::Transform& statTrans) {
    mStatRoot = statTrans.Owner();
    if (auto* bg = statTrans.GetChild(0)) mBg = bg->Owner()->Get<Engine::RectTransform>();
    if (auto* text = statTrans.GetChild(1)) mText = text->Owner()->Get<Engine::Text>();
}

void ProfilerViewer::Enable(bool aValue) {
    // Repeated calls with the same value stop here, so each registration is matched by one
    // removal. The viewer starts off, so a first Enable(false) does not touch the object's
    // visibility.
    if (aValue == mEnable) return;
    mEnable = aValue;
    if (auto root = mStatRoot.lock()) root->SetActive(aValue);
    auto self = std::static_pointer_cast<IProfilerInspector>(shared_from_this());
    if (aValue)
        ProfilerProxy::Instance()->AddInspector(self, false);
    else
        ProfilerProxy::Instance()->RemoveInspector(self);
}

// Rounds down: 1572864 bytes are 1.5 units and give "1MB". Floor also takes negative input
// downwards, so -1 gives "-1MB".
std::string ProfilerViewer::MemorySizeInMB(int64_t size) {
    return fmt::format("{}MB", static_cast<int>(std::floor(static_cast<float>(size) * static_cast<float>(coefMB))));
}

std::string ProfilerViewer::MemorySizeInKB(int64_t size) {
    return fmt::format("{}KB", static_cast<int>(std::floor(static_cast<float>(size) * static_cast<float>(coefKB))));
}

std::string ProfilerViewer::Ns2MsStr(int64_t ns) {
    const float ms = static_cast<float>(ns) * coefNs2Ms;
    // The sign is left out here so that the grouping loop meets digits only; it is put back in the
    // result.
    std::string digits = fmt::format("{:.3f}", std::fabs(ms));
    // Group separators in the whole part.
    const size_t point = digits.find('.');
    // Works from the decimal point to the left, so an insertion does not move the places still to
    // come. For 1234500000 ns the digits are "1234.500" with the point at 4; one comma goes in at
    // 1, giving "1,234.500". Stopping at 3 avoids a leading comma and keeps the unsigned index
    // from wrapping.
    for (size_t i = point; i > 3; i -= 3) digits.insert(i - 3, ",");
    return (ms < 0 ? "-" : "") + digits + "ms";
}

int64_t ProfilerViewer::GetProfilerRecroderValue(EProfilerRecorder e) const {
    const auto i = static_cast<size_t>(e);
    // Until indices have been delivered the list is empty and every counter reads 0.
    if (i >= mProfilerRecorderIndexArr.size()) return 0;
    return ProfilerProxy::Instance()->GetProfilerRecorderValue(mProfilerRecorderIndexArr[i]);
}

void ProfilerViewer::Update() {
    if (!mEnable) return;
    auto text = mText.lock();
    if (!text) return;
    using E = EProfilerRecorder;
    auto v = [this](E e) { return GetProfilerRecroderValue(e); };
    std::string value = " Memory System:" + MemorySizeInMB(v(E::kSystemUsedMemory)) +
                        " Total:" + MemorySizeInMB(v(E::kTotalUsedMemor)) + "/" +
                        MemorySizeInMB(v(E::kTotalReservedMemory)) + " GC:" + MemorySizeInMB(v(E::kGCUsedMemory)) +
                        "/" + MemorySizeInMB(v(E::kGCReservedMemory)) + " Gfx:" + MemorySizeInMB(v(E::kGfxUsedMemory)) +
                        "/" + MemorySizeInMB(v(E::kGfxReservedMemory)) +
                        " AlloInFrame:" + MemorySizeInKB(v(E::kGCAllocatedInFrame));
    value += "\n CpuGpu mainThread:" + Ns2MsStr(v(E::kMainThread)) + " renderThread:" + Ns2MsStr(v(E::kRenderThread)) +
             " WaitForCommand:" + Ns2MsStr(v(E::kGfxWaitForCommand)) +
             " WaitForPresent:" + Ns2MsStr(v(E::kGfxWaitForPresentOnGfxThread));
    // Triangle and vertex counts use integer division, so 12999 shows as 12k.
    value += fmt::format("\n Render Pass:{} DC:{} Batches:{} Tris:{}k Verts:{}k", v(E::kSetPassCallsCount),
                         v(E::kDrawCallsCount), v(E::kTotalBatchesCount), v(E::kTrianglesCount) / 1000,
                         v(E::kVerticesCount) / 1000);
    value += "\n Script Update:" + Ns2MsStr(v(E::kScriptUpdate)) + " Fixed:" + Ns2MsStr(v(E::kScriptFixedUpdate)) +
             " Late:" + Ns2MsStr(v(E::kScriptLateUpdate));
    // The delegate is copied first, so the one tested is the one called, even if the call replaces
    // CustomProfilerData.
    if (const FuncCustomProfilerData custom = CustomProfilerData) value += "\n" + custom();
    text->Value(value);

    // Measured after the new text is set. The maximum is kept, so the background grows with the
    // longest text so far and does not change width with every digit.
    mWidth = std::max(mWidth, text->PreferredWidth());
    mHeight = std::max(mHeight, text->PreferredHeight());
    if (auto bg = mBg.lock()) {
        bg->OffsetMin(Engine::Vector2(0, -mHeight));
        bg->OffsetMax(Engine::Vector2(mWidth, 0));
    }
    // Has to follow the resizing, because it measures the background's corners.
    FitToScreen();
}

// The lines are long: on a narrow screen, a phone held upright, they would run off its edge.
void ProfilerViewer::FitToScreen() {
    auto root = mStatRoot.lock();
    auto bg = mBg.lock();
    if (!root || !bg || mWidth <= 0) return;
    Engine::Transform& stat = root->GetTransform();
    // A zero or negative scale is taken as 1, as the width is divided by it below.
    const float scale = stat.LocalScale().x > 0 ? stat.LocalScale().x : 1;
    const auto corners = bg->GetWorldCorners();
    const float left = corners[0].x;
    // Dividing by the current scale gives the unscaled width, so the result does not depend on the
    // previous frame's shrinking. With 404 pixels of screen, left 0 and an own width of 800, room
    // is 400 and the scale 0.5; the next frame measures 400 / 0.5 = 800 and arrives at 0.5 again.
    const float width = (corners[2].x - left) / scale;  // on screen at the block's own size
    constexpr float kMargin = 4;                        // pixels kept clear of the edge
    const float room = static_cast<float>(Engine::GraphicsDevice::Width()) - left - kMargin;
    if (width <= 0 || room <= 0) return;
    // The cap of 1 lets the block return to its own size on a wider screen but not grow past it.
    const float fit = std::min(1.0f, room / width);
    if (fit != scale) stat.LocalScale(Engine::Vector3(fit, fit, 1));
}

std::string ProfilerViewer::Text() const {
    auto text = mText.lock();
    return text ? text->Value() : std::string();
}

}  // namespace Quorvalin::Tools
