/*
 * Blends fog from static weak references: volumes enter and leave through Register and Unregister,
 * and the global setting fills a single slot. OnLateFrame adds each volume that contains the point
 * into a zeroed Setting, tops the sum up from the global setting, and lets Setting::ApplyValue
 * divide by the total weight while writing it out. The references are weak, so readers lock them
 * first and skip what has expired.
 */
#include "host/effects/volumes/SceneSettingManager.h"

#include <algorithm>

#include "host/effects/volumes/SceneSettingVolume.h"
#include "host/effects/volumes/SceneSettingVolumeGlobal.h"
#include "platform/engine/scene/Transform.h"

namespace Quorvalin::Public {

void SceneSettingManager::Register(SceneSettingVolume& volume) {
    auto& list = volumeList;
    for (const auto& v : list)
        if (v.lock().get() == &volume) return;
    // A shared pointer must already own the volume, or shared_from_this has nothing to share.
    list.push_back(std::static_pointer_cast<SceneSettingVolume>(volume.shared_from_this()));
}

void SceneSettingManager::Unregister(SceneSettingVolume& volume) {
    auto& list = volumeList;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& v) {
                                  auto locked = v.lock();
                                  // Expired entries go in the same sweep, so the list sheds dead
                                  // volumes whenever one unregisters.
                                  return !locked || locked.get() == &volume;
                              }),
               list.end());
}

void SceneSettingManager::OvrrideGlobalSettingProxy(SceneSettingVolumeGlobal* settingProxy) {
    if (settingProxy)
        globalSettingProxy = std::static_pointer_cast<SceneSettingVolumeGlobal>(settingProxy->shared_from_this());
    else
        globalSettingProxy.reset();
}

std::vector<std::shared_ptr<SceneSettingVolume>> SceneSettingManager::Volumes() {
    std::vector<std::shared_ptr<SceneSettingVolume>> out;
    for (const auto& v : volumeList)
        if (auto locked = v.lock()) out.push_back(std::move(locked));
    return out;
}

std::shared_ptr<SceneSettingVolumeGlobal> SceneSettingManager::GlobalSetting() { return globalSettingProxy.lock(); }

void SceneSettingManager::RevertToDefault() {
    if (auto global = globalSettingProxy.lock()) global->globalFog.ApplyValue(1);
}

void SceneSettingManager::OnCreated() {
    if (volumeList.capacity() == 0) volumeList.reserve(4);
}
void SceneSettingManager::OnDisabled() { RevertToDefault(); }

void SceneSettingManager::OnLateFrame() {
    auto global = globalSettingProxy.lock();
    auto& list = volumeList;
    if (list.empty() && !global) return;
    auto* transform = GetTransform();
    const Engine::Vector3 p = transform ? transform->Position() : Engine::Vector3{};
    Setting sum;
    sum.fogColor = Engine::Color(0, 0, 0, 0);
    float remaining = 1;
    for (const auto& weak : list) {
        auto volume = weak.lock();
        if (!volume) continue;
        float factor = 0;
        const bool counts = volumeIn3D ? volume->Contains(p, factor) : volume->ContainsXZ(p, factor);
        if (!counts) continue;
        const float h = volume->weight * factor;
        sum.MixValue(volume->setting, h);
        // Overlapping volumes can push this below 0: two at full weight leave -1, and the sum is
        // then divided by 1 - (-1) = 2, which averages them.
        remaining -= h;
    }
    if (remaining > 0 && global) {
        sum.MixValue(global->globalFog, remaining);
        sum.ApplyValue(1);
    } else {
        // Without a global setting, a lone volume at h = 0.25 is divided by 0.25, so its fog shows
        // at full strength even in the fade band.
        sum.ApplyValue(1 - remaining);
    }
}

}  // namespace Quorvalin::Public
