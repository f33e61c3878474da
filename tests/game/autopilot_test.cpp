// The autopilot on the shipped levels, in this process: it keeps its margin
// from the whale and the fires, keeps the boat off land, rests through the
// fades and plays the same way every time.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/input.h"
#include "game/core/game_manager.h"
#include "game/level/level_content.h"
#include "game/level/level_manager.h"
#include "support/piloted_game.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;
using testing_support::PilotedGame;

const LevelLibrary& Levels() { return LevelLibrary::Shared(std::filesystem::path(RB_ASSETS_DIR) / "levels"); }

Vec2 Plane(const GameObject& o) {
  const engine::Vec3 p = o.GetTransform().Position();
  return {p.x, p.z};
}

// The active body's closest approach to the danger zones, edge to edge, and the
// boat's to land (from its centre), over a whole level.
struct Closest {
  float toDanger = 1e9f;
  float boatToLand = 1e9f;
};

Closest Watch(PilotedGame& game, int level, int boat, LevelResult& result) {
  const LevelContent& c = *Levels().Level(level);
  Closest closest;
  result = game.Play(level, boat, [&] {
    LevelManager* d = LevelManager::Instance;
    if (!d || game.Rt().GetClock().TimeScale() == 0) return;
    GameObject* rescuer = d->ThirdPersonPlayer.Get();
    GameObject* driven = d->Boats[std::size_t(boat - 1)].Get();
    GameObject* body = rescuer && rescuer->ActiveInHierarchy() ? rescuer
                       : driven && driven->ActiveInHierarchy() ? driven
                                                               : nullptr;
    if (!body) return;
    const bool isBoat = body == driven;
    for (const ZoneEntry& z : c.zones) {
      if (z.tag != "GameOVer") continue;
      GameObject* zone = game.Rt().Find("World/Level" + std::to_string(level) + "/" + z.name);
      const Placement at{Plane(*zone), 0};
      closest.toDanger = std::min(closest.toDanger, DistanceToShape(z.shape, at, Plane(*body)));
    }
    if (isBoat)
      for (const LandPiece& l : c.land)
        closest.boatToLand = std::min(closest.boatToLand, DistanceToShape(l.shape, l.place, Plane(*body)));
  });
  return closest;
}

TEST(Autopilot, SwimsRoundTheWhale) {
  for (int level : {1, 7, 14}) {
    PilotedGame game;
    LevelResult r;
    const Closest c = Watch(game, level, 1, r);
    EXPECT_TRUE(r.Completed()) << "level " << level << ": " << ToString(r.outcome) << " " << r.note;
    // The rescuer's radius is 0.35; the autopilot keeps 2 beyond it.
    EXPECT_GT(c.toDanger, 2.0f) << "level " << level;
  }
}

TEST(Autopilot, DrivesClearOfLandAndFire) {
  for (int level : {2, 8, 10, 13, 15}) {
    PilotedGame game;
    LevelResult r;
    const Closest c = Watch(game, level, 1, r);
    EXPECT_TRUE(r.Completed()) << "level " << level << ": " << ToString(r.outcome) << " " << r.note;
    // The slowest-turning boat's hull is 2.2 by 5: 2.75 from its middle to a
    // corner.
    EXPECT_GT(c.boatToLand, 3.0f) << "level " << level;
    EXPECT_GT(c.toDanger, 3.0f) << "level " << level;
  }
}

TEST(Autopilot, RestsWhileTheViewIsFaded) {
  PilotedGame game;
  int fadedFrames = 0, movedWhileFaded = 0;
  game.afterPilot = [&] {
    LevelManager* d = LevelManager::Instance;
    // Both halves of a fade: the dark, and the clearing after the switch.
    if (!d || !(IsActive(d->BlackIn) || IsActive(d->BlackOut))) return;
    ++fadedFrames;
    const engine::Input& in = *game.Rt().FindService<engine::Input>();
    if (in.Move().Length() > 0 || in.Throttle() != 0) ++movedWhileFaded;
  };
  EXPECT_TRUE(game.Play(5, 2).Completed());
  // The opening, to the boat, to the dummy boat and to the boat again.
  EXPECT_GT(fadedFrames, 4 * 3 * 20 - 8);
  EXPECT_EQ(movedWhileFaded, 0);
}

TEST(Autopilot, PlaysTheSameWayEveryTime) {
  LevelResult first, second;
  {
    PilotedGame game;
    first = game.Play(14, 3);
  }
  {
    PilotedGame game;
    second = game.Play(14, 3);
  }
  EXPECT_TRUE(first.Completed());
  EXPECT_EQ(first.gameSeconds, second.gameSeconds);
  EXPECT_EQ(first.timeUsed, second.timeUsed);
}

TEST(Autopilot, SwitchedOffItLeavesTheControlsAtRest) {
  PilotedGame game;
  GameManager* gm = GameManager::Instance;
  ASSERT_EQ(StartLevel(game.Rt(), 4, 1), "");
  game.driver.RunSeconds(12);
  const engine::Input& in = *game.Rt().FindService<engine::Input>();
  EXPECT_GT(in.Move().Length(), 0.5f);
  game.pilot.SetEnabled(false);
  game.driver.RunFrames(1);
  EXPECT_EQ(in.Move().Length(), 0);
  GameObject* rescuer = LevelManager::Instance->ThirdPersonPlayer.Get();
  game.driver.RunFrames(2);
  const Vec2 stopped = Plane(*rescuer);
  game.driver.RunSeconds(3);
  EXPECT_LT((Plane(*rescuer) - stopped).Length(), 0.01f);
  EXPECT_FALSE(gm->IsGameEnded);
}

}  // namespace
}  // namespace game
