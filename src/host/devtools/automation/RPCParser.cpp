#include "host/devtools/automation/RPCParser.h"

#include <stdexcept>

#include "base/Error.h"
#include "platform/engine/core/EngineLog.h"

namespace Quorvalin::Velkor {

using Engine::EngineLog;

namespace {

std::string Dump(const Json& aValue) { return aValue.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string FullText(const std::exception& aError) {
    std::string text = std::string("Exception: ") + aError.what();
    if (const auto* error = dynamic_cast<const Engine::Error*>(&aError); error && !error->StackTrace().empty())
        text += "\n" + error->StackTrace();
    return text;
}

}  // namespace

RPCParser::RPCParser() : responseBB(1024, 1048576) {}

void RPCParser::addRpcMethod(const std::string& aName, RpcMethod aMethod) { RPCHandler[aName] = std::move(aMethod); }

void RPCParser::addRpcMethodBB(const std::string& aName, RpcMethodBB aMethod) {
    RPCHandlerBB[aName] = std::move(aMethod);
}

std::string RPCParser::IdText(const Json& aId) {
    if (aId.is_null()) return "";
    if (aId.is_string()) return aId.get<std::string>();
    return Dump(aId);
}

std::string RPCParser::formatResponse(const Json& aId, const Json& aResult) const {
    Json reply;
    reply["jsonrpc"] = "2.0";
    reply["id"] = aId;
    reply["result"] = aResult;
    return Dump(reply);
}

std::string RPCParser::formatResponseError(const Json& aId, const Json* aData, const std::string& aMessage) const {
    Json error;
    error["code"] = 1;
    error["message"] = aMessage;
    if (aData) error["data"] = *aData;
    Json reply;
    reply["jsonrpc"] = "2.0";
    reply["id"] = aId;
    reply["error"] = std::move(error);
    return Dump(reply);
}

ByteBuilder* RPCParser::HandleMessage(const std::string& aJson, std::string& aMethod) {
    aMethod = "unknown";
    const Json request = Json::parse(aJson);
    if (!request.is_object()) throw std::invalid_argument("request is not a JSON object");
    const auto method = request.find("method");
    if (method == request.end()) {
        EngineLog::Info("ignore message without method");
        return nullptr;
    }
    aMethod = method->is_string() ? method->get<std::string>() : Dump(*method);
    const Json::array_t* params = nullptr;
    if (const auto found = request.find("params"); found != request.end()) {
        if (!found->is_array()) throw std::invalid_argument("params is not an array");
        params = &found->get_ref<const Json::array_t&>();
    }
    Json id;
    if (const auto found = request.find("id"); found != request.end()) id = *found;

    responseBB.Reset();
    try {
        if (const auto value = RPCHandler.find(aMethod); value != RPCHandler.end()) {
            responseBB.Append(formatResponse(id, value->second(params)));
        } else {
            const auto writer = RPCHandlerBB.find(aMethod);
            if (writer == RPCHandlerBB.end()) throw std::invalid_argument("method not found: " + aMethod);
            responseBB.Append("{\"jsonrpc\":\"2.0\",\"id\":\"");
            responseBB.AppendEscaped(IdText(id));
            responseBB.Append("\",\"result\":");
            writer->second(params, responseBB);
            responseBB.Append("}");
        }
    } catch (const std::exception& e) {
        EngineLog::Warning(e.what());
        responseBB.Reset();
        responseBB.Append(formatResponseError(id, nullptr, FullText(e)));
    }
    return &responseBB;
}

}  // namespace Quorvalin::Velkor
