#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/Color.h"
#include "base/Vector2.h"
#include "host/assets/runtime/AssetReference.h"
#include "host/ui/skeletal/SpineEventContext.h"
#include "platform/engine/render/Material.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/toolkit/display/GoWrapper.h"
#include "platform/toolkit/event/EventListener.h"
#include "platform/toolkit/widget/GGraph.h"

namespace Quorvalin::Framework::Gui {

/// The graph widget of every UI package: given a url naming an object template whose first child
/// carries a skeleton, it loads and hosts the template and drives track 0 of the skeleton from its
/// properties, relaying the skeleton's notices as toolkit events. Only the last load asked for is
/// shown; a load that ends after the url changed or the widget was disposed is returned unused.
/// Main thread.
class SpineGraph : public Toolkit::GGraph {
public:
    /// The factor between the widget's scale and the hosted object's local scale.
    static int DefaultScale;

    std::string ClassName() const override { return "SpineGraph"; }

    QV_PROPERTY std::string url() const { return _url; }
    QV_PROPERTY void url(const std::string& aUrl);
    /// Every write stores alpha 0.
    QV_PROPERTY Engine::Color color() const { return _color; }
    QV_PROPERTY void color(const Engine::Color& aColor);
    /// Bits 16-23 red, 8-15 green, 0-7 blue.
    void SetColor(uint32_t value);
    QV_PROPERTY std::string animationName() const { return _animationName; }
    QV_PROPERTY void animationName(const std::string& aName);
    QV_PROPERTY std::string skinName() const { return _skinName; }
    QV_PROPERTY void skinName(const std::string& aName);
    QV_PROPERTY bool loop() const { return _loop; }
    QV_PROPERTY void loop(bool aLoop);
    /// While paused, the pose shown as a percentage 0..100 of the animation.
    QV_PROPERTY int frame() const { return _frame; }
    QV_PROPERTY void frame(int aFrame);
    QV_PROPERTY bool playing() const { return _playing; }
    QV_PROPERTY void playing(bool aPlaying);
    QV_PROPERTY float timeScale() const { return _timeScale; }
    QV_PROPERTY void timeScale(float aScale);
    QV_PROPERTY bool bIgnoreEngineTimeScale() const { return _bIgnoreEngineTimeScale; }
    QV_PROPERTY void bIgnoreEngineTimeScale(bool aIgnore);
    /// Above 0: the phase of a playing track follows the clock, alike for every graph of that seed.
    QV_PROPERTY int frequencySeed() const { return _frequencySeed; }
    QV_PROPERTY void frequencySeed(int aSeed);
    /// The next application restarts the animation even when it is the same one.
    QV_PROPERTY bool forceChange() const { return _forceChange; }
    QV_PROPERTY void forceChange(bool aForce) { _forceChange = aForce; }
    QV_PROPERTY bool loadSync() const { return _loadSync; }
    QV_PROPERTY void loadSync(bool aSync) { _loadSync = aSync; }
    /// Hosts the next loaded template with copies of its materials, so that the clipping of the
    /// components above cuts the skeleton too. Default false.
    QV_PROPERTY bool SupportClip() const { return _supportClip; }
    QV_PROPERTY void SupportClip(bool aSupport) { _supportClip = aSupport; }
    QV_PROPERTY std::shared_ptr<Skeleton::SkeletonAnimation> spineAnimation() const { return _spineAnimation; }
    QV_PROPERTY Engine::Vector2 scale() const { return Scale(); }
    QV_PROPERTY void scale(const Engine::Vector2& aScale);
    QV_PROPERTY float scaleX() const { return Scale().x; }
    QV_PROPERTY void scaleX(float aX);
    QV_PROPERTY float scaleY() const { return Scale().y; }
    QV_PROPERTY void scaleY(float aY);

    QV_PROPERTY std::shared_ptr<Toolkit::EventListener> onSpineStart() {
        return Listener(_onSpineStart, "onSpineStart");
    }
    QV_PROPERTY std::shared_ptr<Toolkit::EventListener> onSpineEnd() { return Listener(_onSpineEnd, "onSpineEnd"); }
    QV_PROPERTY std::shared_ptr<Toolkit::EventListener> onSpineComplete() {
        return Listener(_onSpineComplete, "onSpineComplete");
    }
    QV_PROPERTY std::shared_ptr<Toolkit::EventListener> onSpineEvent() {
        return Listener(_onSpineEvent, "onSpineEvent");
    }
    QV_PROPERTY std::shared_ptr<Toolkit::EventListener> onSpinePlay() { return Listener(_onSpinePlay, "onSpinePlay"); }
    QV_PROPERTY std::shared_ptr<Toolkit::EventListener> onSpineChanged() {
        return Listener(_onSpineChanged, "onSpineChanged");
    }
    QV_PROPERTY std::shared_ptr<Toolkit::EventListener> onPreAnimationChanged() {
        return Listener(_onPreAnimationChanged, "onPreAnimationChanged");
    }

    void LoadExternal();
    void FreeExternal();
    void LoadSpineSync();
    void LoadSpineAsync();
    void onSpineLoaded(const std::shared_ptr<AssetManager::AssetReference>& aAssetRef);
    /// Restarts the current animation from time 0.
    void Replay();
    void FreeGoWrapper();
    /// Copies each (source, clone) pair into the loaded skeleton's override map.
    QV_NO_SCRIPT void MaterialOverride(
        const std::map<std::shared_ptr<Engine::Material>, std::shared_ptr<Engine::Material>>& aOverrides);
    void CleanMaterialOverride();
    void Dispose() override;

    /// Applies a property ("color", "animation", "skinName", or "" for everything) to the skeleton.
    QV_NO_SCRIPT void OnChangeSpine(const std::string& aPropertyName);

private:
    std::shared_ptr<Toolkit::EventListener> Listener(std::shared_ptr<Toolkit::EventListener>& aField,
                                                     const char* aType);
    void Send(const std::shared_ptr<Toolkit::EventListener>& aListener,
              const std::shared_ptr<SpineEventContext>& aContext);
    std::shared_ptr<SpineEventContext> Context();
    void ApplyAnimation(bool aWithPoseUpdate);
    void ApplySkin();
    void ScaleHosted();

    std::string _url;
    Engine::Color _color{1, 1, 1, 1};
    std::string _animationName;
    std::string _skinName;
    bool _loop = false;
    int _frame = 0;
    bool _playing = true;
    bool _forceChange = true;
    bool _loadSync = false;
    float _timeScale = 1;
    int _frequencySeed = 0;
    bool _bIgnoreEngineTimeScale = false;
    std::shared_ptr<Toolkit::EventListener> _onSpineStart;
    std::shared_ptr<Toolkit::EventListener> _onSpineEnd;
    std::shared_ptr<Toolkit::EventListener> _onSpineComplete;
    std::shared_ptr<Toolkit::EventListener> _onSpineEvent;
    std::shared_ptr<Toolkit::EventListener> _onSpinePlay;
    std::shared_ptr<Toolkit::EventListener> _onSpineChanged;
    std::shared_ptr<Toolkit::EventListener> _onPreAnimationChanged;
    std::shared_ptr<AssetManager::AssetReference> _mAssetRef;
    std::shared_ptr<Engine::SceneObject> _mSpineGo;
    std::shared_ptr<Skeleton::SkeletonAnimation> _spineAnimation;
    bool _supportClip = false;
    std::shared_ptr<Toolkit::GoWrapper> _content;
    // Counts the loads asked for; a result is used only when it answers the last one.
    int mLoadSerial = 0;
};

}  // namespace Quorvalin::Framework::Gui
