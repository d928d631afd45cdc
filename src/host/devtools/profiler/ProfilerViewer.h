#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Delegate.h"
#include "host/devtools/profiler/IProfilerInspector.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Tools {

/// The block of profiler figures under the console's entry button: memory, thread times, render
/// counts and script times, one line each, and an optional line that the game supplies. It is an
/// inspector of the proxy while it is on. Main thread only.
class ProfilerViewer : public IProfilerInspector {
public:
    /// A source of one extra line.
    using FuncCustomProfilerData = Engine::Delegate<std::string()>;

    /// Positions of the viewer's counters in its request list.
    enum class EProfilerRecorder : int32_t {
        kSystemUsedMemory,
        kTotalUsedMemor,
        kTotalReservedMemory,
        kGCUsedMemory,
        kGCReservedMemory,
        kGfxUsedMemory,
        kGfxReservedMemory,
        kGCAllocatedInFrame,
        kSetPassCallsCount,
        kDrawCallsCount,
        kTotalBatchesCount,
        kTrianglesCount,
        kVerticesCount,
        kGfxWaitForCommand,
        kGfxWaitForPresentOnGfxThread,
        kMainThread,
        kRenderThread,
        kScriptUpdate,
        kScriptFixedUpdate,
        kScriptLateUpdate,
    };

    static constexpr double coefMB = 9.5367431640625e-07;  // 1 / 1048576
    static constexpr double coefKB = 0.0009765625;         // 1 / 1024
    static constexpr float coefNs2Ms = 1e-06f;

    ProfilerViewer();

    /// The 20 counters of the view, in the order of EProfilerRecorder.
    QV_NO_SCRIPT static const std::vector<ProfilerRecorderEntity>& Counters();

    /// Binds the viewer to the "stat" object: child 0 is its background, child 1 its text.
    void Init(Engine::Transform& statTrans);
    /// On: "stat" shown and the viewer registered with the proxy; off: hidden and unregistered.
    QV_PROPERTY bool Enable() const { return mEnable; }
    QV_PROPERTY void Enable(bool aValue);
    /// Rewrites the figures while on; the console calls it once a frame.
    void Update();

    /// Optional source of one more line; none at first.
    FuncCustomProfilerData CustomProfilerData;

    /// "{n}MB", n = floor(size / 1048576).
    static std::string MemorySizeInMB(int64_t size);
    /// "{n}KB", n = floor(size / 1024).
    static std::string MemorySizeInKB(int64_t size);
    /// Milliseconds with three decimals and group separators, then "ms": 1,234.500ms.
    static std::string Ns2MsStr(int64_t ns);
    /// The last frame's value of counter `e`.
    int64_t GetProfilerRecroderValue(EProfilerRecorder e) const;

    std::vector<std::string> NeedProfilingSamplerArr() override { return mNeedProfilingSamplerArr; }
    void UpdateProfilingSamplerIndex(const std::vector<int>& indexArr) override { mSamplerIndexArr = indexArr; }
    std::vector<ProfilerRecorderEntity> NeedProfilerRecorderArr() override { return mNeedProfilerRecorderArr; }
    void UpdateProfilerRecorderIndex(const std::vector<int>& indexArr) override {
        mProfilerRecorderIndexArr = indexArr;
    }

    /// The text shown, as the last Update left it.
    QV_PROPERTY std::string Text() const;

private:
    /// Shrinks the block, never beyond its own size, so that it ends inside the screen's right edge.
    void FitToScreen();

    std::weak_ptr<Engine::SceneObject> mStatRoot;
    std::weak_ptr<Engine::Text> mText;
    std::weak_ptr<Engine::RectTransform> mBg;
    float mWidth = 0;
    float mHeight = 0;
    std::vector<ProfilerRecorderEntity> mNeedProfilerRecorderArr;
    std::vector<std::string> mNeedProfilingSamplerArr;
    std::vector<int> mProfilerRecorderIndexArr;
    std::vector<int> mSamplerIndexArr;
    bool mEnable = false;
};

}  // namespace Quorvalin::Tools
