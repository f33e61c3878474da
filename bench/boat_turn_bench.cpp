// How each boat answers the steering keys: a player at cruising speed turns it
// through 90 degrees, once by taps and once by holding the key, watching the
// bow and letting go a reaction time after it points the new way. Reported per
// boat (counters):
//   tap_deg       what one 0.1 s tap turns the bow
//   slow_tap_deg  the same at 2 m/s with the throttle held, as when easing
//                 into a ring
//   taps          taps the turn took
//   overshoot_deg how far past 90 the bow and the course (the way the boat
//                 actually moves) went, the larger of the two, the player's
//                 reaction included
//   drift_deg     how far either went on past where the bow was at the last
//                 release: the boat's own overshoot
//   settle_s      from the last release until bow and course both stay within
//                 2 degrees of where they end up
// Each run is the same fixed-step simulation; the time per iteration is only
// what the simulation costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/controllers/boat_model.h"
#include "engine/physics/physics_world.h"
#include "game/scenes/play_actors.h"
#include "game/core/body_categories.h"

namespace {

using namespace engine;

constexpr float kStep = PhysicsWorld::kFixedStep;
constexpr float kReaction = 0.2f;  // seconds from seeing to letting go
constexpr float kTapSeconds = 0.1f, kTapGap = 0.15f;
constexpr float kRadToDeg = 57.29578f;

struct Rig {
  PhysicsWorld world{game::kCollisionTable};
  BodyId body;
  BoatModel boat;
  float time = 0;

  explicit Rig(int index)
      : body(world.CreateBody({.type = BodyType::Dynamic,
                               .category = game::Category::Boat,
                               .shapes = {ShapeDesc::Box(game::BoatHull(index) * 0.5f)}})),
        boat(world, body, game::BoatTuningOf(index)) {}

  void Step(const BoatInput& input) {
    boat.SetInput(input);
    boat.FixedUpdate(kStep);
    world.Step();
    time += kStep;
  }
  // Degrees turned to starboard since the start, bow and course.
  float Bow() const {
    const Vec2 f = world.Forward(body);
    return std::atan2(f.x, f.y) * kRadToDeg;
  }
  float Course() const {
    const Vec2 v = world.Velocity(body);
    return std::atan2(v.x, v.y) * kRadToDeg;
  }
  void Cruise() {
    for (int i = 0; i < 300; ++i) Step({.throttle = 1});
    time = 0;
  }
};

struct Turn {
  float overshoot = 0, drift = 0, settle = 0;
  int taps = 0;
};

// Bow's turn from one tap at cruising speed.
float OneTap(int index) {
  Rig rig(index);
  rig.Cruise();
  const float before = rig.Bow();
  for (float t = 0; t < kTapSeconds - 1e-4f; t += kStep) rig.Step({.throttle = 1, .steer = 1});
  for (int i = 0; i < 100; ++i) rig.Step({.throttle = 1});
  return rig.Bow() - before;
}

float SlowTap(int index) {
  Rig rig(index);
  const float before = rig.Bow();
  rig.world.SetVelocity(rig.body, {0, 2});
  for (float t = 0; t < kTapSeconds - 1e-4f; t += kStep) {
    rig.Step({.throttle = 1, .steer = 1});
    rig.world.SetVelocity(rig.body, rig.world.Forward(rig.body) * 2.0f);
  }
  return rig.Bow() - before;
}

// The player presses while the bow they saw kReaction ago was short of 90.
Turn TurnBy(int index, bool taps) {
  Rig rig(index);
  rig.Cruise();
  std::deque<float> seen;
  const int delay = int(std::lround(kReaction / kStep));
  bool pressing = false, done = false;
  float phase = 0;
  Turn out;
  std::vector<float> bows, courses;
  std::size_t lastRelease = 0;
  float bowAtRelease = 0;
  while (rig.time < 8) {
    seen.push_back(rig.Bow());
    const float view = seen.size() > std::size_t(delay) ? seen[seen.size() - 1 - std::size_t(delay)] : 0;
    if (view >= 90) done = true;
    bool press = false;
    if (!done) {
      if (!taps) {
        press = true;
      } else {
        phase += kStep;
        if (phase >= kTapSeconds + kTapGap) phase = 0;
        press = phase < kTapSeconds;
      }
    }
    if (press && !pressing) ++out.taps;
    if (!press && pressing) {
      lastRelease = bows.size();
      bowAtRelease = rig.Bow();
    }
    pressing = press;
    rig.Step({.throttle = 1, .steer = press ? 1.0f : 0.0f});
    bows.push_back(rig.Bow());
    courses.push_back(rig.Course());
  }
  const float bowEnd = bows.back(), courseEnd = courses.back();
  out.overshoot = std::max(0.0f, std::max(*std::max_element(bows.begin(), bows.end()),
                                          *std::max_element(courses.begin(), courses.end())) - 90);
  for (std::size_t i = lastRelease; i < bows.size(); ++i)
    out.drift = std::max({out.drift, bows[i] - bowAtRelease, courses[i] - bowAtRelease});
  out.settle = 0;
  for (std::size_t i = bows.size(); i-- > lastRelease;)
    if (std::fabs(bows[i] - bowEnd) > 2 || std::fabs(courses[i] - courseEnd) > 2) {
      out.settle = float(i + 1 - lastRelease) * kStep;
      break;
    }
  if (!taps) out.taps = 1;
  return out;
}

void Report(benchmark::State& state, bool taps) {
  const int index = int(state.range(0));
  Turn t;
  for (auto _ : state) {
    t = TurnBy(index, taps);
    benchmark::DoNotOptimize(t);
  }
  state.counters["tap_deg"] = OneTap(index);
  state.counters["slow_tap_deg"] = SlowTap(index);
  state.counters["taps"] = t.taps;
  state.counters["overshoot_deg"] = t.overshoot;
  state.counters["drift_deg"] = t.drift;
  state.counters["settle_s"] = t.settle;
}

void BM_TurnByTaps(benchmark::State& state) { Report(state, true); }
void BM_TurnByHolding(benchmark::State& state) { Report(state, false); }

BENCHMARK(BM_TurnByTaps)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnByHolding)->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
