#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/Delegate.h"
#include "base/ScriptBuffer.h"
#include "base/Vector2.h"
#include "base/Vector3.h"
#include "platform/engine/scene/SceneObject.h"

/// Callback types that scripts fill, named by their shape. Scripts pass functions where these are
/// expected; the host calls them on the main thread.
namespace Quorvalin::Framework::JsIntegration {

using ActionVoid = Engine::Delegate<void()>;
using ActionBool = Engine::Delegate<void(bool aBool)>;
using ActionFloat = Engine::Delegate<void(float aFloat)>;
using ActionString = Engine::Delegate<void(std::string aString)>;
using ActionFloat2Bool = Engine::Delegate<void(float aFloat1, float aFloat2, bool aBool)>;
using ActionFloatBool = Engine::Delegate<void(float aFloat, bool aBool)>;
using ActionVectorBoolInt = Engine::Delegate<void(Engine::Vector2 aVec, bool aBool, int aInt)>;
using ActionString2 = Engine::Delegate<void(std::string aString1, std::string aString2)>;
using ActionStringInt = Engine::Delegate<void(std::string aString, int aInt)>;
using ActionIntString = Engine::Delegate<void(int aInt, std::string aString)>;
/// A damage number to show: the object hit, where, its kind and its amount.
using ActionDamageText =
    Engine::Delegate<void(std::shared_ptr<Engine::SceneObject> go, Engine::Vector3 pos, int type, float value)>;
/// A finished web request: its body and no error, or no body and the error text.
using ActionDownloadHandlerWithError =
    Engine::Delegate<void(std::optional<Engine::ScriptBuffer> aPayload, std::optional<std::string> aError)>;
/// One received game-server payload; the result is the handler's own status.
using ExternalNetResponseHandler = Engine::Delegate<int(Engine::ScriptBuffer aPayload)>;
/// One received ping (true) or pong (false).
using ExternalNetPingPongHandler = Engine::Delegate<int(bool aIsPing)>;
using FuncBool = Engine::Delegate<bool()>;

}  // namespace Quorvalin::Framework::JsIntegration
