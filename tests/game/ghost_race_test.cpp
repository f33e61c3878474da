// The race against the best run: at each rescue and at the finish the split
// beside the clock says how far ahead (green, "-") or behind (red, "+") of the
// recorded best the player is, and a new best keeps its own splits to race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/level_ui/ghost_splits.h"
#include "game/level_ui/play_ui.h"
#include "support/piloted_game.h"

namespace game {
namespace {

struct Split {
  std::string words;
  bool ahead;
};

// Level 2 with boat 1 (one rescue: both swimmers aboard at once), its best
// recorded as `bestMs` with its rescue at `splits`.
std::vector<Split> Race(testing_support::PilotedGame& game, int bestMs, const std::vector<int>& splits) {
  auto& prefs = *game.Rt().FindService<engine::Preferences>();
  prefs.SetInt(PrefKeys::BestTimeKey("Level2", "Boat1"), bestMs);
  prefs.SetInt(PrefKeys::SplitKey("Level2", "Boat1", "of"), bestMs);
  prefs.SetInt(PrefKeys::SplitKey("Level2", "Boat1", "count"), int(splits.size()));
  for (std::size_t i = 0; i < splits.size(); ++i)
    prefs.SetInt(PrefKeys::SplitKey("Level2", "Boat1", std::to_string(i + 1)), splits[i]);
  std::vector<Split> seen;
  std::string last;
  game.Play(2, 1, [&] {
    const engine::GameObject* o = game.Rt().Find("Canvas/GhostSplit/SplitText");
    const engine::Text* t = o && o->ActiveInHierarchy() ? o->GetComponent<engine::Text>() : nullptr;
    const std::string now = t ? t->GetText() : "";
    if (!now.empty() && now != last) seen.push_back({now, t->GetColor() == GhostSplits::kAhead});
    last = now;
  });
  return seen;
}

TEST(GhostRace, AheadOfTheBestRunAtEachRescueAndAtTheFinish) {
  testing_support::PilotedGame game;
  engine::Preferences* prefs = game.Rt().FindService<engine::Preferences>();
  // A slow best: 250 s, its rescue at 200 s.
  const std::vector<Split> seen = Race(game, 250000, {200000});
  ASSERT_EQ(seen.size(), 2u) << "the rescue and the finish";
  for (const Split& s : seen) {
    EXPECT_EQ(s.words.front(), '-') << s.words;
    EXPECT_TRUE(s.ahead) << s.words;
  }
  // This run set the new best: its own splits are kept, with its time.
  const int best = prefs->GetInt(PrefKeys::BestTimeKey("Level2", "Boat1"), 0);
  EXPECT_LT(best, 250000);
  EXPECT_EQ(prefs->GetInt(PrefKeys::SplitKey("Level2", "Boat1", "of"), 0), best);
  EXPECT_EQ(prefs->GetInt(PrefKeys::SplitKey("Level2", "Boat1", "count"), 0), 1);
  const int first = prefs->GetInt(PrefKeys::SplitKey("Level2", "Boat1", "1"), 0);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, best);
}

TEST(GhostRace, BehindTheBestRunShowsRedWithAPlus) {
  // An impossible best: 1 s, its rescue in its first tenth.
  testing_support::PilotedGame game;
  const std::vector<Split> seen = Race(game, 1000, {100});
  ASSERT_EQ(seen.size(), 2u);
  for (const Split& s : seen) {
    EXPECT_EQ(s.words.front(), '+') << s.words;
    EXPECT_FALSE(s.ahead) << s.words;
    EXPECT_NE(s.words.find(" Sec"), std::string::npos) << "in seconds: " << s.words;
  }
}

TEST(GhostRace, SplitsOfAnotherRunAreNotRaced) {
  testing_support::PilotedGame game;
  auto& prefs = *game.Rt().FindService<engine::Preferences>();
  prefs.SetInt(PrefKeys::BestTimeKey("Level2", "Boat1"), 60000);
  // Kept with a best of 70 s, which is no longer the best stored.
  prefs.SetInt(PrefKeys::SplitKey("Level2", "Boat1", "of"), 70000);
  prefs.SetInt(PrefKeys::SplitKey("Level2", "Boat1", "count"), 1);
  prefs.SetInt(PrefKeys::SplitKey("Level2", "Boat1", "1"), 100);
  bool shownBeforeTheEnd = false;
  game.Play(2, 1, [&] {
    const engine::GameObject* o = game.Rt().Find("Canvas/GhostSplit/SplitText");
    const GameManager* gm = GameManager::Instance;
    if (o && o->ActiveInHierarchy() && gm && !gm->IsGameEnded) shownBeforeTheEnd = true;
  });
  EXPECT_FALSE(shownBeforeTheEnd);
}

}  // namespace
}  // namespace game
