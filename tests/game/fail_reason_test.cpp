// The fail panel says why the level was lost, under its own title, for each way
// of losing it on the shipped levels; the first failure reported keeps its
// reason.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/ui/text.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level/player1.h"
#include "game/level/player_boat.h"
#include "game/level_ui/play_ui.h"
#include "game/scenes/game_runtime.h"
#include "support/piloted_game.h"

namespace game {
namespace {

using testing_support::PilotedGame;

enum class Cause { TimeUp, RescuerInZone, BoatInZone };

struct FailCase {
  const char* what;
  int level;
  Cause cause;
  const char* zone;  // under World/LevelN
  const char* reason;
};

std::string TextAt(engine::Runtime& rt, const std::string& path) {
  engine::GameObject* o = rt.Find(path);
  return o ? o->GetComponent<engine::Text>()->GetText() : "<missing " + path + ">";
}

class FailReasonTest : public testing::TestWithParam<FailCase> {};

TEST_P(FailReasonTest, TheFailPanelSaysWhy) {
  const FailCase& c = GetParam();
  PilotedGame game;
  game.pilot.SetEnabled(false);
  ASSERT_EQ(StartLevel(game.Rt(), c.level, 1), "");
  // Past the opening: the countdown runs (level 1 has none before Skip).
  game.driver.RunSeconds(9);
  ASSERT_NE(PlayUI::Instance, nullptr);
  EXPECT_EQ(TextAt(game.Rt(), "Canvas/MissionFailPanel/FailReasonText"), "");
  engine::GameObject* zone =
      c.zone ? game.Rt().Find("World/Level" + std::to_string(c.level) + "/" + c.zone) : nullptr;
  // Where the player stood when it ended: the card tells how far that was from the finish.
  auto metresToFinish = [&game] {
    const engine::GameObject* body = LevelManager::Instance->ControlTarget();
    const engine::GameObject* finish = LevelsData::Instance->EndPoint.Get();
    const engine::Vec3 a = body->GetTransform().Position(), e = finish->GetTransform().Position();
    return std::hypot(a.x - e.x, a.z - e.z);
  };
  float expected = 0;
  switch (c.cause) {
    case Cause::TimeUp:
      expected = metresToFinish();
      PlayUI::Instance->LevelTime = 2;
      game.driver.RunSeconds(2.5);
      break;
    case Cause::RescuerInZone:
      ASSERT_NE(zone, nullptr);
      expected = metresToFinish();
      LevelManager::Instance->ThirdPersonPlayer.Get()->GetComponent<Player1>()->OnTriggerEnter(*zone);
      break;
    case Cause::BoatInZone:
      ASSERT_NE(zone, nullptr);
      expected = metresToFinish();
      LevelManager::Instance->Boats[0].Get()->GetComponent<PlayerBoat>()->OnTriggerEnter(*zone);
      break;
  }
  game.driver.RunSeconds(1.5);
  EXPECT_EQ(game.Rt().GetClock().TimeScale(), 0);
  EXPECT_EQ(TextAt(game.Rt(), "Canvas/MissionFailPanel/Title"), "Mission Failed");
  EXPECT_EQ(TextAt(game.Rt(), "Canvas/MissionFailPanel/FailReasonText"), c.reason);
  // How close it came: the metres to the finish (the rescuer stands still,
  // the countdown's case moves nobody), and the people saved on the card.
  int metres = -1;
  ASSERT_EQ(std::sscanf(TextAt(game.Rt(), "Canvas/MissionFailPanel/TryAgain").c_str(), "%d m from the finish", &metres), 1)
      << TextAt(game.Rt(), "Canvas/MissionFailPanel/TryAgain");
  EXPECT_NEAR(metres, expected, 1.5f);
  EXPECT_GT(metres, 0);
  EXPECT_EQ(TextAt(game.Rt(), "Canvas/MissionFailPanel/SavedText").find("saved") != std::string::npos, true);

  // A later report changes nothing: the countdown running out behind the
  // frozen panel keeps the first reason.
  PlayUI::Instance->LevelTime = 1;
  game.Rt().SetTimeScale(1);
  game.driver.RunSeconds(2);
  EXPECT_EQ(TextAt(game.Rt(), "Canvas/MissionFailPanel/FailReasonText"), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailReasonTest,
    testing::Values(FailCase{"countdown", 3, Cause::TimeUp, nullptr, "Time is up"},
                    FailCase{"whale", 7, Cause::RescuerInZone, "FinWhale", "The whale got you"},
                    FailCase{"fire, by the boat", 10, Cause::BoatInZone, "Fire1", "You got too close to the fire"},
                    FailCase{"fire, swimming", 8, Cause::RescuerInZone, "Fire2", "You got too close to the fire"}),
    [](const testing::TestParamInfo<FailCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace game
