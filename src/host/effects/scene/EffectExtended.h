#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Vector3.h"
#include "host/core/JsIntegration.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/ClipPlayer.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/TrailRenderer.h"
#include "platform/engine/scene/Component.h"

namespace Quorvalin::Framework::SceneEx {

/// The handle of one visual effect, placed on the effect's root: quality grading of its children,
/// playback speed with pause and resume, transparency, render-queue offset, scale, sorting and a timed
/// play. Its lists come from the effect's template. Material changes act on the renderers' shared
/// materials, so they reach every object that shares them; the render queues found first are put
/// back when the effect is destroyed. Main thread only.
class EffectExtended : public Engine::Component {
public:
    /// A child object shown only from a global effect grade on.
    struct ObjInfo {
        std::shared_ptr<Engine::SceneObject> Obj;
        /// The lowest SessionEffectGrade that shows the object.
        int32_t grade = 0;
    };
    /// A material collected from the renderers, with its render queue when it was collected.
    struct MaterialRef {
        std::shared_ptr<Engine::Material> mat;
        int32_t renderQueue = 0;
    };

    /// The one effect quality for every effect; default 2.
    QV_PROPERTY static int32_t SessionEffectGrade();
    QV_PROPERTY static void SessionEffectGrade(int32_t aGrade);

    std::vector<ObjInfo> EffectObjInfo;
    std::vector<std::shared_ptr<Engine::ParticleSystem>> ListPS;
    /// Every state of these players follows the speed.
    std::vector<std::shared_ptr<Engine::ClipPlayer>> ListAnim;
    std::vector<std::shared_ptr<Engine::Animator>> ListAmr;
    /// Cleared on Show and Hide, widened by SetScale.
    std::vector<std::shared_ptr<Engine::TrailRenderer>> ListTrail;
    /// Sorting, transparency and the render queue apply to their materials.
    std::vector<std::shared_ptr<Engine::Renderer>> ListRenderer;
    /// Length of one play, in seconds.
    float TimeLength = 0;
    /// The last uniform scale set by SetScale.
    float Scale = 1;
    /// Kept with the template; nothing in the host reads it.
    std::string mEffectName;
    static inline const std::string TransparencyMaterialParam = "_Transparency";
    /// What the Transparency getter returns; writing it changes nothing else.
    float mTransparency = 0;

    /// Grades the children by SessionEffectGrade, then applies the pending speed. The engine runs it
    /// on the component's first frame.
    void Start();
    /// Activates the object, clears the pause mark and the trails, and applies the pending speed.
    void Show();
    /// Deactivates the object, cancels the play timer and clears the trails.
    void Hide();
    /// Remembers the speed and sets 0; a second Pause does nothing.
    void Pause();
    /// When paused: restores the speed remembered by Pause.
    void Resume();
    /// Sets the speed of particles, clip states and animators; on an inactive object it waits until
    /// Show or Start.
    void SetSpeed(float aSpeed);
    /// The applied speed; default 1.
    QV_PROPERTY float Speed() const { return mSpeed; }
    /// Every particle system stops emitting; its live particles play out.
    void Stop();
    /// True while any particle system of ListPS has live particles of its own.
    QV_PROPERTY bool IsAlive() const;
    /// Stored clamped to 0..1; the materials' "_Transparency" gets the value as passed.
    QV_PROPERTY float Transparency() const { return mTransparency; }
    QV_PROPERTY void Transparency(float aValue);
    /// Each material's queue = its recorded queue + aValue; offsets do not add up.
    void OffsetRenderQueue(int32_t aValue);
    /// Each material's queue = its recorded queue.
    void RevertRenderQueue();
    /// The grade of the first EffectObjInfo entry for that object; 0 when none.
    int32_t GetDefaultGrade(const std::shared_ptr<Engine::SceneObject>& aChildObj) const;
    /// Uniform local scale; trail widths follow the change from Scale. 0 and values that are not finite
    /// are ignored; when Scale holds 0 or a value that is not finite, the trails keep their widths.
    void SetScale(float aScale);
    /// Local scale; Scale and the trails stay.
    void SetScale3(const Engine::Vector3& aScale);
    void SetSortingLayer(const std::string& aSortingLayer);
    void SetSortingOrder(int32_t aSortingOrder);
    /// World position of the effect.
    QV_PROPERTY Engine::Vector3 Position() const;
    QV_PROPERTY void Position(const Engine::Vector3& aPosition);
    /// With a positive TimeLength: after TimeLength seconds of frame time, calls `aCallback` (may be
    /// null) and then, with `aAutoDestroy`, destroys the effect's object. Schedules nothing when there
    /// is neither. False, with nothing scheduled, when TimeLength is 0 or less. An earlier play's timer
    /// keeps running; a timer whose effect is gone does nothing.
    bool Play(const JsIntegration::ActionVoid& aCallback, bool aAutoDestroy);
    void ClearTrails();

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    int32_t RenderQueueOffset() const { return mRenderQueueOffset; }
    void CollectMaterialsWhenNeeded();
    void SetQueues(int32_t aOffset);
    bool ObjectActive() const;

    std::vector<MaterialRef> mMaterials;
    float mSpeed = 1;
    int32_t mRenderQueueOffset = 0;
    float mSpeedBeforePause = 1;
    float mPendingSpeed = 1;
    bool mIsPause = false;
    int32_t mTimerId = -1;
};

}  // namespace Quorvalin::Framework::SceneEx
