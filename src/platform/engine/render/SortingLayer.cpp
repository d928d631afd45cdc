/*
 * Holds one process-wide list of layers whose position is the sorting value and whose id is the
 * lasting handle. Define replaces the list as a whole, and the lookups scan it from the back.
 */
#include "platform/engine/render/SortingLayer.h"

#include <algorithm>

#include "platform/engine/core/EngineLog.h"

namespace Engine {
namespace {

struct Layer {
    std::string name;
    int id;
};

struct Layers {
    std::vector<Layer> order{{"Default", 0}};
    int nextId = 1;
};

Layers& All() {
    static Layers layers;
    return layers;
}

}  // namespace

void SortingLayer::Define(const std::vector<std::string>& aNames) {
    auto& all = All();
    std::vector<Layer> order;
    if (std::find(aNames.begin(), aNames.end(), "Default") == aNames.end()) order.push_back({"Default", 0});
    for (const auto& name : aNames) {
        // Empty names and repeats are dropped, so the first occurrence fixes a layer's place.
        if (name.empty() || std::any_of(order.begin(), order.end(), [&](const Layer& l) { return l.name == name; }))
            continue;
        // Ids come from the previous order. Starting fresh, Back, Default, Front get 1, 0, 2;
        // defining only Front next gives Default 0, Front 2. The counter only grows, so a dropped
        // id is not handed out again.
        auto known = std::find_if(all.order.begin(), all.order.end(), [&](const Layer& l) { return l.name == name; });
        order.push_back({name, known != all.order.end() ? known->id : all.nextId++});
    }
    all.order = std::move(order);
}

std::vector<std::string> SortingLayer::Names() {
    std::vector<std::string> names;
    for (const auto& l : All().order) names.push_back(l.name);
    return names;
}

int SortingLayer::NameToID(const std::string& aName) {
    for (const auto& l : All().order)
        if (l.name == aName) return l.id;
    EngineLog::Warning("sorting layer '" + aName + "' does not exist; \"Default\" is used");
    return 0;
}

std::string SortingLayer::IDToName(int aId) {
    for (const auto& l : All().order)
        if (l.id == aId) return l.name;
    return {};
}

// Works because Define never admits an empty name.
bool SortingLayer::IsValid(int aId) { return !IDToName(aId).empty(); }

int SortingLayer::GetLayerValueFromID(int aId) {
    const auto& order = All().order;
    int defaultValue = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i].id == aId) return static_cast<int>(i);
        // Remembered in passing for the fallback: with Back, Default, Front as above, unknown id 9
        // yields 1.
        if (order[i].id == 0) defaultValue = static_cast<int>(i);
    }
    return defaultValue;
}

}  // namespace Engine
