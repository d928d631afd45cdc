/*
 * Simulates particles in short fixed-limit steps. OnFrame and Simulate cut their time into steps
 * for Advance, which moves the clock, ages and moves particles, retires the dead and then emits
 * new ones through Emit and EmitOne. Trails of dead particles may live on as orphans, and a system
 * that has ceased emitting stays in play until both lists are empty. ColorOf, SizeOf, SheetRect
 * and ToWorld derive a particle's look and place from its stored state without changing it.
 */
#include "platform/engine/particles/ParticleSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/engine/render/Texture2D.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/engine/time/Time.h"

namespace Engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
// Upper limit of one Advance step in seconds; a long frame becomes several steps, so gravity and
// trails are still sampled finely.
constexpr float kMaxStep = 0.02f;
// Bounds the work of one Simulate call to about 30,000 steps per system.
constexpr float kMaxSimulate = 600;

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

// Runs the action on this system alone, or on what the owner's child search finds. Without an
// owner there is nothing to search, so the action falls back to this system.
template <class F>
void ParticleSystem::ForEach(bool aWithChildren, F&& aAction) {
    if (!aWithChildren) {
        aAction(*this);
        return;
    }
    auto owner = Owner();
    if (!owner) {
        aAction(*this);
        return;
    }
    for (const auto& system : owner->GetAllInChildren<ParticleSystem>(true)) aAction(*system);
}

void ParticleSystem::Play(bool aWithChildren) {
    ForEach(aWithChildren, [](ParticleSystem& aSystem) {
        // Only a stopped system starts afresh. Resuming a paused one keeps its clock, its owed
        // fraction of a particle and its random sequence.
        if (aSystem.mState == State::Stopped && !aSystem.mEmitting) {
            aSystem.mTime = 0;
            aSystem.mEmitCarry = 0;
            if (aSystem.mAutoSeed)
                aSystem.mSeed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
            // A zero state would stay zero through every xorshift step, and the sphere's retry
            // loop in EmitOne would then never end, so seed 0 becomes 1.
            aSystem.mRandom = aSystem.mSeed ? aSystem.mSeed : 1;
        }
        aSystem.mState = State::Playing;
        aSystem.mEmitting = true;
    });
}

void ParticleSystem::Stop(bool aWithChildren, ParticleStopMode aMode) {
    ForEach(aWithChildren, [aMode](ParticleSystem& aSystem) {
        aSystem.mEmitting = false;
        if (aMode == ParticleStopMode::StopEmittingAndClear) {
            aSystem.mParticles.clear();
            aSystem.mOrphans.clear();
        }
        // Live particles still play out; the system counts as stopped once they are gone.
        if (aSystem.mState == State::Paused || (aSystem.mParticles.empty() && aSystem.mOrphans.empty()))
            aSystem.mState = State::Stopped;
    });
}

void ParticleSystem::Pause(bool aWithChildren) {
    ForEach(aWithChildren, [](ParticleSystem& aSystem) {
        if (aSystem.mState == State::Playing) aSystem.mState = State::Paused;
    });
}

void ParticleSystem::Clear(bool aWithChildren) {
    ForEach(aWithChildren, [](ParticleSystem& aSystem) {
        aSystem.mParticles.clear();
        aSystem.mOrphans.clear();
    });
}

void ParticleSystem::Simulate(float aSeconds, bool aWithChildren) {
    // Not-a-number counts as 0; longer spans than the limit are cut to it.
    const float seconds = std::isnan(aSeconds) ? 0.0f : std::clamp(aSeconds, 0.0f, kMaxSimulate);
    ForEach(aWithChildren, [seconds](ParticleSystem& aSystem) {
        // Play(false), because ForEach already visits the children.
        if (aSystem.mState != State::Playing) aSystem.Play(false);
        // Rounded up so the remainder gets its own step: 0.05 s gives three steps of 0.02, 0.02
        // and 0.01.
        const int steps = static_cast<int>(std::ceil(seconds / kMaxStep));
        for (int i = 0; i < steps; ++i) aSystem.Advance(std::min(kMaxStep, seconds - static_cast<float>(i) * kMaxStep));
        // Left paused so that OnFrame does not carry the result further until Play is called.
        aSystem.mState = State::Paused;
    });
}

void ParticleSystem::Emit(int aCount) {
    // With a maximum of 1000 and 995 alive, a request for 20 emits 5. Room turns negative if the
    // maximum was lowered below the live count; the loop then does not run.
    const int room = std::clamp(mMain.MaxParticles, 0, kParticleLimit) - static_cast<int>(mParticles.size());
    for (int i = 0; i < std::min(aCount, room); ++i) EmitOne();
}

bool ParticleSystem::IsAlive(bool aWithChildren) const {
    auto alive = [](const ParticleSystem& aSystem) {
        // Orphaned trails count as life too, so a system whose particles are gone is still alive
        // while their trails fade.
        return !aSystem.mParticles.empty() || !aSystem.mOrphans.empty() ||
               (aSystem.mEmitting && aSystem.mState != State::Stopped);
    };
    if (!aWithChildren) return alive(*this);
    auto owner = Owner();
    if (!owner) return alive(*this);
    for (const auto& system : owner->GetAllInChildren<ParticleSystem>(true))
        if (alive(*system)) return true;
    return false;
}

void ParticleSystem::OnEnabled() {
    // While mAwake is false the first play is left to OnFirstFrame. Later enables start here,
    // since OnDisabled leaves the state Stopped.
    if (mAwake && mMain.PlayOnAwake && mState == State::Stopped) Play(false);
}

void ParticleSystem::OnFirstFrame() {
    // Settings made right after the component was added still count for its first play.
    mAwake = true;
    if (mMain.PlayOnAwake && mState == State::Stopped) Play(false);
}

void ParticleSystem::OnDisabled() {
    Stop(false, ParticleStopMode::StopEmittingAndClear);
    mState = State::Stopped;
}

void ParticleSystem::OnFrame() {
    if (mState != State::Playing) return;
    // A negative or not-a-number speed freezes the system instead of running it backwards.
    const float speed = std::isnan(mMain.SimulationSpeed) ? 0.0f : std::max(0.0f, mMain.SimulationSpeed);
    // A frame runs at most a second of simulation, however fast the system is set to run.
    const float seconds = std::min(Time::DeltaTime() * speed, 1.0f);
    const int steps = static_cast<int>(std::ceil(seconds / kMaxStep));
    for (int i = 0; i < steps; ++i) Advance(std::min(kMaxStep, seconds - static_cast<float>(i) * kMaxStep));
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast, and the same on every machine.
    mRandom ^= mRandom << 13;
    mRandom ^= mRandom >> 17;
    mRandom ^= mRandom << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return static_cast<float>(mRandom >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
    Vector3 position{0, 0, 0}, direction{0, 0, 1};
    if (mShape.Enabled) {
        const float radius = std::abs(mShape.Radius);
        switch (mShape.Kind) {
            case ParticleShapeKind::Point:
                break;
            case ParticleShapeKind::Sphere: {
                Vector3 d;
                // Points of the cube outside the unit ball are drawn again, which keeps the ball
                // evenly filled. Points almost at the centre are refused too, as they give no
                // reliable direction to normalize.
                do {
                    d = {Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
                } while (Vector3::SqrMagnitude(d) > 1 || Vector3::SqrMagnitude(d) < 1e-6f);
                position = d * radius;
                direction = Vector3::Normalize(d);
                break;
            }
            case ParticleShapeKind::Cone:
            case ParticleShapeKind::Circle: {
                const float turn = Random01() * 6.2831853f;
                // The square root spreads points evenly by area: a draw of 0.25 gives 0.5, so a
                // quarter of them fall within half the radius, which holds a quarter of the disc.
                const float r = std::sqrt(Random01());
                const Vector3 out{std::cos(turn), std::sin(turn), 0};
                position = out * (r * radius);
                if (mShape.Kind == ParticleShapeKind::Circle) {
                    direction = out;
                } else {
                    // The lean grows from the axis to the rim: with an angle of 25, a particle at
                    // half the radius leans 12.5 degrees.
                    const float spread = std::clamp(mShape.Angle, 0.0f, 90.0f) * kDegToRad * r;
                    direction = Vector3::Normalize(out * std::sin(spread) + Vector3{0, 0, std::cos(spread)});
                }
                break;
            }
            case ParticleShapeKind::Box:
                position = {(Random01() - 0.5f) * mShape.BoxSize.x, (Random01() - 0.5f) * mShape.BoxSize.y,
                            (Random01() - 0.5f) * mShape.BoxSize.z};
                break;
        }
    }
    Particle particle;
    particle.velocity = direction * mMain.StartSpeed;
    particle.position = position;
    // In world space the transform is applied once, at birth; in local space ToWorld applies it
    // whenever a position is asked for.
    if (mMain.SimulationSpace == ParticleSimulationSpace::World) {
        if (const Transform* transform = GetTransform()) {
            particle.position = transform->TransformPoint(position);
            particle.velocity = transform->TransformDirection(direction) * mMain.StartSpeed;
        }
    }
    // Keeps the lifetime above zero, as ColorOf, SizeOf and SheetRect divide by it.
    particle.lifetime = std::max(1e-4f, mMain.StartLifetime);
    particle.rotation = mMain.StartRotation;
    particle.size = mMain.StartSize;
    particle.color = mMain.StartColor;
    // The draw happens only with trails enabled, so switching them on changes the random sequence
    // that follows for the same seed. A ratio of 1 trails every particle, since the draw stays
    // below 1.
    particle.trailed = mTrails.Enabled && Random01() < mTrails.Ratio;
    mParticles.push_back(std::move(particle));
}

void ParticleSystem::Advance(float aSeconds) {
    const float before = mTime;
    mTime += aSeconds;
    bool cycleEnded = false;
    if (mTime >= mMain.Duration) {
        if (mMain.Loop && mMain.Duration > 0) {
            // Keeps the overshoot: with a duration of 5, a time of 5.01 becomes 0.01.
            mTime = std::fmod(mTime, mMain.Duration);
        } else {
            mTime = mMain.Duration;
            cycleEnded = true;
        }
    }

    // Age, move, and take trail points.
    Vector3 gravity{0, -9.81f * mMain.GravityModifier, 0};
    const Transform* transform = GetTransform();
    // Local particles are stored in the object's space, so gravity is turned into it and still
    // pulls down in the world when the object is tilted.
    if (mMain.SimulationSpace == ParticleSimulationSpace::Local && transform)
        gravity = transform->InverseTransformDirection(gravity);
    const float trailLife = std::max(0.0f, mTrails.Lifetime);
    for (auto& p : mParticles) {
        p.age += aSeconds;
        p.velocity += gravity * aSeconds;
        // The lifetime velocity is added to the movement only, never to the stored velocity, so it
        // does not build up from step to step.
        p.position += (p.velocity + mLifetime.Velocity) * aSeconds;
        for (auto& point : p.trail) point.age += aSeconds;
        if (p.trailed) {
            // Trail lifetime is a fraction of the particle's own: 0.5 on a particle of 4 s keeps
            // points for 2 s.
            std::erase_if(p.trail, [&](const Particle::Point& q) { return q.age > trailLife * p.lifetime; });
            if (p.trail.empty() || Vector3::Distance(p.trail.back().position, p.position) >= mTrails.MinVertexDistance)
                p.trail.push_back({p.position, 0});
        }
    }
    for (auto& orphan : mOrphans) {
        for (auto& point : orphan.points) point.age += aSeconds;
        std::erase_if(orphan.points, [&](const Particle::Point& q) { return q.age > orphan.lifetime; });
    }
    std::erase_if(mOrphans, [](const Orphan& o) { return o.points.empty(); });
    // Must come before the dead are erased, because it moves their trails into orphans, with size
    // and colour fixed as they were at death.
    for (auto& p : mParticles) {
        if (p.age < p.lifetime || !p.trailed || mTrails.DieWithParticles || p.trail.empty()) continue;
        mOrphans.push_back({std::move(p.trail), trailLife * p.lifetime, SizeOf(p), ColorOf(p)});
    }
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });

    // Emit by rate and bursts.
    if (mEmitting && mEmission.Enabled) {
        const float rate = std::isnan(mEmission.RateOverTime) ? 0.0f : std::max(0.0f, mEmission.RateOverTime);
        // At 10 per second a step of 0.02 s owes 0.2 of a particle, so one is emitted every fifth
        // step. New particles come after the movement above and first move in the next step.
        mEmitCarry += rate * aSeconds;
        // The tolerance keeps rounding from losing a particle that whole steps owe; what does not fit
        // under the particle limit is not owed later.
        const float room = static_cast<float>(std::clamp(mMain.MaxParticles, 0, kParticleLimit));
        const int count = static_cast<int>(std::min(mEmitCarry + 1e-4f, room));
        // The tolerance can emit slightly early: 0.99995 counts as 1, and the remainder of
        // -0.00005 is raised to 0.
        mEmitCarry = mEmitCarry >= room ? 0.0f : std::max(0.0f, mEmitCarry - static_cast<float>(count));
        Emit(count);
        for (const auto& burst : mEmission.Bursts) {
            // The clock runs backwards only after a wrap. From 4.99 to 0.01, bursts at 4.99 or
            // later and those before 0.01 are due. The start is included and the end is not, so a
            // burst on a step boundary is not fired by both steps.
            const bool wrapped = mTime < before;
            const bool crossed =
                wrapped ? (burst.Time >= before || burst.Time < mTime) : (burst.Time >= before && burst.Time < mTime);
            if (crossed) Emit(burst.Count);
        }
    }
    // Done after emission, so the last step of a cycle that does not loop still emits.
    if (cycleEnded) mEmitting = false;
    if (!mEmitting && mParticles.empty() && mOrphans.empty()) mState = State::Stopped;
}

Color ParticleSystem::ColorOf(const Particle& aParticle) const {
    if (!mLifetime.ColorEnabled) return aParticle.color;
    // The clamp matters for orphans, whose colour is taken when age has already reached or passed
    // the lifetime.
    const float t = std::clamp(aParticle.age / aParticle.lifetime, 0.0f, 1.0f);
    return Times(aParticle.color, Lerp(mLifetime.ColorFrom, mLifetime.ColorTo, t));
}

float ParticleSystem::SizeOf(const Particle& aParticle) const {
    if (!mLifetime.SizeEnabled) return aParticle.size;
    const float t = std::clamp(aParticle.age / aParticle.lifetime, 0.0f, 1.0f);
    // A start size of 2 shrinking from 1 to 0 is 1.5 after a quarter of the lifetime.
    return aParticle.size * (mLifetime.SizeFrom + (mLifetime.SizeTo - mLifetime.SizeFrom) * t);
}

// Fills aRect with x, y, width and height as fractions of the texture. The whole texture is set
// first, so each early return leaves a usable rectangle.
void ParticleSystem::SheetRect(const Particle& aParticle, float aRect[4]) const {
    aRect[0] = 0;
    aRect[1] = 0;
    aRect[2] = 1;
    aRect[3] = 1;
    if (!mSheet.Enabled) return;
    // Held just below 1 so that one cycle ends on its last frame: with 4 frames, 3.99996 gives
    // frame 3, while a full 1 would wrap to frame 0.
    const float t = std::clamp(aParticle.age / aParticle.lifetime, 0.0f, 0.99999f);
    if (mSheet.Mode == ParticleSheetMode::Sprites) {
        if (mSheet.Sprites.empty()) return;
        const int count = static_cast<int>(mSheet.Sprites.size());
        const int frame = static_cast<int>(t * static_cast<float>(count) * std::max(0.0f, mSheet.Cycles)) % count;
        const auto& sprite = mSheet.Sprites[static_cast<size_t>(frame)];
        const auto texture = sprite ? sprite->GetTexture() : nullptr;
        if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return;
        const Rect r = sprite->TextureRect();
        const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        aRect[0] = r.x / w;
        aRect[1] = r.y / h;
        aRect[2] = r.width / w;
        aRect[3] = r.height / h;
        return;
    }
    if (mSheet.TilesX < 1 || mSheet.TilesY < 1) return;
    const int frames = mSheet.TilesX * mSheet.TilesY;
    const int frame = static_cast<int>(t * static_cast<float>(frames) * std::max(0.0f, mSheet.Cycles)) % frames;
    // Frames run left to right from the top row: in a 4 by 2 grid, frame 5 is column 1, row 1,
    // which gives x 0.25, y 0, width 0.25 and height 0.5.
    const int column = frame % mSheet.TilesX, row = frame / mSheet.TilesX;
    aRect[2] = 1.0f / static_cast<float>(mSheet.TilesX);
    aRect[3] = 1.0f / static_cast<float>(mSheet.TilesY);
    aRect[0] = static_cast<float>(column) * aRect[2];
    aRect[1] = 1.0f - static_cast<float>(row + 1) * aRect[3];  // row 0 of a texture is at the bottom
}

Vector3 ParticleSystem::ToWorld(const Vector3& aPoint) const {
    const Transform* transform = GetTransform();
    // World-space particles had the transform applied in EmitOne; doing it again would move them
    // twice.
    if (mMain.SimulationSpace == ParticleSimulationSpace::World || !transform) return aPoint;
    return transform->TransformPoint(aPoint);
}

}  // namespace Engine
