#pragma once

#include <cstdint>
#include <vector>

#include "base/Color.h"
#include "base/Vector3.h"
#include "platform/engine/particles/ParticleEmission.h"
#include "platform/engine/particles/ParticleLifetime.h"
#include "platform/engine/particles/ParticleMain.h"
#include "platform/engine/particles/ParticleShape.h"
#include "platform/engine/particles/ParticleStopMode.h"
#include "platform/engine/particles/ParticleTextureSheet.h"
#include "platform/engine/particles/ParticleTrails.h"
#include "platform/engine/scene/Component.h"

namespace Engine {

/// Emits and moves particles; a ParticleSystemRenderer on the same object draws them.
///
/// While playing, each frame runs the simulation for the frame's game time times
/// ParticleMain::SimulationSpeed: particles age and die, new ones are emitted by rate and bursts
/// from the shape, and all move by their velocity, gravity and the velocity over lifetime. A
/// stopped system emits nothing but lets live particles play out; a paused one stands still.
/// Play, Stop and the like act on the systems of child objects too unless told otherwise.
/// Main thread only.
class ParticleSystem : public Component {
public:
    /// No system holds more particles than this, whatever MaxParticles says.
    static constexpr int kParticleLimit = 100000;

    /// One live particle, in the simulation space.
    struct QV_NO_SCRIPT Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float rotation = 0;  // degrees
        float size = 1;      // start size; the lifetime curve applies on top
        Color color;         // start colour
        bool trailed = false;
        struct Point {
            Vector3 position;
            float age;  // seconds since the point was taken
        };
        std::vector<Point> trail;  // oldest first
    };
    /// A trail left by a particle that died while DieWithParticles is off.
    struct QV_NO_SCRIPT Orphan {
        std::vector<Particle::Point> points;
        float lifetime;  // how long each point lasts
        float size;
        Color color;
    };

    QV_PROPERTY ParticleMain Main() const { return mMain; }
    QV_PROPERTY void Main(const ParticleMain& aMain) { mMain = aMain; }
    QV_PROPERTY ParticleEmission Emission() const { return mEmission; }
    QV_PROPERTY void Emission(const ParticleEmission& aEmission) { mEmission = aEmission; }
    QV_PROPERTY ParticleShape Shape() const { return mShape; }
    QV_PROPERTY void Shape(const ParticleShape& aShape) { mShape = aShape; }
    QV_PROPERTY ParticleLifetime OverLifetime() const { return mLifetime; }
    QV_PROPERTY void OverLifetime(const ParticleLifetime& aLifetime) { mLifetime = aLifetime; }
    QV_PROPERTY ParticleTextureSheet TextureSheet() const { return mSheet; }
    QV_PROPERTY void TextureSheet(const ParticleTextureSheet& aSheet) { mSheet = aSheet; }
    QV_PROPERTY ParticleTrails Trails() const { return mTrails; }
    QV_PROPERTY void Trails(const ParticleTrails& aTrails) { mTrails = aTrails; }

    /// Seed of the random numbers of shapes and trail shares. A new seed is drawn at every Play from a
    /// stopped state unless UseAutoRandomSeed is off. Default on.
    QV_PROPERTY bool UseAutoRandomSeed() const { return mAutoSeed; }
    QV_PROPERTY void UseAutoRandomSeed(bool aAuto) { mAutoSeed = aAuto; }
    QV_PROPERTY int RandomSeed() const { return static_cast<int>(mSeed); }
    QV_PROPERTY void RandomSeed(int aSeed) { mSeed = static_cast<uint32_t>(aSeed); }

    /// Starts or resumes playing. A stopped system starts a new cycle.
    void Play(bool aWithChildren = true);
    /// Stops emitting.
    void Stop(bool aWithChildren = true, ParticleStopMode aMode = ParticleStopMode::StopEmitting);
    /// Freezes the system where it is; Play resumes.
    void Pause(bool aWithChildren = true);
    /// Removes every particle and trail.
    void Clear(bool aWithChildren = true);
    /// Runs `aSeconds` of simulation at once, in steps of at most 0.02 s, as a playing system would
    /// (a stopped one starts), then pauses. Negative values count as 0, more than 600 s as 600.
    void Simulate(float aSeconds, bool aWithChildren = true);
    /// Emits `aCount` particles now, playing or not, emission settings or not, as far as
    /// MaxParticles allows.
    void Emit(int aCount);
    /// Has live particles or trails, or is playing and will emit more.
    bool IsAlive(bool aWithChildren = true) const;

    QV_PROPERTY bool IsPlaying() const { return mState == State::Playing; }
    QV_PROPERTY bool IsPaused() const { return mState == State::Paused; }
    QV_PROPERTY bool IsStopped() const { return mState == State::Stopped; }
    /// Live particles.
    QV_PROPERTY int ParticleCount() const { return static_cast<int>(mParticles.size()); }
    /// Seconds into the current cycle.
    QV_PROPERTY float Time() const { return mTime; }

    QV_NO_SCRIPT const std::vector<Particle>& Particles() const { return mParticles; }
    QV_NO_SCRIPT const std::vector<Orphan>& Orphans() const { return mOrphans; }
    /// A particle's colour and size at its present age, lifetime curves applied.
    QV_NO_SCRIPT Color ColorOf(const Particle& aParticle) const;
    QV_NO_SCRIPT float SizeOf(const Particle& aParticle) const;
    /// Frame of the texture sheet: the uv rectangle (x, y, width, height) a particle shows.
    QV_NO_SCRIPT void SheetRect(const Particle& aParticle, float aRect[4]) const;
    /// A point of the simulation space in world space.
    QV_NO_SCRIPT Vector3 ToWorld(const Vector3& aPoint) const;

protected:
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class F>
    void ForEach(bool aWithChildren, F&& aAction);
    void Advance(float aSeconds);
    void EmitOne();
    float Random01();

    ParticleMain mMain;
    ParticleEmission mEmission;
    ParticleShape mShape;
    ParticleLifetime mLifetime;
    ParticleTextureSheet mSheet;
    ParticleTrails mTrails;
    bool mAutoSeed = true;
    uint32_t mSeed = 1;
    uint32_t mRandom = 1;
    State mState = State::Stopped;
    bool mEmitting = false;
    bool mAwake = false;  // has had its first frame
    float mTime = 0;
    float mEmitCarry = 0;  // fraction of a particle owed by the rate
    std::vector<Particle> mParticles;
    std::vector<Orphan> mOrphans;
};

}  // namespace Engine
