// One fixed step of a level-sized world: the step budget is the 20 ms of a
// fixed step shared with everything else, so the physics should stay far below.
#include <benchmark/benchmark.h>

#include "engine/controllers/boat_model.h"
#include "engine/controllers/walker_model.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "game/scenes/play_actors.h"
#include "game/core/body_categories.h"
#include "game/core/tunings.h"

namespace {

using namespace engine;

// A world filled with land and zone bodies plus one boat and one walker, whose ids the benchmarks
// hand to the controllers.
struct Level {
  PhysicsWorld world{game::kCollisionTable};
  BodyId boatBody, walkerBody;

  Level(int landShapes, int zones) {
    // Land stands in rows of ten, 40 apart, each shape turned 0.3 rad further than the last: shape
    // 23 lands at (-80, -120). More shapes add rows, so the level grows longer, not denser.
    for (int i = 0; i < landShapes; ++i) {
      float x = float(i % 10) * 40 - 200, y = float(i / 10) * 40 - 200;
      (void)world.CreateBody({.category = game::Category::Land,
                              .position = {x, y},
                              .angle = 0.3f * float(i),
                              .shapes = {ShapeDesc::Polygon({{-6, -4}, {5, -5}, {7, 3}, {0, 6}, {-5, 3}})}});
    }
    // Zones use their own grid, eight to a row and 50 apart: zone 10 sits at (-100, -130).
    for (int i = 0; i < zones; ++i)
      (void)world.CreateBody({.category = game::Category::Zone,
                              .position = {float(i % 8) * 50 - 200, float(i / 8) * 50 - 180},
                              .shapes = {ShapeDesc::Box({8, 8})}});
    boatBody = world.CreateBody({.type = BodyType::Dynamic,
                                 .category = game::Category::Boat,
                                 .position = {-180, -180},
                                 .shapes = {ShapeDesc::Box({1, 2.5f})}});
    // This is the centre of land shape 0, so the walker starts on land, while the boat starts
    // clear of that shape.
    walkerBody = world.CreateBody({.type = BodyType::Dynamic,
                                   .category = game::Category::Walker,
                                   .position = {-200, -200},
                                   .shapes = {ShapeDesc::Circle(0.3f)}});
  }
};

void BM_StepLevel(benchmark::State& state) {
  Level level(int(state.range(0)), int(state.range(1)));
  BoatModel boat(level.world, level.boatBody, game::BoatTuningOf(2));
  WalkerModel walker(level.world, level.walkerBody, game::RescuerTuning());
  boat.SetInput({.throttle = 1, .steer = 0.3f});
  walker.SetInput({.move = {0.6f, 0.8f}, .sprint = true});
  std::size_t events = 0;
  // Both controllers run before Step, so each step works on the input they have just applied. The
  // world is not reset between iterations; the bodies carry on from where the last step left them.
  for (auto _ : state) {
    boat.FixedUpdate(PhysicsWorld::kFixedStep);
    walker.FixedUpdate(PhysicsWorld::kFixedStep);
    level.world.Step();
    events += level.world.Events().size();
  }
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_StepLevel)->Args({100, 40})->Args({400, 160});

void BM_IsOnLand(benchmark::State& state) {
  Level level(100, 0);
  Random random(7);
  int land = 0;
  // Shape centres span -200 to 160 on both axes, so the points fall both on land and beside it.
  // The fixed seed repeats the same points in every run, and the time includes drawing them.
  for (auto _ : state) land += level.world.IsOnLand({random.Range(-210.0f, 210.0f), random.Range(-210.0f, 210.0f)});
  benchmark::DoNotOptimize(land);
}
BENCHMARK(BM_IsOnLand);

}  // namespace
