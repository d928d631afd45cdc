#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Markers.h"
#include "host/devtools/automation/ByteBuilder.h"

namespace Quorvalin::Velkor {

using Json = nlohmann::ordered_json;
/// A method whose result the JSON writer serialises. `aParams` is null when the request has no "params".
using RpcMethod = std::function<Json(const Json::array_t* aParams)>;
/// A method that writes its result's JSON text into the reply buffer itself.
using RpcMethodBB = std::function<void(const Json::array_t* aParams, ByteBuilder& aOut)>;

/// JSON-RPC 2.0 requests to replies, by two method tables. Main thread only.
class QV_NO_SCRIPT RPCParser {
public:
    RPCParser();

    /// Puts a method into its table, replacing one of the same name there.
    void addRpcMethod(const std::string& aName, RpcMethod aMethod);
    void addRpcMethodBB(const std::string& aName, RpcMethodBB aMethod);

    /// The reply in the reply buffer, or null for a request without "method" (logged). `aMethod`
    /// receives the method's name, "unknown" without one. A message that is not a JSON object, or
    /// whose "params" is not an array, throws: it gets no reply.
    ByteBuilder* HandleMessage(const std::string& aJson, std::string& aMethod);

    /// {"jsonrpc":"2.0","id":...,"result":...}
    std::string formatResponse(const Json& aId, const Json& aResult) const;
    /// {"jsonrpc":"2.0","id":...,"error":{"code":1,"message":...}}, with "data" when given.
    std::string formatResponseError(const Json& aId, const Json* aData, const std::string& aMessage) const;

    /// The id as writer replies quote it: a text as it is, nothing for none, else its JSON form.
    static std::string IdText(const Json& aId);

private:
    std::map<std::string, RpcMethod> RPCHandler;
    std::map<std::string, RpcMethodBB> RPCHandlerBB;
    ByteBuilder responseBB;
};

}  // namespace Quorvalin::Velkor
