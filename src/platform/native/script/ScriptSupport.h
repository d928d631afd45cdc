#pragma once

// Helpers of the script modules: the module scope of an environment, argument reading, results, and
// the guard that keeps C++ exceptions out of the engine's frames.

#include <js/Array.h>
#include <js/ArrayBuffer.h>
#include <js/CharacterEncoding.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <js/String.h>
#include <js/experimental/TypedData.h>
#include <jsapi.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/native/Internal.h"
#include "platform/script/Interop.h"

namespace Quorvalin::NativeLib::Script {

/// A script error for the current call.
struct ScriptFault {
    std::string message;
};

/// The realm of an environment and its object `native`, made on first use.
class ModuleScope {
public:
    explicit ModuleScope(void* aIsolate)
        : mCore(static_cast<Engine::Script::EnvCore*>(aIsolate)),
          mCx(mCore ? mCore->cx : nullptr),
          mGlobal(mCx, mCore ? mCore->global.get() : nullptr),
          mNative(mCx) {
        if (!mCore || !mCore->alive.load() || !mGlobal) return;
        mRealm.emplace(mCx, mGlobal);
        JS::RootedValue value(mCx);
        if (JS_GetProperty(mCx, mGlobal, "native", &value) && value.isObject()) {
            mNative = &value.toObject();
            return;
        }
        JS_ClearPendingException(mCx);
        mNative = JS_NewPlainObject(mCx);
        if (mNative) JS_DefineProperty(mCx, mGlobal, "native", mNative, JSPROP_ENUMERATE | JSPROP_READONLY);
    }

    bool Ok() const { return mNative != nullptr; }
    JSContext* Cx() const { return mCx; }
    JS::HandleObject Native() const { return mNative; }

    /// Defines `native.<aName>` as a new object with the given functions; null on failure.
    JSObject* DefineModule(const char* aName, const JSFunctionSpec* aFunctions) {
        if (!Ok()) return nullptr;
        JS::RootedObject module(mCx, JS_NewPlainObject(mCx));
        if (!module || !JS_DefineFunctions(mCx, module, aFunctions)) return nullptr;
        if (!JS_DefineProperty(mCx, mNative, aName, module, JSPROP_ENUMERATE)) return nullptr;
        return module;
    }

private:
    Engine::Script::EnvCore* mCore;
    JSContext* mCx;
    JS::RootedObject mGlobal;
    std::optional<JSAutoRealm> mRealm;
    JS::RootedObject mNative;
};

/// Thrown when the engine has an exception pending already.
struct Pending {};

/// Runs a native's body; a ScriptFault or any C++ exception becomes a script error.
template <class F>
bool Guarded(JSContext* aCx, F&& aBody) noexcept {
    try {
        return aBody();
    } catch (const Pending&) {
    } catch (const ScriptFault& fault) {
        JS_ReportErrorUTF8(aCx, "%s", fault.message.c_str());
    } catch (const std::exception& error) {
        JS_ReportErrorUTF8(aCx, "%s", error.what());
    } catch (...) {
        JS_ReportErrorUTF8(aCx, "unknown native error");
    }
    return false;
}

inline std::string Text(JSContext* aCx, JS::HandleValue aValue, const char* aWhat) {
    if (!aValue.isString()) throw ScriptFault{std::string(aWhat) + " must be a string"};
    JS::RootedString string(aCx, aValue.toString());
    JS::UniqueChars chars = JS_EncodeStringToUTF8(aCx, string);
    if (!chars) throw ScriptFault{"out of memory"};
    return chars.get();
}

inline double Number(JS::HandleValue aValue, const char* aWhat) {
    if (!aValue.isNumber()) throw ScriptFault{std::string(aWhat) + " must be a number"};
    return aValue.toNumber();
}

inline double NumberOr(JS::HandleValue aValue, double aDefault, const char* aWhat) {
    return aValue.isUndefined() ? aDefault : Number(aValue, aWhat);
}

/// Bytes of a Uint8Array or ArrayBuffer, copied; nullopt for any other value.
inline std::optional<std::vector<uint8_t>> MaybeBytes(JS::HandleValue aValue) {
    if (!aValue.isObject()) return std::nullopt;
    JSObject* object = &aValue.toObject();
    size_t length = 0;
    uint8_t* data = nullptr;
    bool shared = false;
    if (JS::GetObjectAsArrayBuffer(object, &length, &data) ||
        JS_GetObjectAsUint8Array(object, &length, &shared, &data)) {
        return std::vector<uint8_t>(data, data + length);
    }
    return std::nullopt;
}

inline std::vector<uint8_t> Bytes(JS::HandleValue aValue, const char* aWhat) {
    auto bytes = MaybeBytes(aValue);
    if (!bytes) throw ScriptFault{std::string(aWhat) + " must be a Uint8Array or an ArrayBuffer"};
    return std::move(*bytes);
}

inline bool SetString(JSContext* aCx, const std::string& aText, JS::MutableHandleValue aOut) {
    JSString* string = JS_NewStringCopyUTF8N(aCx, JS::UTF8Chars(aText.data(), aText.size()));
    if (!string) return false;
    aOut.setString(string);
    return true;
}

inline bool SetBytes(JSContext* aCx, const uint8_t* aData, size_t aLength, JS::MutableHandleValue aOut) {
    JS::RootedObject array(aCx, JS_NewUint8Array(aCx, aLength));
    if (!array) return false;
    if (aLength) {
        JS::AutoCheckCannotGC nogc;
        bool shared = false;
        std::memcpy(JS_GetUint8ArrayData(array, &shared, nogc), aData, aLength);
    }
    aOut.setObject(*array);
    return true;
}

/// The place argument of file functions: "disk" (default), "package" or "pack".
inline Place PlaceArg(JSContext* aCx, JS::HandleValue aValue) {
    if (aValue.isUndefined()) return Place::Disk;
    std::string place = Text(aCx, aValue, "place");
    if (place == "disk") return Place::Disk;
    if (place == "package") return Place::Package;
    if (place == "pack") return Place::Pack;
    throw ScriptFault{"place must be \"disk\", \"package\" or \"pack\", not \"" + place + "\""};
}

/// The C++ object behind an instance of `aClass`, or a script error.
template <class T>
T* Self(JSContext* aCx, const JS::CallArgs& aArgs, const JSClass* aClass) {
    if (!aArgs.thisv().isObject() || JS::GetClass(&aArgs.thisv().toObject()) != aClass) {
        throw ScriptFault{std::string("not a ") + aClass->name};
    }
    T* self = JS::GetMaybePtrFromReservedSlot<T>(&aArgs.thisv().toObject(), 0);
    if (!self) throw ScriptFault{std::string("not a ") + aClass->name};
    (void)aCx;
    return self;
}

/// Reads a numeric property; `aDefault` when it is absent.
inline double NumberProperty(JSContext* aCx, JS::HandleObject aObject, const char* aName,
                             std::optional<double> aDefault) {
    JS::RootedValue value(aCx);
    if (!JS_GetProperty(aCx, aObject, aName, &value)) throw Pending{};
    if (value.isUndefined() && aDefault) return *aDefault;
    if (!value.isNumber()) throw ScriptFault{std::string("property ") + aName + " must be a number"};
    return value.toNumber();
}

}  // namespace Quorvalin::NativeLib::Script
