/*
 * Checks the particle simulation by counts, positions and times, with nothing drawn. Most tests
 * build a still system, change its settings by copy and write back, run frames of 0.02 s and
 * compare with sums done by hand. Motion is switched on only where a test measures it, so that
 * position stands for time passed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace Engine {
namespace {

using ParticleTest = EngineTest;

/// A system at the origin whose particles start still at the object's centre, lasting `aLifetime`.
std::shared_ptr<ParticleSystem> Still(SceneObject& aObject, float aRate, float aLifetime = 5) {
    auto system = aObject.Add<ParticleSystem>();
    auto main = system->Main();
    main.StartSpeed = 0;
    main.StartLifetime = aLifetime;
    system->Main(main);
    auto emission = system->Emission();
    emission.RateOverTime = aRate;
    system->Emission(emission);
    auto shape = system->Shape();
    // Without a shape, particles start at the centre and head along +z, which is why the tests
    // that set a speed read position.z.
    shape.Enabled = false;
    system->Shape(shape);
    return system;
}

// The frames turn into seconds at 0.02 each. 55 frames are 1.1 s: with looping, 5 + 3 from the
// first cycle and 5 from the second make 13; without it, the count stays at 8. 100 frames are 2 s,
// yet a rate of 10 gives just 10, as the cycle ended after one second.
TEST_F(ParticleTest, RateAndBurstsEmitOverTheCycle) {
    struct Case {
        const char* what;
        float rate;
        std::vector<ParticleBurst> bursts;
        bool loop;
        int frames;  // of 0.02 s
        int expected;
    } cases[] = {
        {"rate over one second", 10, {}, true, 50, 10},
        {"bursts at 0 and 0.5", 0, {{0, 5}, {0.5f, 3}}, true, 30, 8},
        {"bursts again in the next cycle", 0, {{0, 5}, {0.5f, 3}}, true, 55, 13},
        {"no second cycle without loop", 0, {{0, 5}, {0.5f, 3}}, false, 55, 8},
        {"rate stops with the cycle", 10, {}, false, 100, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto object = std::make_shared<SceneObject>("fx");
        // A lifetime of 100 s outlasts the longest case, so the live count equals the number
        // emitted.
        auto system = Still(*object, c.rate, 100);
        auto main = system->Main();
        main.Duration = 1;
        main.Loop = c.loop;
        system->Main(main);
        auto emission = system->Emission();
        emission.Bursts = c.bursts;
        system->Emission(emission);
        Frames(c.frames);
        EXPECT_EQ(system->ParticleCount(), c.expected);
        object->DestroyImmediate();
    }
}

// A plain Stop ends emission and lets live particles finish; the system counts as alive until the
// last is gone. The clearing mode skips that wait.
TEST_F(ParticleTest, StoppedParticlesPlayOutThenTheSystemIsDead) {
    auto object = std::make_shared<SceneObject>("fx");
    auto system = Still(*object, 50, 0.5f);
    // 10 frames are 0.2 s, and 50 a second over that time makes 10.
    Frames(10);
    EXPECT_TRUE(system->IsPlaying());
    const int live = system->ParticleCount();
    EXPECT_EQ(live, 10);
    system->Stop();
    // Now at 0.6 s. With a life of 0.5 s, those born before 0.1 are dead and those born up to 0.2
    // last until about 0.7.
    Frames(20);
    EXPECT_LT(system->ParticleCount(), live);  // the first ones died, none came
    EXPECT_GT(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsAlive());
    // This brings the time to 0.9 s, past the last death.
    Frames(15);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
    EXPECT_TRUE(system->IsStopped());

    system->Play();
    Frames(5);
    system->Stop(true, ParticleStopMode::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, PauseFreezesAndMaxParticlesCaps) {
    auto object = std::make_shared<SceneObject>("fx");
    auto system = Still(*object, 1000);
    auto main = system->Main();
    main.MaxParticles = 7;
    main.StartSpeed = 1;
    system->Main(main);
    // 0.1 s at 1000 a second asks for 100 particles; the cap lets 7 through.
    Frames(5);
    EXPECT_EQ(system->ParticleCount(), 7);
    system->Pause();
    // Particle 0 is the same one throughout: it lives 5 s, and the full system takes in no others.
    const float z = system->Particles()[0].position.z;
    Frames(5);
    EXPECT_EQ(system->Particles()[0].position.z, z);
    // After a pause, Play goes on from where the particles stood.
    system->Play();
    Frames(1);
    EXPECT_GT(system->Particles()[0].position.z, z);
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        SCOPED_TRACE(static_cast<int>(space));
        auto object = std::make_shared<SceneObject>("fx");
        auto system = Still(*object, 0);
        auto main = system->Main();
        main.SimulationSpace = space;
        main.GravityModifier = 1;
        system->Main(main);
        // Emitted while the object is still at the origin and moved afterwards; in the other order
        // both spaces would give x = 10.
        system->Emit(1);
        object->GetTransform().Position({10, 0, 0});
        Frames(50);  // one second of gravity
        const auto& p = system->Particles().at(0);
        // Stored positions are in the system's own simulation space, so they are compared only
        // after conversion.
        const Vector3 world = system->ToWorld(p.position);
        EXPECT_NEAR(world.x, space == ParticleSimulationSpace::Local ? 10 : 0, 1e-4);
        EXPECT_NEAR(p.velocity.y, -9.81, 1e-3);
        object->DestroyImmediate();
    }
}

TEST_F(ParticleTest, PlayStopAndAliveReachChildSystems) {
    auto parent = std::make_shared<SceneObject>("fx");
    auto child = std::make_shared<SceneObject>("spark");
    child->GetTransform().SetParent(&parent->GetTransform());
    auto outer = Still(*parent, 0), inner = Still(*child, 10);
    for (const auto& s : {outer, inner}) {
        auto main = s->Main();
        // Neither system may start by itself, so any particle in the child proves that the
        // parent's Play reached it.
        main.PlayOnAwake = false;
        // The child loops and goes on emitting, while the parent ends after 0.1 s. That leaves a
        // dead parent over a live child.
        main.Loop = s == inner;
        main.Duration = 0.1f;
        s->Main(main);
    }
    Frames(5);
    EXPECT_EQ(inner->ParticleCount(), 0);
    outer->Play();
    Frames(10);
    EXPECT_GT(inner->ParticleCount(), 0);
    // False asks about this system alone; the default takes in the children as well.
    EXPECT_FALSE(outer->IsAlive(false));  // its one short cycle is over and it has no particles
    EXPECT_TRUE(outer->IsAlive());
    outer->Stop(true, ParticleStopMode::StopEmittingAndClear);
    EXPECT_FALSE(outer->IsAlive());
}

TEST_F(ParticleTest, SimulationSpeedAndSimulateAdvanceTime) {
    auto object = std::make_shared<SceneObject>("fx");
    auto system = Still(*object, 0);
    auto main = system->Main();
    main.SimulationSpeed = 2;
    main.StartSpeed = 1;
    system->Main(main);
    system->Emit(1);
    Frames(25);  // half a second of game time, a second of simulation
    EXPECT_NEAR(system->Particles()[0].position.z, 1, 1e-4);
    // Simulate takes simulation seconds and does not apply SimulationSpeed: z goes from 1 to 1.5,
    // not to 2. It also leaves the system paused.
    system->Simulate(0.5f);
    EXPECT_NEAR(system->Particles()[0].position.z, 1.5, 1e-4);
    EXPECT_TRUE(system->IsPaused());
}

// Huge, infinite and NaN settings must neither overflow a count nor keep a frame from ending. The
// steps build on each other: the rate of 1e30 and the infinite speed stay in force to the end.
TEST_F(ParticleTest, SettingsOutOfRangeStayBounded) {
    auto object = std::make_shared<SceneObject>("fx");
    auto system = Still(*object, 1e30f);
    Frames(1);
    EXPECT_EQ(system->ParticleCount(), 1000);  // MaxParticles
    system->Clear();
    auto main = system->Main();
    main.MaxParticles = 2000000000;
    main.SimulationSpeed = INFINITY;
    system->Main(main);
    system->Emit(2147483647);
    // MaxParticles is itself bounded, so neither the 2 billion set here nor the largest int passed
    // to Emit gets past the fixed limit.
    EXPECT_EQ(system->ParticleCount(), ParticleSystem::kParticleLimit);
    system->Clear();
    main.MaxParticles = 10;
    main.StartLifetime = 0.5f;
    system->Main(main);
    const float before = system->Time();
    Frames(1);  // an endless simulation speed runs one second in a frame: the first ones died
    EXPECT_NEAR(system->Time() - before, 1, 1e-4);
    // A life of 0.5 s ends within that one second, and the enormous rate fills the freed places up
    // to the cap again.
    EXPECT_EQ(system->ParticleCount(), 10);
    for (float seconds : {INFINITY, NAN, -5.0f}) system->Simulate(seconds);  // each returns
    EXPECT_TRUE(system->IsPaused());
}

}  // namespace
}  // namespace Engine
