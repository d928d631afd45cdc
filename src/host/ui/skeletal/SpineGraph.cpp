/*
 * Loads the object template named by a url, hosts it in a wrapper under the widget and keeps the
 * skeleton on its first child in step with the widget's properties. A url write frees the old
 * content and asks for a load; the sync and async paths both end in onSpineLoaded, which builds
 * the wrapper, applies the properties and adds the event relays. Property setters store their
 * value and go through OnChangeSpine, which does nothing until a skeleton is there, so values set
 * early take effect on load. mLoadSerial ties an async result to the last request.
 */
#include "host/ui/skeletal/SpineGraph.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "host/assets/core/AssetMgr.h"
#include "host/core/log/Log.h"
#include "host/core/paths/EnvPath.h"
#include "host/ui/gui/BGoWrapper.h"
#include "host/ui/skeletal/SkeletonAssets.h"
#include "platform/engine/bundle/TextAsset.h"
#include "platform/engine/core/EngineLog.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/template/ObjectTemplate.h"
#include "platform/skeleton/Animation.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/Skin.h"

namespace Quorvalin::Framework::Gui {

// Shared by all graphs and read only when ScaleHosted runs, so a new value reaches a graph at its
// next load or scale write.
int SpineGraph::DefaultScale = 100;

namespace {

// Local wall-clock milliseconds counted from the first day of year 1.
int64_t LocalClockMs() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int64_t unixMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    constexpr int64_t kYearOneToUnixMs = 62135596800000;
    // The UTC offset is in seconds, so UTC+2 adds 7,200,000 ms. The sum is far beyond 32 bits,
    // hence int64_t.
    return unixMs + static_cast<int64_t>(local.tm_gmtoff) * 1000 + kYearOneToUnixMs;
}

}  // namespace

void SpineGraph::url(const std::string& aUrl) {
    // Writing the url already held does nothing, even after a failed load; LoadExternal loads the
    // same url again.
    if (aUrl == _url) return;
    FreeExternal();
    _url = aUrl;
    LoadExternal();
}

void SpineGraph::color(const Engine::Color& aColor) {
    _color = Engine::Color(aColor.r, aColor.g, aColor.b, 0);
    Color(_color);
    OnChangeSpine("color");
    UpdateGear(kColorGear);
}

void SpineGraph::SetColor(uint32_t value) {
    // 0xFF8000 gives red 1, green 128/255 (about 0.5) and blue 0. Bits 24-31 are ignored, and
    // color() replaces the alpha of 1 with 0.
    color(Engine::Color(static_cast<float>((value >> 16) & 0xFF) / 255, static_cast<float>((value >> 8) & 0xFF) / 255,
                        static_cast<float>(value & 0xFF) / 255, 1));
}

void SpineGraph::animationName(const std::string& aName) {
    _animationName = aName;
    auto context = Context();
    context->animationName = aName;
    // Listeners run after the name is stored but before the track changes. If one writes another
    // name, the call below applies that later name, since it works from the field and not from
    // aName.
    Send(_onPreAnimationChanged, context);
    OnChangeSpine("animation");
}

void SpineGraph::skinName(const std::string& aName) {
    _skinName = aName;
    OnChangeSpine("skinName");
}

void SpineGraph::loop(bool aLoop) {
    if (aLoop == _loop) return;
    _loop = aLoop;
    OnChangeSpine("animation");
}

void SpineGraph::frame(int aFrame) {
    if (aFrame == _frame) return;
    _frame = aFrame;
    OnChangeSpine("animation");
    UpdateGear(kAnimationGear);
}

void SpineGraph::timeScale(float aScale) {
    if (aScale == _timeScale) return;
    _timeScale = aScale;
    OnChangeSpine("animation");
    UpdateGear(kAnimationGear);
}

void SpineGraph::bIgnoreEngineTimeScale(bool aIgnore) {
    if (aIgnore == _bIgnoreEngineTimeScale) return;
    _bIgnoreEngineTimeScale = aIgnore;
    OnChangeSpine("animation");
    UpdateGear(kAnimationGear);
}

void SpineGraph::frequencySeed(int aSeed) {
    if (aSeed == _frequencySeed) return;
    _frequencySeed = aSeed;
    OnChangeSpine("animation");
    UpdateGear(kAnimationGear);
}

void SpineGraph::playing(bool aPlaying) {
    if (aPlaying == _playing) return;
    _playing = aPlaying;
    OnChangeSpine("animation");
    UpdateGear(kAnimationGear);
    auto context = Context();
    context->playing = aPlaying;
    Send(_onSpinePlay, context);
}

void SpineGraph::scale(const Engine::Vector2& aScale) {
    Scale(aScale);
    ScaleHosted();
}

void SpineGraph::scaleX(float aX) {
    Scale(Engine::Vector2(aX, Scale().y));
    ScaleHosted();
}

void SpineGraph::scaleY(float aY) {
    Scale(Engine::Vector2(Scale().x, aY));
    ScaleHosted();
}

// The hosted object shows at the widget's scale times DefaultScale. The widget's own scale already
// reaches it through the widget's display object, which holds the wrapper, so the wrapper itself
// takes DefaultScale alone: scaling it by the widget's scale again would square that scale.
void SpineGraph::ScaleHosted() {
    auto native = NativeObject();
    auto object = native ? native->GameObject() : nullptr;
    if (!object) return;
    const auto scale = static_cast<float>(DefaultScale);
    object->GetTransform().LocalScale(Engine::Vector3(scale, scale, 1));
}

void SpineGraph::LoadExternal() {
    FreeExternal();
    const std::string& extension = Enviornment::EnvPath::TemplateExtension;
    // The size test keeps the subtraction below from wrapping around on a short url. A url without
    // the extension, or an empty one, leaves the widget with its old content freed and no load
    // started.
    if (_url.size() <= extension.size() ||
        _url.compare(_url.size() - extension.size(), extension.size(), extension) != 0)
        return;
    if (_loadSync)
        LoadSpineSync();
    else
        LoadSpineAsync();
}

void SpineGraph::FreeExternal() {
    ++mLoadSerial;  // a load still under way is no longer wanted
    // The object goes before the asset reference it was built from. The pointers are then cleared,
    // so a repeated call has nothing left to release; url() followed by LoadExternal makes such a
    // repeat.
    if (_mSpineGo) _mSpineGo->DestroyImmediate();
    if (_mAssetRef) _mAssetRef->Dispose();
    _mSpineGo.reset();
    _mAssetRef.reset();
    _spineAnimation.reset();
}

void SpineGraph::LoadSpineSync() {
    auto manager = AssetManager::AssetMgr::Instance();
    if (!manager) return;
    ++mLoadSerial;
    onSpineLoaded(manager->LoadAssetSync(_url, 2));
}

void SpineGraph::LoadSpineAsync() {
    auto manager = AssetManager::AssetMgr::Instance();
    if (!manager) return;
    // On a new widget, writing url A raises the serial to 3: one for each of the two FreeExternal
    // calls and one here. Writing url B raises it to 6, so A's late result, still carrying 3, is
    // turned away. The weak pointer keeps a pending load from holding the widget alive.
    const int serial = ++mLoadSerial;
    std::weak_ptr<SpineGraph> self = std::static_pointer_cast<SpineGraph>(shared_from_this());
    const std::string requested = _url;
    manager->LoadAssetAsync(
        _url,
        AssetManager::ActionAssetReference(
            [self, serial, requested](std::shared_ptr<AssetManager::AssetReference> aRef) {
                auto graph = self.lock();
                if (!graph || graph->IsDisposed() || graph->mLoadSerial != serial || graph->_url != requested) {
                    // Asked for by a url or a widget that is gone: its count goes back at once.
                    if (aRef) aRef->Dispose();
                    return;
                }
                graph->onSpineLoaded(aRef);
            }),
        2);
}

void SpineGraph::onSpineLoaded(const std::shared_ptr<AssetManager::AssetReference>& aAssetRef) {
    if (!aAssetRef || aAssetRef->Errno() != AssetManager::LoadErrno::Ok) {
        // The code is read before Recycle gives the reference back. A failure returns before
        // anything hosted is touched.
        const auto code = aAssetRef ? aAssetRef->Errno() : AssetManager::LoadErrno::Unknown;
        if (aAssetRef) aAssetRef->Recycle();
        if (code == AssetManager::LoadErrno::AssetMgrResetting)
            Log::Info("Load Spine Failed. Url=" + _url + ".");
        else
            Log::Fatal("Load Spine Failed. Url=" + _url + ".");
        return;
    }
    SkeletonAssets::Install();
    // A second result for this url replaces the first rather than standing beside it.
    if (_mSpineGo) _mSpineGo->DestroyImmediate();
    if (_mAssetRef && _mAssetRef != aAssetRef) _mAssetRef->Dispose();
    _mAssetRef = aAssetRef;
    _spineAnimation.reset();
    _mSpineGo.reset();
    // An asset that is not text or does not parse leaves _mSpineGo null. The wrapper is still
    // built around nothing, and the check further down logs the case and stops.
    if (auto text = std::dynamic_pointer_cast<Engine::TextAsset>(aAssetRef->Asset()))
        if (auto objectTemplate = Engine::ObjectTemplate::Parse(text->Text()))
            _mSpineGo = objectTemplate->Instantiate();

    // Read before the native object is swapped and written back once the new one is in place,
    // because ScaleHosted needs the new wrapper's object to give it DefaultScale.
    const Engine::Vector2 remembered = Scale();
    FreeGoWrapper();
    _content = std::make_shared<Toolkit::GoWrapper>();
    if (_supportClip) {
        // The hooks have to be set before SetWrapTarget, during which the copies are made. They
        // hold a bare pointer to this graph, which is why FreeGoWrapper empties them.
        _content->OnCloneMaterials = [this](const Toolkit::GoWrapper::MaterialMap& aClones) {
            MaterialOverride(aClones);
        };
        _content->OnRestoreMaterials = [this] { CleanMaterialOverride(); };
    }
    _content->SetWrapTarget(_mSpineGo, _supportClip);
    SetNativeObject(_content);
    scale(remembered);

    if (!_mSpineGo) {
        Log::Warn("Spine " + _url + " is no object template.");
        return;
    }
    auto& root = _mSpineGo->GetTransform();
    if (root.ChildCount() == 0) {
        Log::Warn("Spine " + _url + " has no child to carry its skeleton.");
        return;
    }
    auto first = root.GetChild(0);
    auto firstObject = first ? first->Owner() : nullptr;
    _spineAnimation = firstObject ? firstObject->Get<Skeleton::SkeletonAnimation>() : nullptr;
    // Without the component the object stays hosted, but no property drives it and onSpineChanged
    // is not sent.
    if (!_spineAnimation) return;
    // The copies were made while hosting, before the skeleton was known.
    if (_supportClip) MaterialOverride(_content->ClonedMaterials());

    Engine::EngineLog::Info("Spawn Spine " + _url + ".");
    // Sent before the properties are applied, so what a listener sets here is already part of the
    // first application.
    auto changed = Context();
    changed->skeleton = _spineAnimation;
    Send(_onSpineChanged, changed);
    OnChangeSpine("");

    if (auto state = _spineAnimation->AnimationState()) {
        std::weak_ptr<SpineGraph> self = std::static_pointer_cast<SpineGraph>(shared_from_this());
        // Takes a pointer to the field rather than the listener itself, so a listener first
        // created after loading is still found when a notice arrives. The weak pointer keeps the
        // animation state from owning the widget.
        auto relay = [self](std::shared_ptr<Toolkit::EventListener> SpineGraph::* aListener) {
            return Engine::Delegate<void(std::shared_ptr<Skeleton::TrackEntry>)>(
                [self, aListener](std::shared_ptr<Skeleton::TrackEntry> aEntry) {
                    auto graph = self.lock();
                    if (!graph || graph->IsDisposed()) return;
                    auto context = graph->Context();
                    context->entry = std::move(aEntry);
                    graph->Send(graph.get()->*aListener, context);
                });
        };
        state->OnStart.Add(relay(&SpineGraph::_onSpineStart));
        state->OnEnd.Add(relay(&SpineGraph::_onSpineEnd));
        state->OnComplete.Add(relay(&SpineGraph::_onSpineComplete));
        state->OnEvent.Add(Engine::Delegate<void(std::shared_ptr<Skeleton::TrackEntry>, Skeleton::SkeletonEvent)>(
            [self](std::shared_ptr<Skeleton::TrackEntry> aEntry, Skeleton::SkeletonEvent aEvent) {
                auto graph = self.lock();
                if (!graph || graph->IsDisposed()) return;
                auto context = graph->Context();
                context->entry = std::move(aEntry);
                context->initiator = std::move(aEvent);
                graph->Send(graph->_onSpineEvent, context);
            }));
        // The relays were added after the first application, so a start notice raised by it
        // reached no listener. This send stands in for it, and is left out while paused.
        if (_playing) {
            auto started = Context();
            started->entry = state->GetCurrent(0);
            Send(_onSpineStart, started);
        }
    }
    // The empty name used above covers animation and skin but not color.
    OnChangeSpine("color");
}

void SpineGraph::OnChangeSpine(const std::string& aPropertyName) {
    if (!_spineAnimation || !_spineAnimation->Skeleton()) return;
    auto& skeleton = *_spineAnimation->Skeleton();
    if (aPropertyName == "color") {
        // Keeps the skeleton's own alpha: _color carries alpha 0 after any write, and copying it
        // would make the skeleton transparent.
        skeleton.color = Engine::Color(_color.r, _color.g, _color.b, skeleton.color.a);
        _spineAnimation->UpdateSkeleton(0);
        return;
    }
    if (aPropertyName == "animation" || aPropertyName.empty()) ApplyAnimation(aPropertyName == "animation");
    if (aPropertyName == "skinName" || aPropertyName.empty()) ApplySkin();
}

// An unknown name clears track 0. A running or looping entry of the same animation keeps its time
// and only takes the loop flag. A finished one-shot, or _forceChange, restarts it from 0, so even
// a timeScale write replays a finished one-shot. A different animation replaces the entry with no
// blend.
void SpineGraph::ApplyAnimation(bool aWithPoseUpdate) {
    auto state = _spineAnimation->AnimationState();
    auto animation = _spineAnimation->Data()->FindAnimation(_animationName);
    if (!animation) {
        state->ClearTrack(0);
    } else {
        auto entry = state->GetCurrent(0);
        if (!entry) {
            state->SetAnimation(0, animation, _loop)->MixDuration(0);
            _forceChange = false;
        } else if (entry->Animation() == animation && !_forceChange && (!entry->IsComplete() || entry->Loop())) {
            entry->Loop(_loop);
        } else {
            if (entry->Animation() == animation) {
                entry->TrackTime(0);
                entry->Loop(_loop);
            } else {
                state->SetAnimation(0, animation, _loop)->MixDuration(0);
            }
            _forceChange = false;
        }
        auto current = state->GetCurrent(0);
        // The notices above may have changed the track.
        if (current && current->Animation() == animation) {
            const float length = current->AnimationEnd() - current->AnimationStart();
            if (_playing) {
                current->TimeScale(_timeScale);
                const auto duration = static_cast<int32_t>(std::floor(length * 1000));
                // For a 2 s animation, duration is 2000; a clock of 63900000001500 and a seed of
                // 300 leave 1200, so the track stands at 1.2 s. The remainder is taken in 64 bits
                // because a float could not hold the clock to the millisecond. This also overrides
                // a restart's time of 0.
                if (duration >= 1 && _frequencySeed >= 1)
                    current->TrackTime(static_cast<float>((LocalClockMs() - _frequencySeed) % duration) / 1000);
            } else {
                // Frame 25 of a 2 s animation shows 0.5 s; 150 is held to 2 s and a negative frame
                // to 0.
                current->TimeScale(0);
                current->TrackTime(length * std::clamp(static_cast<float>(_frame) / 100, 0.0f, 1.0f));
            }
        }
    }
    if (aWithPoseUpdate) _spineAnimation->UpdateSkeleton(0);
}

void SpineGraph::ApplySkin() {
    auto& skeleton = *_spineAnimation->Skeleton();
    const auto& data = *_spineAnimation->Data();
    // An empty name asks for the default skin; if that or the named skin is missing, the first
    // skin is used.
    auto skin = _skinName.empty() ? data.DefaultSkin() : data.FindSkin(_skinName);
    if (!skin && !data.Skins().empty()) skin = data.Skins().front();
    // Leaving early for the skin already worn keeps a full application from resetting the slots.
    if (!skin || skin == skeleton.Skin()) return;
    skeleton.Skin(skin);
    skeleton.SetSlotsToSetupPose();
    _spineAnimation->UpdateSkeleton(0);
}

void SpineGraph::Replay() {
    // With no skeleton loaded the flag simply stays set for the next application. A paused graph
    // still ends on its frame, not on time 0.
    _forceChange = true;
    OnChangeSpine("");
}

void SpineGraph::FreeGoWrapper() {
    if (NativeObject()) SetNativeObject(nullptr);
    if (_content) {
        _content->OnCloneMaterials = nullptr;
        _content->OnRestoreMaterials = nullptr;
    }
    _content.reset();
}

void SpineGraph::MaterialOverride(
    const std::map<std::shared_ptr<Engine::Material>, std::shared_ptr<Engine::Material>>& aOverrides) {
    if (!_spineAnimation) return;
    for (const auto& [source, clone] : aOverrides) _spineAnimation->SetMaterialOverride(source, clone);
}

void SpineGraph::CleanMaterialOverride() {
    if (_spineAnimation) _spineAnimation->ClearMaterialOverrides();
}

void SpineGraph::Dispose() {
    // Raising the serial in FreeExternal makes a load that ends later hand its reference back.
    GGraph::Dispose();
    FreeExternal();
}

std::shared_ptr<Toolkit::EventListener> SpineGraph::Listener(std::shared_ptr<Toolkit::EventListener>& aField,
                                                             const char* aType) {
    // Made on first request, so Send sees null for events nobody has asked about.
    if (!aField) aField = std::make_shared<Toolkit::EventListener>(aType);
    return aField;
}

std::shared_ptr<SpineEventContext> SpineGraph::Context() {
    auto context = std::make_shared<SpineEventContext>();
    context->Sender(std::static_pointer_cast<Toolkit::GObject>(shared_from_this()));
    return context;
}

void SpineGraph::Send(const std::shared_ptr<Toolkit::EventListener>& aListener,
                      const std::shared_ptr<SpineEventContext>& aContext) {
    if (!aListener || aListener->IsEmpty() || IsDisposed()) return;
    aContext->type = aListener->Type();
    aListener->Call(aContext);
}

}  // namespace Quorvalin::Framework::Gui
