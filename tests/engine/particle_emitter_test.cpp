// links: rb_engine_media rb_engine_platform
#include "engine/media/particle_emitter.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

// Checks that ParticleEmitter repeats itself for the same seed, scales with the platform's quality
// level, leaves a wake from travel, repeats bursts and empties when switched off. World starts a
// runtime, sets the quality and loads a bare scene in its constructor, so Emitter can add an
// object to that scene straight away. The tests then call Advance by hand in steps of 0.05 s and
// read Particles.
struct World {
  Runtime rt;
  Platform& platform = rt.AddService(std::make_unique<Platform>(PlatformConfig{}, rt.GetEvents(), rt.GetLog()));
  Scene* scene = nullptr;
  explicit World(int quality = 2) {
    platform.SetQualityLevel(quality);
    // The builder captures this to hand the scene out, so a World must stay where it was built;
    // scene is null until LoadImmediate has run it.
    rt.GetScenes().SetBuildList({{"Test", [this](Scene& s) { scene = &s; }}});
    rt.GetScenes().LoadImmediate("Test");
  }
  ParticleEmitter& Emitter(const ParticleSettings& s, std::uint64_t seed = 5, bool active = true) {
    GameObject& o = scene->CreateObject("Thrower", nullptr, active);
    return o.AddComponent<ParticleEmitter>(s, seed);
  }
};

ParticleSettings Spray() {
  ParticleSettings s;
  s.rate = 30;
  s.speed = 2, s.speedJitter = 1;
  s.life = 1;
  return s;
}

std::vector<Particle> RunFor(ParticleEmitter& e, int steps) {
  for (int i = 0; i < steps; ++i) e.Advance(0.05);
  return e.Particles();
}

TEST(ParticleEmitterTest, TheSameSeedThrowsTheSameParticles) {
  // One runtime at a time: each run ends before the next begins.
  auto run = [](std::uint64_t seed) {
    World w;
    return RunFor(w.Emitter(Spray(), seed), 10);
  };
  const auto one = run(9), two = run(9);
  ASSERT_FALSE(one.empty());
  ASSERT_EQ(one.size(), two.size());
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_EQ(one[i].position, two[i].position);
    EXPECT_EQ(one[i].velocity, two[i].velocity);
  }
  const auto other = run(10);
  EXPECT_FALSE(other.size() == one.size() && other[0].velocity == one[0].velocity) << "another seed, other particles";
}

TEST(ParticleEmitterTest, TheQualityLevelScalesEverySource) {
  ParticleSettings s = Spray();
  s.burst = 20;
  // Half a second of a 30 a second rate, plus the burst on activation.
  const struct {
    // Level 1 halves both sources: the burst of 20 becomes 10, and 30 * 0.5 s * 0.5 = 7.5 yields 7
    // whole particles.
    int quality;
    std::size_t expected;
  } cases[] = {{0, 0}, {1, 10 + 7}, {2, 20 + 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quality);
    World w(c.quality);
    ParticleEmitter& e = w.Emitter(s);
    EXPECT_EQ(RunFor(e, 10).size(), c.expected);
  }
}

TEST(ParticleEmitterTest, AWakeComesFromTravelAndParticlesDieOfAge) {
  World w;
  ParticleSettings s;
  s.perUnit = 2;
  s.life = 0.5f;
  ParticleEmitter& e = w.Emitter(s);
  EXPECT_TRUE(RunFor(e, 10).empty()) << "at rest, no wake";
  for (int i = 1; i <= 5; ++i) {
    e.GetTransform().SetPosition({float(i), 0, 0});
    e.Advance(0.05);
  }
  EXPECT_EQ(e.Particles().size(), 10u) << "two a unit over five units";
  e.GetTransform().SetPosition({100, 0, 0});
  e.Advance(0.05);
  EXPECT_EQ(e.Particles().size(), 10u) << "a jump is not travel";
  // The youngest were thrown one step before the jump, so they reach 0.05 + 0.5 s, past their life
  // of 0.5 s.
  EXPECT_TRUE(RunFor(e, 10).empty()) << "all gone after their half second";
}

TEST(ParticleEmitterTest, BurstsRepeatWhileActiveAndFallUnderGravity) {
  World w;
  ParticleSettings s;
  s.space = ParticleSettings::Space::Canvas;
  s.burst = 8;
  s.burstEvery = 0.5f;
  s.speed = 0;
  s.life = 2;
  s.gravity = {0, -100};
  s.burstColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
  ParticleEmitter& e = w.Emitter(s, 3, false);
  EXPECT_TRUE(e.Particles().empty()) << "nothing before it is switched on";
  e.Owner().SetActive(true);
  ASSERT_EQ(e.Particles().size(), 8u);
  EXPECT_EQ(e.Particles()[0].tint, (Color{1, 0, 0, 1}));
  RunFor(e, 10);
  // Ten steps make 0.5 s, so one more burst is due; a life of 2 s keeps the first eight, which
  // puts the second burst at index 8.
  ASSERT_EQ(e.Particles().size(), 16u);
  EXPECT_EQ(e.Particles()[8].tint, (Color{0, 1, 0, 1}));
  // From rest under -100 the drop in 0.5 s is 100 * 0.25 / 2 = 12.5 units.
  EXPECT_LT(e.Particles()[0].position.y, -10) << "they fall";
  e.Owner().SetActive(false);
  EXPECT_TRUE(e.Particles().empty());
}

}  // namespace
}  // namespace engine
