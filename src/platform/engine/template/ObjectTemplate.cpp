/*
 * Turns template text into a checked JSON tree and makes objects from it on demand. Load hands the
 * file's text to Parse, which has SceneBuilder check the root before a template is created;
 * Instantiate only reads the stored tree, so it can be repeated.
 */
#include "platform/engine/template/ObjectTemplate.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/template/SceneBuilder.h"

namespace Engine {

// Defined here because the header only forward-declares the JSON type, which the unique_ptr needs
// complete.
ObjectTemplate::ObjectTemplate() = default;
ObjectTemplate::~ObjectTemplate() = default;

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(const std::string& aJson) {
    // With exceptions off, bad text yields a discarded value, tested below.
    auto document = nlohmann::json::parse(aJson, nullptr, false);
    std::string error;
    if (document.is_discarded())
        error = "not JSON";
    else if (!document.is_object() || !document.contains("root"))
        error = "a template needs a \"root\" object";
    else
        SceneBuilder::CheckNode(document["root"], error);
    if (!error.empty()) {
        EngineLog::Warning("template refused: " + error);
        return nullptr;
    }
    auto result = std::make_shared<ObjectTemplate>();
    result->mRoot = std::make_unique<nlohmann::json>(std::move(document["root"]));
    return result;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Load(const std::string& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) {
        EngineLog::Warning("template: cannot read " + aPath);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto result = Parse(text.str());
    if (!result) EngineLog::Warning("template: " + aPath + " was refused");
    return result;
}

// A template made without Parse has no root and reads as an empty name.
std::string ObjectTemplate::Name() const { return mRoot ? mRoot->value("name", std::string("SceneObject")) : ""; }

std::shared_ptr<SceneObject> ObjectTemplate::Instantiate(Transform* aParent) const {
    return mRoot ? SceneBuilder::Instantiate(*mRoot, aParent) : nullptr;
}

}  // namespace Engine
