/*
 * Builds a pipeline asset from JSON text and manages the life of its features. Load finds each
 * feature's type in the registry, makes an instance, sets its fields by reflection and passes it
 * to AddFeature, which calls Create. Dispose follows when the feature is removed or the asset is
 * destroyed. One shared slot holds the current asset.
 */
#include "platform/engine/render/RenderPipelineAsset.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "base/TypeInfo.h"
#include "base/Variant.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/render/RendererFeature.h"

namespace Engine {
namespace {

std::shared_ptr<RenderPipelineAsset>& CurrentAsset() {
    static std::shared_ptr<RenderPipelineAsset> current;
    return current;
}

// Sets the fields of a new feature from its entry; what does not fit is a warning.
void FillFields(Object& aFeature, const TypeInfo& aType, const nlohmann::json& aFields, const std::string& aWhere) {
    for (const auto& [name, value] : aFields.items()) {
        const MemberInfo* member = aType.FindMember(name);
        // Only instance fields and properties with a setter can be filled; any other name is
        // skipped with a warning and the remaining fields are still tried.
        if (!member || member->isStatic || !member->set ||
            (member->kind != MemberKind::Field && member->kind != MemberKind::Property)) {
            EngineLog::Warning(aWhere + ": " + aType.FullName() + " has no field '" + name + "' to set");
            continue;
        }
        if (!member->set(&aFeature, Variant::FromJson(value)))
            EngineLog::Warning(aWhere + ": " + aType.FullName() + "." + name + " does not take " + value.dump());
    }
}

}  // namespace

RenderPipelineAsset::~RenderPipelineAsset() {
    // Features are shared, so one may outlive the asset; it is disposed here even if someone else
    // still holds it.
    for (auto& feature : mFeatures) feature->Dispose();
}

std::shared_ptr<RenderPipelineAsset> RenderPipelineAsset::Load(const std::string& aText, const std::string& aOrigin) {
    const std::string where = "render pipeline asset " + aOrigin;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the check below.
    const auto doc = nlohmann::json::parse(aText, nullptr, false);
    if (!doc.is_object() || (doc.contains("features") && !doc["features"].is_array())) {
        EngineLog::Error(where + ": not a JSON object with a list of \"features\"");
        return nullptr;
    }
    auto asset = std::make_shared<RenderPipelineAsset>();
    asset->mName = doc.value("name", aOrigin);
    // Goes through the setter, which raises counts below 1 to 1; a value that is not an integer
    // leaves the default.
    if (doc.contains("msaa") && doc["msaa"].is_number_integer()) asset->MsaaSampleCount(doc["msaa"].get<int>());
    if (!doc.contains("features")) return asset;
    for (const auto& entry : doc["features"]) {
        // An entry that is not an object gets an empty type name and ends in the same error as an
        // unknown type.
        const std::string type = entry.is_object() ? entry.value("type", "") : "";
        const TypeInfo* info = type.empty() ? nullptr : TypeRegistry::Find(type);
        std::shared_ptr<Object> made = info ? info->CreateInstance() : nullptr;
        // The cast gives null both for a null instance and for an object of another class, so one
        // check covers both; info then picks the wording of the error.
        auto feature = std::dynamic_pointer_cast<RendererFeature>(made);
        if (!feature) {
            EngineLog::Error(where + ": feature type '" + type + "' is " +
                             (info ? "not a renderer feature" : "not known") + "; it is left out");
            continue;
        }
        feature->Name(entry.value("name", info->Name()));
        feature->IsActive(entry.value("active", true));
        if (entry.contains("fields") && entry["fields"].is_object())
            FillFields(*feature, *info, entry["fields"], where);
        // Comes last because AddFeature calls Create, which must find the name, active flag and
        // fields already set.
        asset->AddFeature(feature);
    }
    return asset;
}

void RenderPipelineAsset::AddFeature(const std::shared_ptr<RendererFeature>& aFeature) {
    // Null and listed features are ignored, so Create is not run again for a feature already in
    // the list.
    if (!aFeature || std::find(mFeatures.begin(), mFeatures.end(), aFeature) != mFeatures.end()) return;
    mFeatures.push_back(aFeature);
    aFeature->Create();
}

void RenderPipelineAsset::RemoveFeature(const std::shared_ptr<RendererFeature>& aFeature) {
    auto it = std::find(mFeatures.begin(), mFeatures.end(), aFeature);
    if (it == mFeatures.end()) return;
    (*it)->Dispose();
    mFeatures.erase(it);
}

std::shared_ptr<RenderPipelineAsset> RenderPipelineAsset::Current() { return CurrentAsset(); }

// Replacing the asset releases the previous one; if this was its last holder, its destructor
// disposes its features.
void RenderPipelineAsset::Current(const std::shared_ptr<RenderPipelineAsset>& aAsset) { CurrentAsset() = aAsset; }

}  // namespace Engine
