/*
 * Runs an on-screen developer panel made from a template: a draggable frame-rate entry that opens
 * it, log rows with a detail view, time-scale and opacity sliders, shortcut buttons and profiler
 * tools. OnCreated wires the template's children and leaves parts that it does not find null. Log
 * lines arrive on whichever thread logs them and wait in a locked queue, from which OnFrame hands
 * them to ShowLog. Adding or removing shortcuts only sets mShortcutsMoved; a frame with the panel
 * open then places the buttons.
 */
#include "host/devtools/console/UtilsConsole.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "host/devtools/console/Draggable.h"
#include "host/devtools/profiler/ProfilerRecordToFile.h"
#include "host/devtools/profiler/ProfilerViewer.h"
#include "platform/engine/canvas/CanvasGroup.h"
#include "platform/engine/canvas/Graphic.h"
#include "platform/engine/canvas/RectTransform.h"
#include "platform/engine/canvas/Text.h"
#include "platform/engine/canvas/controls/Button.h"
#include "platform/engine/canvas/controls/InputField.h"
#include "platform/engine/canvas/controls/ScrollRect.h"
#include "platform/engine/canvas/controls/Slider.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/template/ObjectTemplate.h"
#include "platform/engine/time/Time.h"

namespace Quorvalin::Tools {

// The stock console templates, built in from the resources.
extern const std::string_view kStockConsoleTemplate;
extern const std::string_view kStockConsoleTemplateVertical;

using Engine::Button;
using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;

// Set by OnCreated and left in place by OnDestroyed, so it can name a destroyed console until the
// next Init; Live() filters that out.
std::shared_ptr<UtilsConsole> UtilsConsole::Instance;

namespace {

// One flag for all consoles, atomic because LogReceived reads it on the thread that logs.
std::atomic<bool> gLogEnabled{false};

template <class T>
std::shared_ptr<T> ChildComponent(const Transform* aParent, const std::string& aPath) {
    if (!aParent) return nullptr;
    const Transform* child = aParent->Find(aPath);
    return child ? child->Owner()->Get<T>() : nullptr;
}

const Transform* ContentArea(const std::shared_ptr<Engine::ScrollRect>& aScroll) {
    if (!aScroll) return nullptr;
    auto content = aScroll->Content();
    return content ? &content->Owner()->GetTransform() : nullptr;
}

ConsoleLogType FromEngine(Engine::LogType aType) {
    switch (aType) {
        case Engine::LogType::Error:
            return ConsoleLogType::Error;
        case Engine::LogType::Warning:
            return ConsoleLogType::Warning;
        case Engine::LogType::Info:
            break;
    }
    return ConsoleLogType::Log;
}

bool Pauses(ConsoleLogType aType) {
    return aType == ConsoleLogType::Error || aType == ConsoleLogType::Assert || aType == ConsoleLogType::Exception;
}

std::shared_ptr<UtilsConsole> Live() {
    auto console = UtilsConsole::Instance;
    return console && !console->IsDestroyed() ? console : nullptr;
}

void RemoveClickListeners(Button& aButton) { aButton.OnClick.Clear(); }

std::shared_ptr<Engine::Text> LabelOf(Button& aButton) {
    return ChildComponent<Engine::Text>(&aButton.Owner()->GetTransform(), "text");
}

}  // namespace

// ---- Creation ----

void UtilsConsole::Init(const ActionVoid& OnError, bool aVertical) {
    // The template is parsed before the old console is touched, so an empty or unreadable one
    // leaves the running console as it was.
    const std::string_view text = aVertical ? kStockConsoleTemplateVertical : kStockConsoleTemplate;
    auto consoleTemplate = text.empty() ? nullptr : Engine::ObjectTemplate::Parse(std::string(text));
    if (!consoleTemplate) return;
    if (Instance) {
        // The old object goes before the new one is made; if Instantiate then fails, Instance
        // stays null and there is no console.
        if (auto old = Instance->Owner(); old && !old->IsDestroyed()) old->DestroyImmediate();
        Instance = nullptr;
    }
    auto object = consoleTemplate->Instantiate();
    if (!object) return;
    object->KeepOnSceneLoad(true);
    auto console = object->Add<UtilsConsole>();
    if (console) console->OnError = OnError;
}

void UtilsConsole::OnCreated() {
    Instance = std::static_pointer_cast<UtilsConsole>(shared_from_this());
    const Transform& root = Owner()->GetTransform();
    if (const Transform* content = root.Find("content")) {
        mContent = content->Owner();
        mContentGroup = mContent->Get<Engine::CanvasGroup>();
        mContentRect = mContent->Get<Engine::RectTransform>();
        // Taken while the template's own layout still holds; MakeRoomForProfilerView measures each
        // shift from this value and returns to it.
        if (mContentRect) mContentTop = mContentRect->OffsetMax().y;
        mContent->SetActive(false);
    }
    const Transform* panel = mContent ? &mContent->GetTransform() : nullptr;
    mSpeedup = ChildComponent<Engine::Slider>(panel, "speedup");
    mSpeeddown = ChildComponent<Engine::Slider>(panel, "speeddown");
    contentAlpha = ChildComponent<Engine::Slider>(panel, "content_alpha");
    // Each time-scale slider resets the other without notifying it: a notice would set the time
    // scale again, to the other slider's end.
    std::weak_ptr<UtilsConsole> self = Instance;
    const auto timeSlider = [&self](Engine::Slider& aSlider, float aMin, float aMax,
                                    std::shared_ptr<Engine::Slider> UtilsConsole::* aOther, bool aOtherToMax) {
        // Value and range are set before the listener is added, so these calls cannot change the
        // time scale through it.
        aSlider.SetValueWithoutNotify(Engine::Time::TimeScale());
        aSlider.MinValue(aMin);
        aSlider.MaxValue(aMax);
        aSlider.OnValueChanged.Add([self, aOther, aOtherToMax](float aValue) {
            auto console = self.lock();
            if (!console) return;
            Engine::Time::TimeScale(aValue);
            if (const auto& other = (*console).*aOther)
                other->SetValueWithoutNotify(aOtherToMax ? other->MaxValue() : other->MinValue());
        });
    };
    // The two ranges meet at 1, and the flag picks the end of the other slider that means 1.
    // Moving speedup to 3, say, sets the scale to 3 and puts speeddown at its maximum, 1; moving
    // speeddown to 0.5 puts speedup at its minimum, 1.
    if (mSpeedup) timeSlider(*mSpeedup, 1, TIME_MAX_VALUE, &UtilsConsole::mSpeeddown, true);
    if (mSpeeddown) timeSlider(*mSpeeddown, TIME_MIN_VALUE, 1, &UtilsConsole::mSpeedup, false);
    if (contentAlpha) {
        contentAlpha->MinValue(0.05f);
        contentAlpha->MaxValue(1);
        contentAlpha->OnValueChanged.Add([self](float aValue) {
            if (auto console = self.lock(); console && console->mContentGroup) console->mContentGroup->Alpha(aValue);
        });
    }
    InitFps();
    InitLogs();
    InitShortcut();
    InitProfilerView();
    Engine::EngineLog::Info("UtilsConsole initialized");
}

void UtilsConsole::InitFps() {
    mLastTimeArr.fill(0);
    mCurFrameIndex = 0;
    mFpsNumbers.clear();
    mFpsNumbers.reserve(FPS_NUMBER_LIMIT);
    // The texts are made once and picked by index, so a frame formats nothing: entry i reads i /
    // FPS_PRECISION_FACTOR with one decimal.
    for (int i = 0; i < FPS_NUMBER_LIMIT; ++i)
        mFpsNumbers.push_back(fmt::format("{:.1f}", i / static_cast<double>(FPS_PRECISION_FACTOR)));
    const Transform* entry = Owner()->GetTransform().Find("entry");
    if (!entry) return;
    if (auto button = entry->Owner()->Get<Button>()) {
        // Weak, because the button keeps the listener: a strong pointer would hold the console for
        // as long as the button lasts.
        std::weak_ptr<UtilsConsole> self = std::static_pointer_cast<UtilsConsole>(shared_from_this());
        button->OnClick.Add([self] {
            if (auto console = self.lock()) console->Toggle();
        });
    }
    entry->Owner()->SetActive(true);
    entry->Owner()->Add<Draggable>();
    mFps = ChildComponent<Engine::Text>(entry, "fps");
}

void UtilsConsole::InitLogs() {
    mReceivedLogQueue = std::make_shared<LogQueue>();
    mLogList.clear();
    const Transform* panel = mContent ? &mContent->GetTransform() : nullptr;
    mLogScroll = ChildComponent<Engine::ScrollRect>(panel, "logs");
    // This object is both the first row on the screen and the pattern for the clones in ShowLog;
    // without it no line is shown.
    mLogT = ChildComponent<Engine::RectTransform>(ContentArea(mLogScroll), "log");
    mLogDetailScroll = ChildComponent<Engine::ScrollRect>(panel, "logdetail");
    mLogDetailTexts.clear();
    mLogDetailTexts.reserve(64);
    // Child 0 is the pattern for the message lines and child 1 takes the stack trace. Without a
    // text on child 0, Select does nothing.
    if (const Transform* detail = ContentArea(mLogDetailScroll)) {
        if (const Transform* first = detail->GetChild(0)) {
            if (auto line = first->Owner()->Get<Engine::Text>()) mLogDetailTexts.push_back(line);
        }
        if (const Transform* stack = detail->GetChild(1)) mLogDetailStackText = stack->Owner()->Get<Engine::Text>();
    }
    // Indexed by ConsoleLogType: Error 0, Assert 1, Warning 2, Log 3, Exception 4. A change of
    // order there must be made here too.
    mLogColors = {Color(1, 0.2f, 0.2f, 1), Color(0.75f, 0.75f, 0.75f, 1), Color(1, 0.8f, 0, 1), Color(1, 1, 1, 1),
                  Color(0.9f, 0.5f, 0.5f, 1)};
    mLogCount = 0;
    // Capture starts off with each new console, whatever was set for the former one.
    gLogEnabled.store(false);
    // The handler holds the queue, not the console: a line logged on another thread while the
    // console goes away lands in a queue that nobody reads.
    std::weak_ptr<LogQueue> queue = mReceivedLogQueue;
    mLogHandler = LogHandler([queue](std::string aCondition, std::string aStackTrace, Engine::LogType aType) {
        LogReceived(queue, std::move(aCondition), std::move(aStackTrace), aType);
    });
    Engine::EngineLog::MessageLogged.Add(mLogHandler);
}

void UtilsConsole::InitShortcut() {
    mShortcutObjs.clear();
    mShortcutObjs.reserve(32);
    const Transform* panel = mContent ? &mContent->GetTransform() : nullptr;
    const Transform* area = panel ? panel->Find("shortcuts") : nullptr;
    auto scroll = area ? area->Owner()->Get<Engine::ScrollRect>() : nullptr;
    mTemplate = ChildComponent<Button>(ContentArea(scroll), "shortcut");
    // The pattern stays hidden and its clones become the buttons; LayoutShortcuts passes over it
    // because it is inactive.
    if (mTemplate) mTemplate->Owner()->SetActive(false);
    mParams = ChildComponent<Engine::InputField>(panel, "params");
}

void UtilsConsole::InitProfilerView() {
    profilerViewer = std::make_shared<ProfilerViewer>();
    if (const Transform* stat = Owner()->GetTransform().Find("entry/stat")) {
        profilerViewer->Init(*const_cast<Transform*>(stat));
        if (const Transform* bg = stat->GetChild(0)) mStatBg = bg->Owner()->Get<Engine::RectTransform>();
    }
    profilerRecordToFile = std::make_shared<ProfilerRecordToFile>();
}

void UtilsConsole::OnDestroyed() {
    // Only this console's capture ends: a console that replaced this one keeps its own.
    Engine::EngineLog::MessageLogged.Remove(mLogHandler);
    for (auto& [label, button] : mShortcutObjs)
        if (button) RemoveClickListeners(*button);
    // This console's OnFrame is what drives the recorder, so a recording under way ends with it.
    if (profilerRecordToFile && profilerRecordToFile->Running()) profilerRecordToFile->Stop();
}

// ---- Capture ----

void UtilsConsole::LogReceived(const std::weak_ptr<LogQueue>& aQueue, std::string condition, std::string stackTrace,
                               Engine::LogType type) {
    // Runs on the thread that logs. The flag comes first, so with capture off a line takes no
    // lock. Lines queued before capture was switched off are still shown.
    if (!gLogEnabled.load(std::memory_order_relaxed)) return;
    auto target = aQueue.lock();
    if (!target) return;
    std::lock_guard guard(target->lock);
    target->records.push_back({std::move(condition), std::move(stackTrace), FromEngine(type)});
    // Set and cleared under the lock, so that OnFrame cannot clear the flag for a line it has not
    // taken; such a line would wait until another one arrived.
    target->pending.store(true, std::memory_order_release);
}

bool UtilsConsole::LogEnabled() { return gLogEnabled.load(); }
void UtilsConsole::LogEnabled(bool aEnabled) { gLogEnabled.store(aEnabled); }

// ---- Per-frame step ----

int UtilsConsole::FpsIndex(double aRate) {
    const float rate = static_cast<float>(aRate);
    // A span of 0 seconds makes the rate infinite and gives entry 0. Other rates are cut, not
    // rounded: with a factor of 10, 59.97 becomes 599, the text "59.9". Rates beyond the table
    // take its last entry.
    if (!std::isfinite(rate)) return 0;
    const double scaled = std::floor(static_cast<double>(rate) * FPS_PRECISION_FACTOR);
    return static_cast<int>(std::clamp(scaled, 0.0, static_cast<double>(FPS_NUMBER_LIMIT - 1)));
}

void UtilsConsole::UpdateFps() {
    // The slot about to be overwritten holds the time from FPS_AVG_FRAME_NUM frames ago. With 10
    // slots and 0.2 seconds between the two times, the rate is 10 / 0.2 = 50. Slots start at 0, so
    // the first round divides by the whole time since startup.
    mCurFrameIndex = (mCurFrameIndex + 1) % FPS_AVG_FRAME_NUM;
    const double now = Engine::Time::RealTimeSinceStartup();
    const double before = mLastTimeArr[mCurFrameIndex];
    mLastTimeArr[mCurFrameIndex] = now;
    const int k = FpsIndex(FPS_AVG_FRAME_NUM / (now - before));
    // The same text object is kept while the rate holds, so a steady frame touches nothing.
    if (mFps && mFps->Value() != mFpsNumbers[k]) mFps->Value(mFpsNumbers[k]);
}

void UtilsConsole::OnFrame() {
    UpdateFps();
    if (mReceivedLogQueue && mReceivedLogQueue->pending.load(std::memory_order_acquire)) {
        std::deque<LogRecord> records;
        {
            std::lock_guard guard(mReceivedLogQueue->lock);
            // The swap keeps the lock short and lets ShowLog run without it. A line logged while
            // these are shown goes into the emptied queue for a later frame; under the lock, its
            // thread would try to take a mutex it already holds.
            records.swap(mReceivedLogQueue->records);
            mReceivedLogQueue->pending.store(false, std::memory_order_relaxed);
        }
        // A line may destroy this console (a pause handler that resets): stop showing then.
        auto self = shared_from_this();
        for (const LogRecord& record : records) {
            if (IsDestroyed()) return;
            ShowLog(record.condition, record.stackTrace, record.type);
        }
    }
    // Buttons are placed once the panel's own rectangle is laid out, and only after a change.
    if (mShortcutsMoved && IsOpen()) {
        mShortcutsMoved = false;
        LayoutShortcuts();
    }
    if (profilerViewer) profilerViewer->Update();
    // A shift of the panel sets mShortcutsMoved, so the buttons follow in the next frame, when the
    // panel has its new size.
    MakeRoomForProfilerView();
    if (profilerRecordToFile) profilerRecordToFile->Update();
}

// While the profiler block hangs from the entry over the top of the open panel, the panel's top gives
// way to it, so that the block hides none of the first log rows. Dragged elsewhere, it covers what
// it is dragged over, as the entry does.
void UtilsConsole::MakeRoomForProfilerView() {
    if (!mContentRect || !IsOpen()) return;
    float top = mContentTop;
    if (mStatBg && profilerViewer && profilerViewer->Enable()) {
        const Transform* panel = mContentRect->GetTransform();
        const float unit = panel ? panel->LossyScale().y : 1;  // screen pixels per offset unit
        // Where the panel's top would stand without any shift. With mContentTop at -10, a present
        // offset of -110, a unit of 2 and the corner at 700, that is 700 + 100 * 2 = 900. Measured
        // from the shifted top, the block would no longer count as hanging there, and the panel
        // would jump back in the next frame.
        const float panelTop =
            mContentRect->GetWorldCorners()[1].y - (mContentRect->OffsetMax().y - mContentTop) * unit;
        const auto block = mStatBg->GetWorldCorners();
        constexpr float kReach = 16;  // how far above or below the panel's top the block may start
        const bool hangsOverTop = block[1].y <= panelTop + kReach && block[1].y >= panelTop - kReach;
        // With the same numbers, a block from 905 down to 800 gives -10 - 100 / 2 - 4 = -64: the
        // 100 covered pixels in offset units, then 4 units of space. A block that ends above the
        // panel's top shifts nothing.
        if (hangsOverTop && block[0].y < panelTop && unit > 0) top = mContentTop - (panelTop - block[0].y) / unit - 4;
    }
    // Without this return the buttons would be laid out again in each frame with the panel open.
    if (mContentRect->OffsetMax().y == top) return;
    mContentRect->OffsetMax(Engine::Vector2(mContentRect->OffsetMax().x, top));
    mShortcutsMoved = true;
}

// ---- Log rows ----

bool UtilsConsole::Log::enabled() const { return tr && tr->Owner()->ActiveSelf(); }

void UtilsConsole::Log::enabled(bool aValue) const {
    if (tr) tr->Owner()->SetActive(aValue);
}

void UtilsConsole::ShowLog(const std::string& condition, const std::string& stackTrace, ConsoleLogType type) {
    if (!mLogT) return;
    std::shared_ptr<Log> row;
    // At LOG_LIMIT rows the oldest is taken over. The first line uses the pattern row itself. A
    // front row that is still shown means that none is free, so one is cloned; a hidden front row,
    // left by ClearLog, is used again. Testing the front is enough, because a used row moves to
    // the back and the hidden ones stay in front.
    if (static_cast<int>(mLogList.size()) > LOG_LIMIT - 1) {
        row = mLogList.front();
        mLogList.pop_front();
    } else if (mLogList.empty()) {
        row = std::make_shared<Log>();
        row->tr = mLogT;
    } else if (mLogList.front()->enabled()) {
        auto copy = SceneObject::Clone(*mLogT->Owner(), mLogT->Owner()->GetTransform().Parent());
        row = std::make_shared<Log>();
        row->tr = copy ? copy->Get<Engine::RectTransform>() : nullptr;
    } else {
        row = mLogList.front();
        mLogList.pop_front();
    }
    // A failed clone drops the line; its row has not joined the list yet.
    if (!row->tr) return;
    if (!row->text) {
        row->text = ChildComponent<Engine::Text>(&row->tr->Owner()->GetTransform(), "msg");
        row->bg = row->tr->Owner()->Get<Button>();
    }
    mLastLog = row;
    row->enabled(true);
    row->tr->Owner()->GetTransform().SiblingIndex(row->tr->Owner()->GetTransform().Parent()->ChildCount() - 1);

    row->content = condition;
    // The row shows the text up to the first of the two splitter characters. A message that begins
    // with one is shown whole, since the cut would leave nothing. The full text stays in content
    // for Select.
    const size_t cut = condition.find_first_of(std::string_view(mLineSplitter, 2));
    if (row->text) row->text->Value(cut == std::string::npos || cut == 0 ? condition : condition.substr(0, cut));
    row->stack = stackTrace;
    row->type = type;
    if (row->bg) {
        // A reused row still has the listener of its former line, and a click would select twice.
        // The new listener holds the row weakly, because the row owns the button that keeps the
        // listener.
        RemoveClickListeners(*row->bg);
        std::weak_ptr<UtilsConsole> self = std::static_pointer_cast<UtilsConsole>(shared_from_this());
        std::weak_ptr<Log> weakRow = row;
        row->bg->OnClick.Add([self, weakRow] {
            auto console = self.lock();
            auto log = weakRow.lock();
            if (console && log) console->Select(log);
        });
        if (auto image = row->bg->TargetGraphic()) image->Color(mLogColors[static_cast<int>(type) % 5]);
    }
    mLogList.push_back(row);
    ++mLogCount;
    // Rows stand one under another in the order their lines came.
    const float height = mLogT->SizeDelta().y;
    // mLogCount counts the lines since the last ClearLog, not the rows. With rows 30 high, the
    // third line stands at -60 and the content becomes 90 high.
    row->tr->AnchoredPosition(Engine::Vector2(row->tr->AnchoredPosition().x, -height * (mLogCount - 1)));
    if (mLogScroll)
        if (auto area = mLogScroll->Content()) area->SizeDelta(Engine::Vector2(0, height * mLogCount));

    if (Pauses(type)) {
        Engine::Time::TimeScale(0);
        Toggle(true);
        // Called through a copy, since the handler may destroy the console and OnError with it.
        // The test after it keeps Select away from destroyed objects.
        if (const ActionVoid onError = OnError) onError();
        if (IsDestroyed()) return;
        Select(row);
        if (mLogScroll) mLogScroll->NormalizedPosition(Engine::Vector2(0, 0));
    }
}

void UtilsConsole::Select(const std::shared_ptr<Log>& aLog) {
    if (!aLog || mLogDetailTexts.empty()) return;
    std::vector<std::string_view> pieces;
    std::string_view rest = aLog->content;
    // Cuts at each splitter character, so two side by side give an empty piece: "a", both
    // characters and "b" make three pieces. The pieces are views into aLog->content, which must
    // stay unchanged until they are copied into the texts.
    for (;;) {
        const size_t cut = rest.find_first_of(std::string_view(mLineSplitter, 2));
        pieces.push_back(rest.substr(0, cut));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    const auto& first = mLogDetailTexts.front();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Texts are cloned on demand and kept for later messages; if a clone fails, the remaining
        // pieces are not shown.
        if (i >= mLogDetailTexts.size()) {
            auto copy = SceneObject::Clone(*first->Owner(), first->Owner()->GetTransform().Parent());
            auto text = copy ? copy->Get<Engine::Text>() : nullptr;
            if (!text) break;
            mLogDetailTexts.push_back(text);
        }
        mLogDetailTexts[i]->Value(std::string(pieces[i]));
        mLogDetailTexts[i]->Owner()->SetActive(true);
    }
    for (size_t i = pieces.size(); i < mLogDetailTexts.size(); ++i) mLogDetailTexts[i]->Owner()->SetActive(false);
    if (mLogDetailStackText) {
        mLogDetailStackText->Value(aLog->stack);
        Transform& stack = mLogDetailStackText->Owner()->GetTransform();
        // Clones made above join the same parent, so the stack trace is put last again to stay
        // under the message.
        stack.SiblingIndex(stack.Parent()->ChildCount() - 1);
    }
    LayoutDetail();
    if (mLogDetailScroll) mLogDetailScroll->NormalizedPosition(Engine::Vector2(1, 1));
}

void UtilsConsole::LayoutDetail() {
    const Transform* area = ContentArea(mLogDetailScroll);
    if (!area) return;
    float y = 0;
    for (int i = 0; i < area->ChildCount(); ++i) {
        auto object = area->GetChild(i)->Owner();
        auto rect = object->Get<Engine::RectTransform>();
        auto text = object->Get<Engine::Text>();
        if (!object->ActiveSelf() || !rect || !text) continue;
        // The lower bound gives an empty line its height. At font size 14, texts that prefer 10
        // and 45 get 20 and 45, stand at 0 and -20, and make the content 65 high.
        const float height = std::max(text->PreferredHeight(), static_cast<float>(text->FontSize()) + 6);
        rect->AnchoredPosition(Engine::Vector2(rect->AnchoredPosition().x, -y));
        rect->SizeDelta(Engine::Vector2(rect->SizeDelta().x, height));
        y += height;
    }
    if (auto content = mLogDetailScroll->Content()) content->SizeDelta(Engine::Vector2(0, y));
}

void UtilsConsole::FocusLast() {
    // Works after ClearLog too, since a hidden row keeps its text.
    if (mLastLog) Select(mLastLog);
}

void UtilsConsole::ClearLog() {
    // Hidden rows stay in the list, where ShowLog finds them at the front and uses them again.
    for (const auto& row : mLogList) row->enabled(false);
    mLogCount = 0;
    if (mLogScroll)
        if (auto area = mLogScroll->Content()) area->SizeDelta(Engine::Vector2(0, 0));
}

// ---- The panel ----

void UtilsConsole::Toggle() { Toggle(!IsOpen()); }

void UtilsConsole::Toggle(bool aValue) {
    if (!mContent || mContent->IsDestroyed()) return;
    mContent->SetActive(aValue);
    if (mSpeedup) mSpeedup->Value(Engine::Time::TimeScale());
    if (mSpeeddown) mSpeeddown->Value(Engine::Time::TimeScale());
    if (mContentGroup) {
        // Each switch lifts a very transparent panel, from 0.2 to 0.5 for example, and leaves 0.5
        // or more alone. The slider is set afterwards so that it shows the value in force.
        if (mContentGroup->Alpha() < 0.5f) mContentGroup->Alpha(0.5f);
        if (contentAlpha) contentAlpha->Value(mContentGroup->Alpha());
    }
}

bool UtilsConsole::IsOpen() const { return mContent && mContent->ActiveSelf(); }

std::string UtilsConsole::FpsText() const { return mFps ? mFps->Value() : std::string(); }

// ---- Shortcuts ----

std::shared_ptr<Button> UtilsConsole::ShortcutButton(const std::string& aText) {
    std::shared_ptr<Button> button;
    // There is one button per label: adding a label again replaces its action and shows the
    // button, even if RemoveShortcut had hidden it.
    if (auto it = mShortcutObjs.find(aText); it != mShortcutObjs.end() && it->second && !it->second->IsDestroyed()) {
        button = it->second;
        RemoveClickListeners(*button);
    } else {
        if (!mTemplate) return nullptr;
        auto copy = SceneObject::Clone(*mTemplate->Owner(), mTemplate->Owner()->GetTransform().Parent());
        button = copy ? copy->Get<Button>() : nullptr;
        if (!button) return nullptr;
        RemoveClickListeners(*button);
        mShortcutObjs[aText] = button;
    }
    if (auto label = LabelOf(*button)) label->Value(aText);
    button->Owner()->SetActive(true);
    return button;
}

void UtilsConsole::LayoutShortcuts() {
    if (!mTemplate) return;
    const Transform* area = mTemplate->Owner()->GetTransform().Parent();
    auto areaRect = area ? area->Owner()->Get<Engine::RectTransform>() : nullptr;
    auto viewRect = area && area->Parent() ? area->Parent()->Owner()->Get<Engine::RectTransform>() : nullptr;
    if (!areaRect) return;
    const Engine::Vector2 size = mTemplate->Owner()->Get<Engine::RectTransform>()->SizeDelta();
    constexpr float kGap = 6;
    const float width = viewRect ? viewRect->Rect().width : size.x;
    // Cut to whole columns, with at least 1. A width of 320 and buttons of 100 by 40 give 326 /
    // 106, so 3 columns; button 4, counted from 0, goes to row 1, column 1, at x = 112 and y =
    // -52.
    const int columns = std::max(1, static_cast<int>((width + kGap) / (size.x + kGap)));
    int placed = 0;
    for (int i = 0; i < area->ChildCount(); ++i) {
        auto object = area->GetChild(i)->Owner();
        // Hidden buttons take no place, so a removed shortcut leaves no gap.
        if (!object->ActiveSelf()) continue;
        auto rect = object->Get<Engine::RectTransform>();
        if (!rect) continue;
        const int row = placed / columns;
        const int column = placed % columns;
        rect->AnchoredPosition(Engine::Vector2(column * (size.x + kGap) + kGap, -(row * (size.y + kGap) + kGap)));
        ++placed;
    }
    // Rounded up: 7 such buttons need (7 + 2) / 3 = 3 rows, and the area becomes 3 * 46 + 6 = 144
    // high.
    const int rows = (placed + columns - 1) / columns;
    areaRect->SizeDelta(Engine::Vector2(0, rows * (size.y + kGap) + kGap));
}

std::shared_ptr<Button> UtilsConsole::AddShortcut(const std::string& aText, const ActionStringButton& aAction,
                                                  bool aCloseConsole, bool aCheckInput, int aSiblineIndex) {
    auto console = Live();
    if (!console) return nullptr;
    ActionStringButton action = aAction;
    if (!action)
        action = [aText](std::string, std::shared_ptr<Button>) {
            Engine::EngineLog::Warning("empty shortcut:" + aText + "!");
        };
    auto button = console->ShortcutButton(aText);
    if (!button) return nullptr;
    std::weak_ptr<UtilsConsole> self = console;
    // Weak, because the button stores this listener; a strong pointer would let the button keep
    // itself alive.
    std::weak_ptr<Button> weakButton = button;
    button->OnClick.Add([self, weakButton, aText, action, aCloseConsole, aCheckInput] {
        std::string parameter;
        // The field is read and emptied before the action runs, so its text serves one click,
        // whether the action uses it or not.
        if (auto console = self.lock(); console && console->mParams) {
            parameter = console->mParams->Value();
            console->mParams->Value("");
        }
        if (aCheckInput && parameter.empty())
            Engine::EngineLog::Warning("debug shortcut " + aText + " need parameters");
        else
            action(parameter, weakButton.lock());
        // The action may have replaced or destroyed the console (a reset): look it up again.
        if (aCloseConsole)
            if (auto console = Live()) console->Toggle(false);
    });
    // A negative index leaves the button where it is. The index counts all children of the area,
    // the hidden pattern included.
    if (aSiblineIndex >= 0) button->Owner()->GetTransform().SiblingIndex(aSiblineIndex);
    console->mShortcutsMoved = true;
    return button;
}

void UtilsConsole::AddShortcut(const std::string& aText, const ActionStringButton& aAction, const Color& aColor,
                               bool aCloseConsole, bool aCheckInput, int aSiblineIndex) {
    if (!Live()) return;
    auto button = AddShortcut(aText, aAction, aCloseConsole, aCheckInput, aSiblineIndex);
    if (!button) return;
    // ShortcutButton does not reset colours, so a button reused without a colour argument keeps
    // the one set here.
    if (auto graphic = button->TargetGraphic()) graphic->Color(aColor);
}

std::shared_ptr<Button> UtilsConsole::AddToggleShortcut(const std::string& aText, const ActionStringButton& aAction,
                                                        bool aToggleDefaultState, bool aCloseConsole,
                                                        int aSiblineIndex) {
    auto console = Live();
    if (!console) return nullptr;
    ActionStringButton action = aAction;
    if (!action)
        action = [aText](std::string, std::shared_ptr<Button>) {
            Engine::EngineLog::Warning("empty shortcut:" + aText + "!");
        };
    auto button = console->ShortcutButton(aText);
    if (!button) return nullptr;
    // Shared, so that copies of the listener flip the same state; adding the label again starts a
    // new one. With a default of false, the first click passes "True".
    auto state = std::make_shared<bool>(aToggleDefaultState);
    std::weak_ptr<Button> weakButton = button;
    button->OnClick.Add([weakButton, state, action, aCloseConsole] {
        *state = !*state;
        auto clicked = weakButton.lock();
        if (clicked) ColorByState(*clicked, *state);
        action(*state ? "True" : "False", clicked);
        if (aCloseConsole)
            if (auto console = Live()) console->Toggle(false);
    });
    if (aSiblineIndex >= 0) button->Owner()->GetTransform().SiblingIndex(aSiblineIndex);
    // The default is only shown as a colour; the action first runs on a click.
    ColorByState(*button, aToggleDefaultState);
    console->mShortcutsMoved = true;
    return button;
}

void UtilsConsole::RemoveShortcut(const std::string& aText) {
    auto console = Live();
    if (!console) return;
    auto it = console->mShortcutObjs.find(aText);
    if (it == console->mShortcutObjs.end() || !it->second || it->second->IsDestroyed()) return;
    // Only hidden: the table keeps the button for ShortcutButton to use again.
    it->second->Owner()->SetActive(false);
    console->mShortcutsMoved = true;
}

void UtilsConsole::RemoveAllShortcut() {
    auto console = Live();
    if (!console) return;
    // The table is taken first: a click fired below, or the clicked shortcut that runs this, may
    // add shortcuts again, and those belong to the new table.
    std::unordered_map<std::string, std::shared_ptr<Button>> buttons;
    buttons.swap(console->mShortcutObjs);
    for (auto& [label, button] : buttons) {
        if (!button || button->IsDestroyed()) continue;
        RemoveClickListeners(*button);
        button->Press();
        // Destroyed, not hidden as in RemoveShortcut, so adding the same label later makes a new
        // clone.
        if (auto object = button->Owner(); object && !object->IsDestroyed()) object->DestroyImmediate();
    }
    console->mShortcutsMoved = true;
}

void UtilsConsole::ColorByState(Button& aButton, bool aState) {
    ColorByState(aButton, aState, ToggleEnableColor(), ToggleDisableColor());
}

void UtilsConsole::ColorByState(Button& aButton, bool aState, const Color& aColor, const Color& aTarget) {
    if (auto graphic = aButton.TargetGraphic()) graphic->Color(aState ? aColor : aTarget);
}

}  // namespace Quorvalin::Tools
