/*
 * Turns member pointers, given as template arguments, into script natives and reflection accessors
 * while compiling. Register hands a type and its build function to the registry; a TypeBuilder
 * then fills the type's Parts with members that point at constant bindings. A script call enters
 * CallOverloads, which picks an overload with Call::Matches; Call::Run reads the arguments through
 * Param, resolves `this`, calls the member through Invoke and writes ref parameters back. Object
 * types are used in place, while records are copied from plain script data and back. A false
 * return at one step skips the steps after it.
 */
#pragma once

// What generated registration code calls: it names members and passes member pointers, and these
// templates deduce the rest. One pass fills a type's registry entry (reflection) and its script
// binding (natives that convert arguments, call the member and convert the result).

#include <memory>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "base/Reflect.h"
#include "platform/script/Convert.h"

namespace Engine::Script {

/// First parameter of a generated helper that calls an instance member (for default arguments).
template <class C>
struct This {
    // A reference, so a helper changes the caller's instance and not a copy. A const C marks the
    // helper as a const member, which Signature reads from the template argument.
    C& self;
};

template <class... T>
struct TypeList {
    static constexpr size_t size = sizeof...(T);
};

// Splits a function pointer type into class, result and parameters. The primary template is only
// declared, so a type that no specialization matches stops the build instead of being bound with
// wrong traits.
template <class F>
struct Signature;

template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Class = void;
    using Return = R;
    using Args = std::tuple<A...>;
    static constexpr bool kInstance = false;
    // A free function has no instance it could change, so it counts as const.
    static constexpr bool kConst = true;
    static constexpr bool kHelper = false;
};
// Since C++17 noexcept is part of the function type, so each form needs its own match. Inheriting
// from the Signature of the plain type runs the matching again: a noexcept helper whose first
// parameter is This<C> still ends up in the This specialization.
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
// More specialized than the free function form, so it wins when the first parameter is a This.
// That parameter is left out of Args, as scripts do not pass it: `int (*)(This<const X>, int)`
// gives Class X, Args of one int, and kConst true.
template <class C, class R, class... A>
struct Signature<R (*)(This<C>, A...)> {
    using Class = std::remove_const_t<C>;
    using Return = R;
    using Args = std::tuple<A...>;
    static constexpr bool kInstance = true;
    static constexpr bool kConst = std::is_const_v<C>;
    static constexpr bool kHelper = true;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
    using Class = C;
    using Return = R;
    using Args = std::tuple<A...>;
    static constexpr bool kInstance = true;
    static constexpr bool kConst = false;
    static constexpr bool kHelper = false;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {
    // Hides the inherited false, so that a const member of a record skips the write-back in
    // Call::Run.
    static constexpr bool kConst = true;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};

// ---- parameters -----------------------------------------------------------------------------

template <class T>
constexpr bool IsObjectType = std::is_class_v<T> && IsObjectLike<T>;

/// A plain text parameter (not an out or ref one) takes null or undefined as the empty text, but
/// only once no overload takes the arguments as they are: an overload for an object or for a
/// nullable text keeps its null.
template <class P>
constexpr bool TakesNullAsText = std::is_same_v<std::remove_cvref_t<P>, std::string> &&
                                 !(std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>);

/// Whether the argument fits parameter P; `aNullText` lets null stand for the empty text.
template <class P, class Reader>
bool ArgumentFits(JSContext* aCx, JS::HandleValue aValue, bool aNullText) {
    // The type's own reader is asked first, so null counts as empty text only if the reader
    // refuses it. Reader needs nothing but Accepts: calls pass a Param, Field::Set passes a
    // Convert.
    if (Reader::Accepts(aCx, aValue)) return true;
    if constexpr (TakesNullAsText<P>) return aNullText && aValue.isNullOrUndefined();
    return false;
}

/// How one parameter of type P is read from a script argument, passed, and written back.
template <class P, class = void>
struct Param {
    using Storage = std::decay_t<P>;
    using C = Convert<Storage>;
    static constexpr bool kSupported = C::kSupported;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) { return C::Accepts(aCx, aValue); }
    // Storage is the decayed type, so for a `const std::string&` parameter the converted text
    // lives in the caller's tuple, and Pass binds the reference to that entry.
    static bool Get(JSContext* aCx, JS::HandleValue aValue, Storage& aOut) { return C::From(aCx, aValue, aOut); }
    /// A parameter taken by value takes the converted argument over, since nothing reads it after
    /// the call: a list of a hundred thousand entries is not copied once more.
    static P Pass(Storage& aValue) {
        // The storage has to outlive the call, which the tuple in Run ensures. The cast also
        // yields an rvalue where P is `T&&`.
        if constexpr (std::is_reference_v<P>) {
            return static_cast<P>(aValue);
        } else {
            return std::move(aValue);
        }
    }
    // Nothing goes back to the script for these parameters, and the storage may already have been
    // moved from by Pass.
    static bool WriteBack(JSContext*, JS::HandleValue, Storage&) { return true; }
};

/// A reference to an object: never null.
template <class P>
struct Param<P, std::enable_if_t<std::is_reference_v<P> && IsObjectType<std::remove_cvref_t<P>>>> {
    using T = std::remove_cvref_t<P>;
    using Storage = T*;
    // Storage is a pointer, so passing an object neither constructs nor copies a T, and T needs no
    // default constructor.
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) {
        // Null is refused before Convert<T*> is asked, because Pass dereferences the pointer.
        // During matching, this leaves a null argument to the other overloads.
        return !aValue.isNullOrUndefined() && Convert<T*>::Accepts(aCx, aValue);
    }
    static bool Get(JSContext* aCx, JS::HandleValue aValue, Storage& aOut) {
        if (aValue.isNullOrUndefined()) return ThrowError(aCx, "expected an object, not null");
        return Convert<T*>::From(aCx, aValue, aOut);
    }
    static P Pass(Storage& aValue) { return *aValue; }
    static bool WriteBack(JSContext*, JS::HandleValue, Storage&) { return true; }
};

/// A type argument given as `const TypeInfo&`: never null.
template <>
struct Param<const TypeInfo&> {
    using Storage = const TypeInfo*;
    static constexpr bool kSupported = true;
    static bool Accepts(JSContext* aCx, JS::HandleValue aValue) { return TypeOfConstructor(aCx, aValue) != nullptr; }
    static bool Get(JSContext* aCx, JS::HandleValue aValue, Storage& aOut) {
        // The same lookup as in Accepts, stored this time. Null has to fail here, before Pass
        // dereferences it.
        aOut = TypeOfConstructor(aCx, aValue);
        return aOut ? true : ThrowError(aCx, "expected a class");
    }
    static const TypeInfo& Pass(Storage& aValue) { return *aValue; }
    static bool WriteBack(JSContext*, JS::HandleValue, Storage&) { return true; }
};

// Param calls the first before the member runs and the second after it has returned. A false
// result from either one fails the script call.
bool ReadRefValue(JSContext* aCx, JS::HandleValue aHolder, JS::MutableHandleValue aValue);
bool WriteRefValue(JSContext* aCx, JS::HandleValue aHolder, JS::HandleValue aValue);

/// `out` and `ref` parameters: a non-const reference to a value. Scripts pass { value }.
template <class P>
struct Param<
    P, std::enable_if_t<std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>> &&
                        !IsObjectType<std::remove_cvref_t<P>> && !std::is_same_v<std::remove_cvref_t<P>, TypeInfo>>> {
    using Storage = std::remove_cvref_t<P>;
    static constexpr bool kSupported = Convert<Storage>::kSupported;
    // Matching looks only at the holder, not at the type of the value inside. Overloads that
    // differ only in the type of a ref parameter are therefore not told apart: the first one
    // listed is chosen, and a wrong inner value fails later in Get.
    static bool Accepts(JSContext*, JS::HandleValue aValue) { return aValue.isObject(); }
    static bool Get(JSContext* aCx, JS::HandleValue aValue, Storage& aOut) {
        if (!aValue.isObject()) return ThrowError(aCx, "expected an object with a value field");
        JS::RootedValue inner(aCx);
        if (!ReadRefValue(aCx, aValue, &inner)) return false;
        if (inner.isUndefined()) return true;  // an out parameter: starts from the default
        return Convert<Storage>::From(aCx, inner, aOut);
    }
    // Hands out the storage itself, so what the member assigns is there for WriteBack. With {
    // value: 5 } and a member that adds 1 to its `int&`, Get stores 5, the call makes it 6, and
    // WriteBack puts 6 into the holder.
    static P Pass(Storage& aValue) { return aValue; }
    static bool WriteBack(JSContext* aCx, JS::HandleValue aHolder, Storage& aValue) {
        JS::RootedValue inner(aCx);
        return Convert<Storage>::To(aCx, aValue, &inner) && WriteRefValue(aCx, aHolder, inner);
    }
};

// ---- results ----------------------------------------------------------------------------------

template <class R>
bool ResultToScript(JSContext* aCx, Object* aOwner, R&& aValue, JS::MutableHandleValue aOut) {
    using T = std::remove_cvref_t<R>;
    // Invoke names R explicitly, so R is an lvalue reference exactly when the member returns one.
    // A referenced object is converted through its address, which avoids copying it.
    if constexpr (std::is_lvalue_reference_v<R> && IsObjectType<T>) {
        return Convert<T*>::To(aCx, &aValue, aOut);
    } else if constexpr (std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>> &&
                         (IsListType<T> || IsMapType<T>::value)) {
        // Only a mutable reference to a list or map is handed over together with its owner. A
        // const reference or a result by value drops to the last branch and goes through
        // Convert<T>.
        return OwnedToScript(aCx, aOwner, aValue, aOut);
    } else if constexpr (std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>> &&
                         IsEvent<T>::value) {
        // An event the object owns, as a field of it would be; the script's view holds the object.
        if (!aOwner) return ThrowError(aCx, "an event needs the object that owns it");
        return EventToScript(aCx, aOwner, aValue, aOut);
    } else if constexpr (std::is_same_v<T, TypeInfo>) {
        return Convert<const TypeInfo*>::To(aCx, &aValue, aOut);
    } else {
        return Convert<T>::To(aCx, aValue, aOut);
    }
}

// Has to stay in step with the branches of ResultToScript, since Call::Supported relies on it.
// Lists and maps have no branch of their own here, so even a mutable reference to one needs
// Convert<T>::kSupported. Void is accepted first because Invoke never passes it to ResultToScript.
template <class R>
constexpr bool IsResultSupported() {
    using T = std::remove_cvref_t<R>;
    if constexpr (std::is_void_v<R>) {
        return true;
    } else if constexpr (std::is_lvalue_reference_v<R> && IsObjectType<T>) {
        return true;
    } else if constexpr (std::is_lvalue_reference_v<R> && !std::is_const_v<std::remove_reference_t<R>> &&
                         IsEvent<T>::value) {
        return true;
    } else if constexpr (std::is_same_v<T, TypeInfo>) {
        return true;
    } else {
        return Convert<T>::kSupported;
    }
}

// ---- calls --------------------------------------------------------------------------------------

/// The number of arguments that count: trailing undefined arguments are as if left out.
inline unsigned EffectiveArgc(const JS::CallArgs& aArgs) {
    // Only the tail is trimmed: (1, undefined, undefined) counts as 1, while (undefined, 2) counts
    // as 2. The loop also ends properly at zero arguments.
    unsigned n = aArgs.length();
    while (n > 0 && aArgs[n - 1].isUndefined()) --n;
    return n;
}

/// `this` of an instance call as a C, or null with a script exception pending.
template <class C>
C* ThisObject(JSContext* aCx, const JS::CallArgs& aArgs) {
    // A script can call a native with any `this`, for example through Function.prototype.call, so
    // nothing about it is assumed before HolderOf has found a holder.
    JSObject* self = aArgs.thisv().isObject() ? &aArgs.thisv().toObject() : nullptr;
    Holder* holder = self ? HolderOf(self) : nullptr;
    if (!holder) {
        ThrowError(aCx, "a host method was called on something that is not a host object");
        return nullptr;
    }
    // Tested before the cast, so a destroyed object is reported as such and no member ever runs on
    // it.
    if (holder->raw->IsDestroyed()) {
        ThrowError(aCx, "the " + holder->type->FullName() + " has been destroyed");
        return nullptr;
    }
    // The holder may belong to an unrelated host type, in which case the cast gives null and the
    // message names the type that was actually passed.
    C* object = CastObject<C>(holder->raw, holder->type);
    if (!object) ThrowError(aCx, "a host method was called on a " + holder->type->FullName());
    return object;
}

template <auto F>
struct Call {
    using S = Signature<decltype(F)>;
    using Args = typename S::Args;
    using R = typename S::Return;
    using C = typename S::Class;
    static constexpr size_t N = std::tuple_size_v<Args>;
    // True for instance members of a record. Scripts hold records as plain data, so there is no
    // host object behind `this`, and Run has to build one for the call.
    static constexpr bool kRecordThis = S::kInstance && !IsObjectType<C>;

    template <size_t I>
    using P = Param<std::tuple_element_t<I, Args>>;

    // Evaluated in the static_asserts of Method and Property, so a type that cannot cross is found
    // while building and not at the first call.
    static constexpr bool Supported() {
        return IsResultSupported<R>() && []<size_t... I>(std::index_sequence<I...>) {
            return (P<I>::kSupported && ...);
        }(std::make_index_sequence<N>{});
    }

    static bool Matches(JSContext* aCx, const JS::CallArgs& aArgs, unsigned aEffective, bool aNullText) {
        // N must cover the arguments that count and may not exceed those really passed, which also
        // keeps aArgs[I] in range below. For (1, undefined) the effective count is 1 and the
        // length 2, so overloads with one or two parameters can match. A call with fewer arguments
        // than N never matches; default arguments need an overload of their own with fewer
        // parameters.
        if (N < aEffective || N > aArgs.length()) return false;
        return [&]<size_t... I>(std::index_sequence<I...>) {
            return (ArgumentFits<std::tuple_element_t<I, Args>, P<I>>(aCx, aArgs[I], aNullText) && ...);
        }(std::make_index_sequence<N>{});
    }

    static bool Run(JSContext* aCx, const JS::CallArgs& aArgs) {
        return [&]<size_t... I>(std::index_sequence<I...>) -> bool {
            // The braces value-initialize each storage, which is the default an out parameter
            // starts from when its holder has no value yet.
            std::tuple<typename P<I>::Storage...> values{};
            // The fold converts from left to right and stops at the first failure, before the
            // member has been called.
            if (!(P<I>::Get(aCx, aArgs[I], std::get<I>(values)) && ...)) return false;
            if constexpr (kRecordThis) {
                // The member works on a temporary copy filled from the script's data, so C must be
                // default constructible. No owner is passed to Invoke, because the copy dies when
                // this call ends.
                C record{};
                if (!RecordFromScript(aCx, TypeOf<C>(), aArgs.thisv(), &record)) return false;
                if (!Invoke(aCx, aArgs, &record, nullptr, P<I>::Pass(std::get<I>(values))...)) return false;
                // Only a non-const member can have changed the copy. Its fields go back into the
                // script's object after the call has succeeded; if the call fails, that object is
                // left as it was.
                if constexpr (!S::kConst) {
                    JS::RootedObject target(aCx, &aArgs.thisv().toObject());
                    if (!RecordWriteBack(aCx, TypeOf<C>(), &record, target)) return false;
                }
            } else if constexpr (S::kInstance) {
                // Resolved after the arguments have been converted, so the destroyed check
                // describes the object as it is just before the call.
                C* self = ThisObject<C>(aCx, aArgs);
                if (!self) return false;
                if (!Invoke(aCx, aArgs, self, AsObject(self), P<I>::Pass(std::get<I>(values))...)) return false;
            } else {
                // The cast gives the null pointer a type, since Self could not be deduced from a
                // bare nullptr.
                if (!Invoke(aCx, aArgs, static_cast<void*>(nullptr), nullptr, P<I>::Pass(std::get<I>(values))...))
                    return false;
            }
            // Reached only after a successful call, and a no-op for parameters that are not `out`
            // or `ref`. If a write fails, the script call fails although the member has already
            // run.
            return (P<I>::WriteBack(aCx, aArgs[I], std::get<I>(values)) && ...);
        }(std::make_index_sequence<N>{});
    }

    template <class Self, class... V>
    static bool Invoke(JSContext* aCx, const JS::CallArgs& aArgs, Self* aSelf, Object* aOwner, V&&... aValues) {
        // decltype(auto) keeps a returned reference a reference. With plain auto the result would
        // decay to a copy, and ResultToScript<R> could not bind to the member's own list, event or
        // object.
        auto call = [&]() -> decltype(auto) {
            if constexpr (S::kHelper) {
                // Signature strips const from Class, so it is put back here to rebuild the exact
                // This type the helper expects.
                return F(This<std::conditional_t<S::kConst, const C, C>>{*aSelf}, std::forward<V>(aValues)...);
            } else if constexpr (S::kInstance) {
                return (aSelf->*F)(std::forward<V>(aValues)...);
            } else {
                (void)aSelf;
                return F(std::forward<V>(aValues)...);
            }
        };
        if constexpr (std::is_void_v<R>) {
            call();
            aArgs.rval().setUndefined();
            return true;
        } else {
            return ResultToScript<R>(aCx, aOwner, call(), aArgs.rval());
        }
    }
};

/// A native that calls the first of `Fs` whose parameters fit the arguments.
template <auto... Fs>
bool CallOverloads(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    // Runs before any argument is touched or any overload is tried.
    if (!CheckAlive(aCx)) return false;
    return Guard(aCx, [&]() -> bool {
        const unsigned effective = EffectiveArgc(args);
        bool done = false;
        bool ok = false;
        // All overloads are tried strictly first, and only then with null standing for empty text.
        // Within a pass they are tried in the order of Fs, so when several fit, the order of
        // registration decides. `done` keeps later overloads from being matched once one was
        // chosen.
        for (bool nullText : {false, true}) {
            ((!done && Call<Fs>::Matches(aCx, args, effective, nullText) ? (done = true, ok = Call<Fs>::Run(aCx, args))
                                                                         : false),
             ...);
            if (done) break;
        }
        // `done` and `ok` are separate because an overload that was chosen and then failed must
        // not lead to another one being tried, nor to the error about arguments that fit nothing.
        return done ? ok : ThrowInvalidArguments(aCx, args);
    });
}

// ---- constructors ---------------------------------------------------------------------------

template <class... A>
struct Ctor {};

// Sig is a Ctor<...> tag that carries the parameter types, because C++ has no pointer to a
// constructor to deduce them from.
template <class T, class Sig>
struct Construct;

template <class T, class... A>
struct Construct<T, Ctor<A...>> {
    static constexpr size_t N = sizeof...(A);
    template <size_t I>
    using P = Param<std::tuple_element_t<I, std::tuple<A...>>>;

    static bool Matches(JSContext* aCx, const JS::CallArgs& aArgs, unsigned aEffective, bool aNullText) {
        // The same bounds as in Call::Matches: no argument that counts is dropped, and no
        // parameter is read past the arguments passed.
        if (N < aEffective || N > aArgs.length()) return false;
        return [&]<size_t... I>(std::index_sequence<I...>) {
            return (ArgumentFits<std::tuple_element_t<I, std::tuple<A...>>, P<I>>(aCx, aArgs[I], aNullText) && ...);
        }(std::make_index_sequence<N>{});
    }
    static bool Run(JSContext* aCx, const JS::CallArgs& aArgs, JS::HandleObject aPrototype);
};

/// Makes the wrapper of a new object with `aPrototype` (from `new.target`, so script subclasses work).
bool WrapNewObject(JSContext* aCx, const std::shared_ptr<Object>& aObject, const TypeInfo* aType,
                   JS::HandleObject aPrototype, JS::MutableHandleValue aOut);
/// The prototype for a construct call: new.target's, else the class's own.
bool ConstructPrototype(JSContext* aCx, const JS::CallArgs& aArgs, const TypeInfo& aType,
                        JS::MutableHandleObject aPrototype);

template <class T, class... A>
bool Construct<T, Ctor<A...>>::Run(JSContext* aCx, const JS::CallArgs& aArgs, JS::HandleObject aPrototype) {
    return [&]<size_t... I>(std::index_sequence<I...>) -> bool {
        std::tuple<typename P<I>::Storage...> values{};
        if (!(P<I>::Get(aCx, aArgs[I], std::get<I>(values)) && ...)) return false;
        if constexpr (IsObjectType<T>) {
            // Created as a T and then held as a shared pointer to Object, with the dynamic type
            // passed along as TypeOf<T>.
            auto object = std::make_shared<T>(P<I>::Pass(std::get<I>(values))...);
            return WrapNewObject(aCx, std::static_pointer_cast<Object>(object), TypeOf<T>(), aPrototype, aArgs.rval());
        } else {
            // A record gets no wrapper: it is converted to plain data and the C++ copy is dropped,
            // so aPrototype plays no part. With no parameters the empty pack still declares a
            // value-initialized variable, not a function.
            T record(P<I>::Pass(std::get<I>(values))...);
            return Convert<T>::To(aCx, record, aArgs.rval());
        }
    }(std::make_index_sequence<N>{});
}

template <class T, class... Sigs>
bool ConstructOverloads(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
    JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
    if (!CheckAlive(aCx)) return false;
    return Guard(aCx, [&]() -> bool {
        const TypeInfo* type = TypeOf<T>();
        // A native can also be called as a plain function, where there is no new.target to take a
        // prototype from.
        if (!args.isConstructing()) return ThrowError(aCx, type->FullName() + " must be called with new");
        JS::RootedObject prototype(aCx);
        if (!ConstructPrototype(aCx, args, *type, &prototype)) return false;
        const unsigned effective = EffectiveArgc(args);
        bool done = false;
        bool ok = false;
        // Two passes as in CallOverloads: the first constructor that fits is used, and its failure
        // is final.
        for (bool nullText : {false, true}) {
            ((!done && Construct<T, Sigs>::Matches(aCx, args, effective, nullText)
                  ? (done = true, ok = Construct<T, Sigs>::Run(aCx, args, prototype))
                  : false),
             ...);
            if (done) break;
        }
        return done ? ok : ThrowInvalidArguments(aCx, args);
    });
}

// ---- fields and properties ----------------------------------------------------------------

template <auto F>
struct FieldTraits;
// Chosen for a pointer to a data member. T keeps its const, which is how Field and TypeBuilder
// recognize read-only fields.
template <class C, class T, T C::* F>
struct FieldTraits<F> {
    using Class = C;
    using Type = T;
    static constexpr bool kStatic = false;
    static T& Ref(C& aObject) { return aObject.*F; }
};
// Chosen for a plain pointer, which is what the address of a static member is. Class is void, so
// code that needs an instance has to sit behind a check of kStatic.
template <class T, T* F>
struct FieldTraits<F> {
    using Class = void;
    using Type = T;
    static constexpr bool kStatic = true;
    static T& Ref() { return *F; }
};

template <class T>
constexpr bool IsFieldScriptable() {
    using U = std::remove_const_t<T>;
    // Events are tested first because they cross as a view through EventToScript and not through
    // Convert. An object held by value is refused; pointers to objects are not caught by that test
    // and depend on Convert.
    if constexpr (IsEvent<U>::value) {
        return true;
    } else if constexpr (IsObjectType<U>) {
        return false;
    } else {
        return Convert<U>::kSupported;
    }
}

template <auto F>
struct Field {
    using FT = FieldTraits<F>;
    using C = typename FT::Class;
    using T = typename FT::Type;
    using U = std::remove_const_t<T>;
    // An event counts as read-only even when it is not const, since scripts may use it but not
    // replace it.
    static constexpr bool kWritable = !std::is_const_v<T> && !IsEvent<U>::value;

    static bool Read(JSContext* aCx, T& aValue, Object* aOwner, JS::MutableHandleValue aOut) {
        if constexpr (IsEvent<U>::value) {
            return EventToScript(aCx, aOwner, aValue, aOut);
        } else if constexpr (!FT::kStatic && (IsListType<U> || IsMapType<U>::value)) {
            // With an owner, the list or map is passed on as part of that object. Without one, or
            // for a static field, it goes through Convert like any other value.
            if (aOwner) return OwnedToScript(aCx, aOwner, aValue, aOut);
            return Convert<U>::To(aCx, aValue, aOut);
        } else {
            return Convert<U>::To(aCx, aValue, aOut);
        }
    }

    static bool Get(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        if (!CheckAlive(aCx)) return false;
        return Guard(aCx, [&]() -> bool {
            if constexpr (FT::kStatic) {
                return Read(aCx, FT::Ref(), nullptr, args.rval());
            } else {
                C* self = ThisObject<C>(aCx, args);
                return self && Read(aCx, FT::Ref(*self), AsObject(self), args.rval());
            }
        });
    }

    static bool Set(JSContext* aCx, unsigned aArgc, JS::Value* aVp) {
        JS::CallArgs args = JS::CallArgsFromVp(aArgc, aVp);
        if (!CheckAlive(aCx)) return false;
        return Guard(aCx, [&]() -> bool {
            // kFieldBinding names Set even for a read-only field, where it then stores null, so
            // this body has to compile for such fields too.
            if constexpr (kWritable) {
                U value{};
                // With a single candidate there are no two passes, so null text is allowed at
                // once. args.get(0) yields undefined when no argument was passed, where args[0]
                // would read out of range.
                if (!ArgumentFits<const U&, Convert<U>>(aCx, args.get(0), true))
                    return ThrowInvalidArguments(aCx, args);
                // Converted into a local first, so a failed conversion or a bad `this` leaves the
                // field unchanged.
                if (!Convert<U>::From(aCx, args.get(0), value)) return false;
                if constexpr (FT::kStatic) {
                    FT::Ref() = std::move(value);
                } else {
                    C* self = ThisObject<C>(aCx, args);
                    if (!self) return false;
                    FT::Ref(*self) = std::move(value);
                }
                args.rval().setUndefined();
                return true;
            } else {
                return ThrowError(aCx, "the field is read-only");
            }
        });
    }

    /// For record fields, which scripts hold as plain data.
    static bool RecordGet(JSContext* aCx, const void* aRecord, JS::MutableHandleValue aOut) {
        if constexpr (!FT::kStatic && Convert<U>::kSupported) {
            // Ref takes a mutable C&, hence the const_cast.
            return Convert<U>::To(aCx, FT::Ref(*const_cast<C*>(static_cast<const C*>(aRecord))), aOut);
        } else {
            return false;
        }
    }
    static bool RecordSet(JSContext* aCx, void* aRecord, JS::HandleValue aValue) {
        if constexpr (!FT::kStatic && kWritable) {
            return Convert<U>::From(aCx, aValue, FT::Ref(*static_cast<C*>(aRecord)));
        } else {
            // Read-only and static fields are skipped but reported as success, so one const field
            // does not fail the conversion of a whole record.
            return true;
        }
    }
};

/// The instance a reflection accessor receives: an Object* for classes, the record itself otherwise.
template <class C>
C* ReflectInstance(const void* aInstance) {
    if constexpr (IsObjectType<C>) {
        // For object types the caller must pass an address that was an Object* when it became
        // void*. A C* may differ from it under multiple inheritance, so the step down to C is left
        // to CastObject. Null comes back as null, and so does null for a record, so accessors test
        // the result.
        auto* object = static_cast<Object*>(const_cast<void*>(aInstance));
        return object ? CastObject<C>(object, &object->GetType()) : nullptr;
    } else {
        return static_cast<C*>(const_cast<void*>(aInstance));
    }
}

// ---- the builder that generated code drives ---------------------------------------------------

template <auto F, auto...>
inline constexpr auto First = F;

// One constant per distinct list of overloads, so its address can be stored in the member. The
// last entry is the largest parameter count: overloads with 1 and 3 parameters give 3.
template <auto... Fs>
inline const MemberBinding kMethodBinding{&CallOverloads<Fs...>, nullptr, nullptr,
                                          static_cast<uint16_t>(std::max({Call<Fs>::N...}))};

template <class T, class... Sigs>
inline const TypeBinding kConstructBinding{&ConstructOverloads<T, Sigs...>};

// Serves both kinds of owner: Get and Set are natives for live objects, RecordGet and RecordSet
// work on a bare record address.
template <auto F>
inline const MemberBinding kFieldBinding{nullptr, &Field<F>::Get,       Field<F>::kWritable ? &Field<F>::Set : nullptr,
                                         0,       &Field<F>::RecordGet, &Field<F>::RecordSet};

// Accessors are ordinary calls with one overload each, so a setter gets the same matching, null
// text rule and `this` handling as a method.
template <auto G, auto S>
inline const MemberBinding kPropertyBinding{nullptr, &CallOverloads<G>, &CallOverloads<S>, 0};
template <auto G>
inline const MemberBinding kReadOnlyPropertyBinding{nullptr, &CallOverloads<G>, nullptr, 0};

template <class T>
class TypeBuilder {
public:
    // Keeps a reference, so aParts must outlive the builder.
    explicit TypeBuilder(TypeInfo::Parts& aParts) : mParts(aParts) {}

    template <class B>
    void Base() {
        static_assert(std::is_base_of_v<B, T>);
        // The function is stored, not its result, so naming a base does not look up that type's
        // entry here.
        mParts.base = &TypeOf<B>;
    }
    template <class I>
    void Interface() {
        static_assert(std::is_base_of_v<I, T>);
        mParts.interfaces.push_back(&TypeOf<I>);
    }
    template <class O>
    void DeclaredIn() {
        mParts.declaring = &TypeOf<O>;
    }
    void Abstract() { mParts.abstract = true; }

    /// A parameterless public constructor exists: reflection can make instances.
    void Creatable() {
        // For records, abstract classes and types without a default constructor this does nothing,
        // and `create` stays as it was.
        if constexpr (IsObjectType<T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            mParts.create = []() -> std::shared_ptr<Object> { return std::make_shared<T>(); };
        }
    }

    template <class... Sigs>
    void Constructors() {
        // Goes into mScript only; the type's entry sees it once Finish has copied it, so this must
        // be called before Finish.
        mScript.construct = kConstructBinding<T, Sigs...>.construct;
    }

    template <auto... Fs>
    void Method(const char* aName) {
        static_assert((Call<Fs>::Supported() && ...),
                      "a parameter or result type of this method cannot cross to scripts");
        MemberInfo m;
        m.name = aName;
        m.kind = MemberKind::Method;
        // Static only if none of the overloads needs an instance; a mixed set counts as an
        // instance method.
        m.isStatic = !(Signature<decltype(Fs)>::kInstance || ...);
        // The shape describes the result of the first overload only, so the order of Fs matters
        // here too.
        m.shape = ShapeOf<std::remove_cvref_t<typename Call<First<Fs...>>::R>>();
        m.script = &kMethodBinding<Fs...>;
        mParts.members.push_back(std::move(m));
    }

    template <auto G, auto S = nullptr>
    void Property(const char* aName) {
        using R = std::remove_cvref_t<typename Call<G>::R>;
        static_assert(Call<G>::Supported(), "the type of this property cannot cross to scripts");
        MemberInfo m;
        m.name = aName;
        m.kind = MemberKind::Property;
        m.isStatic = !Signature<decltype(G)>::kInstance;
        m.shape = ShapeOf<R>();
        if constexpr (std::is_same_v<decltype(S), std::nullptr_t>) {
            m.readOnly = true;
            m.script = &kReadOnlyPropertyBinding<G>;
        } else {
            m.script = &kPropertyBinding<G, S>;
        }
        // Independent of the script binding: a property can work from scripts and still have no
        // reflection accessors if its type does not fit a Variant.
        AddPropertyAccessors<G, S>(m);
        mParts.members.push_back(std::move(m));
    }

    /// A field; private and protected fields are listed for reflection but not bound.
    template <auto F>
    void Field(const char* aName, Access aAccess = Access::Public) {
        using FieldType = typename FieldTraits<F>::Type;
        if constexpr (IsFieldScriptable<FieldType>()) {
            MemberInfo m = FieldInfo<F>(aName, aAccess);
            if (aAccess == Access::Public) m.script = &kFieldBinding<F>;
            mParts.members.push_back(std::move(m));
        } else {
            // The condition is always false but depends on F, so it fires only when this branch is
            // instantiated and not when the template is merely parsed.
            static_assert(!std::is_same_v<FieldType, FieldType>, "this field cannot cross to scripts");
        }
    }

    /// A field listed for reflection only (private, or of a type that scripts cannot see).
    template <auto F>
    void HiddenField(const char* aName, Access aAccess) {
        // Unlike Field, there is no check that the type can cross to scripts, as no script binding
        // is attached.
        MemberInfo m = FieldInfo<F>(aName, aAccess);
        m.scriptVisible = false;
        mParts.members.push_back(std::move(m));
    }

    void EnumValue(const char* aName, int64_t aValue) { mParts.enumEntries.push_back({aName, aValue}); }

    /// Records: what generic conversion needs. Called once the members are in.
    void Finish() {
        // Generic code allocates and frees records through these two functions, knowing only a
        // void*. Memory from recordNew has to go back to the recordDelete of the same T, which
        // restores the type for the destructor.
        if constexpr (!IsObjectType<T> && std::is_default_constructible_v<T> && std::is_copy_assignable_v<T> &&
                      !std::is_enum_v<T>) {
            mScript.recordNew = []() -> void* { return new T(); };
            mScript.recordDelete = [](void* aRecord) { delete static_cast<T*>(aRecord); };
        }
        // One static per T, so the pointer stored in the parts stays valid after the builder is
        // gone. Whatever is added to mScript after this copy is not seen.
        static TypeBinding binding;
        binding = mScript;
        mParts.script = &binding;
    }

private:
    template <auto F>
    static MemberInfo FieldInfo(const char* aName, Access aAccess) {
        using FT = FieldTraits<F>;
        using U = std::remove_const_t<typename FT::Type>;
        MemberInfo m;
        m.name = aName;
        m.kind = IsEvent<U>::value ? MemberKind::Event : MemberKind::Field;
        m.isStatic = FT::kStatic;
        m.access = aAccess;
        m.readOnly = std::is_const_v<typename FT::Type>;
        m.shape = ShapeOf<U>();
        // Derived from the access here; HiddenField overrides it afterwards.
        m.scriptVisible = aAccess == Access::Public;
        AddFieldAccessors<F>(m);
        return m;
    }

    template <auto F>
    static void AddFieldAccessors(MemberInfo& aMember) {
        using FT = FieldTraits<F>;
        using U = std::remove_const_t<typename FT::Type>;
        // Without Variant support both accessors stay unset and the member is only listed.
        if constexpr (VariantTraits<U>::kSupported) {
            aMember.get = [](const void* aInstance) -> Variant {
                if constexpr (FT::kStatic) {
                    (void)aInstance;
                    return VariantTraits<U>::To(FT::Ref());
                } else {
                    auto* self = ReflectInstance<typename FT::Class>(aInstance);
                    // An instance that is null or not of this class gives an empty Variant on
                    // reading, and false on writing below.
                    return self ? VariantTraits<U>::To(FT::Ref(*self)) : Variant();
                }
            };
            // A const field gets no setter at all, in line with its readOnly flag.
            if constexpr (!std::is_const_v<typename FT::Type> && std::is_copy_assignable_v<U>) {
                aMember.set = [](void* aInstance, const Variant& aValue) -> bool {
                    if constexpr (FT::kStatic) {
                        (void)aInstance;
                        return VariantTraits<U>::From(aValue, FT::Ref());
                    } else {
                        auto* self = ReflectInstance<typename FT::Class>(aInstance);
                        return self && VariantTraits<U>::From(aValue, FT::Ref(*self));
                    }
                };
            }
        }
    }

    template <auto G, auto S>
    static void AddPropertyAccessors(MemberInfo& aMember) {
        using SG = Signature<decltype(G)>;
        using R = std::remove_cvref_t<typename SG::Return>;
        // A getter that takes parameters or is a This helper gets no reflection accessors, because
        // the lambda below calls it directly with no arguments. The setter is nested inside, so it
        // is also missing in that case.
        if constexpr (VariantTraits<R>::kSupported && std::tuple_size_v<typename SG::Args> == 0 && !SG::kHelper) {
            aMember.get = [](const void* aInstance) -> Variant {
                if constexpr (SG::kInstance) {
                    auto* self = ReflectInstance<typename SG::Class>(aInstance);
                    return self ? VariantTraits<R>::To((self->*G)()) : Variant();
                } else {
                    (void)aInstance;
                    return VariantTraits<R>::To(G());
                }
            };
            if constexpr (!std::is_same_v<decltype(S), std::nullptr_t>) {
                using SS = Signature<decltype(S)>;
                if constexpr (std::tuple_size_v<typename SS::Args> == 1 && !SS::kHelper) {
                    using V = std::remove_cvref_t<std::tuple_element_t<0, typename SS::Args>>;
                    if constexpr (VariantTraits<V>::kSupported) {
                        aMember.set = [](void* aInstance, const Variant& aValue) -> bool {
                            // Converted into a local first, so the setter is not called with a
                            // value that does not fit.
                            V value{};
                            if (!VariantTraits<V>::From(aValue, value)) return false;
                            if constexpr (SS::kInstance) {
                                auto* self = ReflectInstance<typename SS::Class>(aInstance);
                                if (!self) return false;
                                (self->*S)(std::move(value));
                            } else {
                                (void)aInstance;
                                S(std::move(value));
                            }
                            return true;
                        };
                    }
                }
            }
        }
    }

    TypeInfo::Parts& mParts;
    TypeBinding mScript;
};

/// Registers T under its script names; `aBuild` fills it on first use.
template <class T>
const TypeInfo* Register(const char* aNamespace, const char* aName, const char* aFullName, TypeKind aKind,
                         void (*aBuild)(TypeInfo::Parts&)) {
    // Stays 0 for a T that sizeof does not accept; the requires test keeps such a type from
    // breaking the build.
    size_t size = 0;
    if constexpr (requires { sizeof(T); }) size = sizeof(T);
    // The registry takes ownership of the entry, filed under the C++ type as well as its names.
    // Only the address of aBuild is stored here, so registering does not build the members.
    return TypeRegistry::Add(std::make_unique<TypeInfo>(aNamespace, aName, aFullName, aKind, size, aBuild),
                             std::type_index(typeid(T)));
}

}  // namespace Engine::Script
