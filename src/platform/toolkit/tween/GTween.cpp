/*
 * Keeps running tweens in one shared list and advances it from a frame step registered with the
 * stage. The To overloads pack their values for Start, which makes the tween and appends it.
 * Tweens killed by target stay listed until the next step drops them.
 */
#include "platform/toolkit/tween/GTween.h"

#include <vector>

#include "platform/toolkit/display/Stage.h"
#include "platform/toolkit/tween/GTweener.h"

namespace Toolkit {
namespace {

std::vector<std::shared_ptr<GTweener>>& Tweens() {
    static std::vector<std::shared_ptr<GTweener>> tweens;
    return tweens;
}

std::weak_ptr<Engine::Object> gStepStage;

void StepTweens(float aSeconds) {
    auto& tweens = Tweens();
    // Tweens started during the step join the next one.
    const size_t count = tweens.size();
    size_t kept = 0;
    // Indexes rather than iterators, since a callback inside Step may append and reallocate.
    // Survivors slide down: when B of A, B, C ends, C takes slot 1 and the size becomes 2.
    for (size_t i = 0; i < tweens.size(); ++i) {
        if (i >= count || tweens[i]->Step(aSeconds)) tweens[kept++] = tweens[i];
    }
    tweens.resize(kept);
}

std::shared_ptr<GTweener> Start(const TweenValue& aStart, const TweenValue& aEnd, float aDuration, int aComponents) {
    Stage& stage = Stage::Instance();
    // Registers the step once per stage; a replaced stage no longer matches the weak pointer, so
    // the new one gets its own.
    if (gStepStage.lock().get() != &stage) {
        gStepStage = stage.shared_from_this();
        stage.AddFrameStep(&StepTweens);
    }
    auto tween = std::make_shared<GTweener>();
    tween->Init(aStart, aEnd, aDuration, aComponents);
    Tweens().push_back(tween);
    return tween;
}

}  // namespace

std::shared_ptr<GTweener> GTween::To(float aStart, float aEnd, float aDuration) {
    return Start(TweenValue{aStart}, TweenValue{aEnd}, aDuration, 1);
}

std::shared_ptr<GTweener> GTween::To(const Engine::Vector2& aStart, const Engine::Vector2& aEnd, float aDuration) {
    return Start(TweenValue{aStart.x, aStart.y}, TweenValue{aEnd.x, aEnd.y}, aDuration, 2);
}

std::shared_ptr<GTweener> GTween::To(const Engine::Vector3& aStart, const Engine::Vector3& aEnd, float aDuration) {
    return Start(TweenValue{aStart.x, aStart.y, aStart.z}, TweenValue{aEnd.x, aEnd.y, aEnd.z}, aDuration, 3);
}

void GTween::Kill(const std::shared_ptr<Engine::Object>& aTarget, bool aComplete) {
    // Walks a copy because a completion callback may start a tween and grow the list.
    const auto tweens = Tweens();
    for (const auto& t : tweens)
        if (t->Target() == aTarget) t->Kill(aComplete);
}

void GTween::Clear() {
    // Killing without completion runs no callback, so nothing appends during this loop.
    for (const auto& t : Tweens()) t->Kill(false);
    Tweens().clear();
}

int GTween::Running() { return static_cast<int>(Tweens().size()); }

}  // namespace Toolkit
