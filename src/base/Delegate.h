#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

/// Identity of a delegate target: two targets with equal keys are the same delegate.
using DelegateKey = std::array<uintptr_t, 3>;

template <class Signature>
class Delegate;

/// A callable with identity, and a list of them (multicast).
///
/// A delegate made from a lambda is equal only to its copies; one bound to an object's member
/// function is equal to every other binding of that member on that object; a script function is
/// the same delegate each time it crosses (see platform/script). Invoking a multicast delegate runs
/// every target in order and returns the last result. Copies are cheap and immutable, so a delegate
/// may be copied and invoked on any thread that its targets allow.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    /// One callable behind a delegate.
    class Target {
    public:
        virtual ~Target() = default;
        virtual R Invoke(A... aArgs) const = 0;
        /// Identity; the default is the target object itself.
        virtual DelegateKey Key() const { return {reinterpret_cast<uintptr_t>(this), 0, 0}; }
        /// False once the target can no longer run (its script environment is gone).
        virtual bool Alive() const { return true; }
        /// True when the target runs on the main thread only (a script function).
        virtual bool MainThreadOnly() const { return false; }
    };

    Delegate() = default;
    Delegate(std::nullptr_t) {}

    /// Wraps any callable; the result is equal only to its own copies.
    template <class F>
        requires(!std::is_same_v<std::decay_t<F>, Delegate> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_invocable_r_v<R, F&, A...>)
    Delegate(F&& aFunction) {  // NOLINT(google-explicit-constructor): lambdas convert like functions
        if constexpr (std::is_pointer_v<std::decay_t<F>> || std::is_member_pointer_v<std::decay_t<F>>) {
            if (!aFunction) return;
        }
        mTargets = Single(std::make_shared<Callable<std::decay_t<F>>>(std::forward<F>(aFunction)));
    }

    /// A delegate over one target.
    static Delegate FromTarget(std::shared_ptr<const Target> aTarget) {
        Delegate d;
        if (aTarget) d.mTargets = Single(std::move(aTarget));
        return d;
    }

    /// Binds a member function of `aObject`; equal to any other binding of the same member and object.
    /// The caller keeps `aObject` alive as long as the delegate may run.
    template <class C, class M>
    static Delegate Bind(C* aObject, M aMember) {
        if (!aObject) return {};
        return FromTarget(std::make_shared<Member<C, M>>(aObject, aMember));
    }

    explicit operator bool() const { return mTargets && !mTargets->empty(); }
    bool IsNull() const { return !*this; }
    /// Number of targets.
    size_t Count() const { return mTargets ? mTargets->size() : 0; }
    const std::shared_ptr<const Target>& TargetAt(size_t aIndex) const { return (*mTargets)[aIndex]; }
    /// Some target runs on the main thread only, so the delegate may be invoked there alone.
    bool MainThreadOnly() const {
        if (mTargets)
            for (const auto& target : *mTargets)
                if (target->MainThreadOnly()) return true;
        return false;
    }
    /// Some target can still run.
    bool Alive() const {
        if (mTargets)
            for (const auto& target : *mTargets)
                if (target->Alive()) return true;
        return false;
    }

    /// Runs every target in order; returns the last result, or R{} for an empty delegate.
    R Invoke(A... aArgs) const {
        auto targets = mTargets;  // a copy: a target may reassign the delegate that holds us
        if (!targets || targets->empty()) return Default();
        const size_t last = targets->size() - 1;
        for (size_t i = 0; i < last; ++i) (*targets)[i]->Invoke(aArgs...);
        return (*targets)[last]->Invoke(std::forward<A>(aArgs)...);
    }
    R operator()(A... aArgs) const { return Invoke(std::forward<A>(aArgs)...); }

    /// Appends the targets of `aOther`.
    Delegate& operator+=(const Delegate& aOther) {
        if (!aOther) return *this;
        auto list = mTargets ? std::make_shared<List>(*mTargets) : std::make_shared<List>();
        list->insert(list->end(), aOther.mTargets->begin(), aOther.mTargets->end());
        mTargets = std::move(list);
        return *this;
    }
    /// Removes the last run of targets equal to `aOther`'s (as C#'s Delegate.Remove does).
    Delegate& operator-=(const Delegate& aOther) {
        if (!*this || !aOther) return *this;
        const auto& mine = *mTargets;
        const auto& theirs = *aOther.mTargets;
        if (theirs.size() > mine.size()) return *this;
        for (size_t start = mine.size() - theirs.size() + 1; start-- > 0;) {
            bool same = true;
            for (size_t k = 0; k < theirs.size() && same; ++k) same = mine[start + k]->Key() == theirs[k]->Key();
            if (!same) continue;
            auto list = std::make_shared<List>();
            list->insert(list->end(), mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(start));
            list->insert(list->end(), mine.begin() + static_cast<std::ptrdiff_t>(start + theirs.size()), mine.end());
            mTargets = list->empty() ? nullptr : std::move(list);
            break;
        }
        return *this;
    }

    friend bool operator==(const Delegate& aLeft, const Delegate& aRight) {
        if (aLeft.Count() != aRight.Count()) return false;
        for (size_t i = 0; i < aLeft.Count(); ++i)
            if ((*aLeft.mTargets)[i]->Key() != (*aRight.mTargets)[i]->Key()) return false;
        return true;
    }
    friend bool operator==(const Delegate& aLeft, std::nullptr_t) { return !aLeft; }

private:
    using List = std::vector<std::shared_ptr<const Target>>;

    template <class F>
    class Callable final : public Target {
    public:
        explicit Callable(F aFunction) : mFunction(std::move(aFunction)) {}
        R Invoke(A... aArgs) const override { return std::invoke(mFunction, std::forward<A>(aArgs)...); }

    private:
        mutable F mFunction;
    };

    template <class C, class M>
    class Member final : public Target {
    public:
        Member(C* aObject, M aMember) : mObject(aObject), mMember(aMember) {}
        R Invoke(A... aArgs) const override { return (mObject->*mMember)(std::forward<A>(aArgs)...); }
        DelegateKey Key() const override {
            static_assert(sizeof(M) <= 2 * sizeof(uintptr_t));
            DelegateKey key{reinterpret_cast<uintptr_t>(mObject), 0, 0};
            std::memcpy(&key[1], &mMember, sizeof(M));
            return key;
        }

    private:
        C* mObject;
        M mMember;
    };

    static std::shared_ptr<const List> Single(std::shared_ptr<const Target> aTarget) {
        return std::make_shared<const List>(List{std::move(aTarget)});
    }
    static R Default() {
        if constexpr (!std::is_void_v<R>) return R{};
    }

    std::shared_ptr<const List> mTargets;
};

template <class T>
struct IsDelegate : std::false_type {};
template <class S>
struct IsDelegate<Delegate<S>> : std::true_type {};

}  // namespace Engine
