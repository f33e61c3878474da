// The level interface's outcome side: pops, pause, the complete and fail flows,
// the unlock of the next level and the buttons that leave the level.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/pref_keys.h"
#include "game/level_ui/outcome_card.h"
#include "play_ui_fixture.h"

using testing_support::PlayUiFixture;

namespace {

// Drives a played level to its end or out of it and checks what the interface shows, stores,
// sounds and loads, and when. Tests build a fixture, start a level with Play, call the interface
// or touch a button, step time with Seconds or Frames, then read the scene or the recorded events.
// The event log grows from the fixture's start until ClearEvents, so a test that counts exact
// events either clears it first or accounts for everything since Play. Delays are sampled just
// before and just after they fall due, and these four paths name the panels throughout.
const char* const kMain = "Canvas/MainPanel";
const char* const kFail = "Canvas/MissionFailPanel";
const char* const kComplete = "Canvas/MissionCompletePanel";
const char* const kPause = "Canvas/MissionPausePanel";

// The writes and flushes of the store in order, as "Key=value" and "flush".
std::vector<std::string> PrefTrail(const PlayUiFixture& f) {
  std::vector<std::string> out;
  for (auto& e : f.Events()) {
    // dump gives the value as JSON text, so the number 0 reads "Level4_isLocked=0", while a string
    // value would keep its quotes.
    if (e["type"] == "pref_set") out.push_back(e["key"].get<std::string>() + "=" + e["value"].dump());
    if (e["type"] == "pref_flush") out.push_back("flush");
  }
  return out;
}

TEST(PlayUiPops, RunOnRealTimeWhileFrozenAndNeverSwitchObjects) {
  PlayUiFixture f;
  f.Play(2);
  game::PlayUI& ui = f.Ui();
  // Popping off is a tenth of a second shorter than popping on. The assertion below keeps the
  // shorter time long enough for the sample taken 0.05 s before its end to fall well inside the
  // pop.
  const float on = ui.EaseTime, off = ui.EaseTime - 0.1f;
  ASSERT_GT(off, 0.1f);
  // With the scale at 0 game time stands still, so a pop driven by it would never finish; the zero
  // GameTime at the end shows that the pops needed none.
  f.Rt().SetTimeScale(0);

  ui.PopUpOnPanel(ui.MissionFailPanel);
  f.Seconds(on - 0.05);
  EXPECT_NE(f.ScaleOf(kFail), 1.0f);
  f.Seconds(0.1);
  EXPECT_EQ(f.At(kFail).GetTransform().LocalScale(), (engine::Vec3{1, 1, 1}));

  ui.PopUpOffPanel(ui.MissionFailPanel);
  f.Seconds(off - 0.05);
  EXPECT_NE(f.ScaleOf(kFail), 0.0f);
  f.Seconds(0.1);
  EXPECT_EQ(f.At(kFail).GetTransform().LocalScale(), (engine::Vec3{0, 0, 0}));
  EXPECT_TRUE(f.ActiveAt(kFail));

  // An inactive panel grows but stays unseen.
  ui.PopUpOnPanel(ui.MissionCompletePanel);
  f.Seconds(on + 0.05);
  EXPECT_EQ(f.ScaleOf(kComplete), 1.0f);
  EXPECT_FALSE(f.ActiveAt(kComplete));
  EXPECT_EQ(f.GameTime(), 0.0);
}

// The first pop would end at EaseTime and the second, begun at 0.1, ends at 0.1 + (EaseTime -
// 0.1), the same moment. If both kept running they would fight over the scale up to the end, so 0
// is certain only when the later pop replaces the earlier.
TEST(PlayUiPops, ALaterPopOfTheSamePanelTakesOver) {
  PlayUiFixture f;
  f.Play(2);
  game::PlayUI& ui = f.Ui();
  ui.PopUpOnPanel(ui.MissionFailPanel);
  f.Seconds(0.1);
  ui.PopUpOffPanel(ui.MissionFailPanel);
  f.Seconds(ui.EaseTime + 0.1);
  EXPECT_EQ(f.ScaleOf(kFail), 0.0f);
}

TEST(PlayUiPause, FreezesAndResumesWithoutTouchingIsGamePaused) {
  // Both starting values are tried, since with one alone a handler that wrote that same value
  // would go unnoticed.
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    PlayUiFixture f;
    f.Play(2);
    f.Gm()->IsGamePaused = paused;
    f.Ui().DisableDescriptionImage();
    ASSERT_TRUE(f.Touch("Canvas/MainPanel/PauseButton"));
    EXPECT_TRUE(f.ActiveAt(kPause));
    EXPECT_EQ(f.TimeScale(), 0.0f);
    f.Seconds(1);
    EXPECT_EQ(f.GameTime(), 0.0);

    ASSERT_TRUE(f.Touch("Canvas/MissionPausePanel/ResumeButton"));
    EXPECT_FALSE(f.ActiveAt(kPause));
    EXPECT_EQ(f.TimeScale(), 1.0f);
    EXPECT_EQ(f.Gm()->IsGamePaused, paused);
    // The whole pause and resume sets the scale to 0 once; the freeze is not repeated while the
    // panel is up.
    EXPECT_EQ(f.TimeScaleChangesTo(0).size(), 1u);
  }
}

TEST(PlayUiComplete, PaysOnceShowsThePanelTwoSecondsLaterAndUnlocksTheNextLevel) {
  PlayUiFixture f;
  f.Play(3);
  game::GameManager* gm = f.Gm();
  const int before = gm->Currency;
  f.Seconds(1);
  f.Ui().LevelComplete();

  EXPECT_EQ(f.LogTexts().back(), "complete");
  EXPECT_TRUE(f.ActiveAt("Canvas/FireWorks1"));
  EXPECT_TRUE(f.ActiveAt("Canvas/FireWorks2"));
  EXPECT_TRUE(gm->IsGameEnded);
  EXPECT_EQ(gm->Currency, before + 300);
  EXPECT_EQ(f.TextAt("Canvas/MissionCompletePanel/EarningText"), "300 xp");
  // The description was not dismissed, so the second that passed before the finish is not counted
  // as time taken.
  EXPECT_EQ(f.TextAt("Canvas/MissionCompletePanel/TotalTImeTakeText"), "0 Sec");
  const std::string cash = std::string(game::PrefKeys::FREE_CASH) + "=" + std::to_string(before + 300);
  // The reward is written and flushed inside LevelComplete itself, so it is already stored while
  // the panel is still two seconds away.
  EXPECT_EQ(PrefTrail(f), (std::vector<std::string>{cash, "flush"}));

  // The outcome is settled by now, so neither call may pay again, write again or bring up the fail
  // panel.
  f.Ui().LevelComplete();
  f.Ui().LevelFail();
  f.Seconds(0.5);
  for (const char* group : {kMain, "Canvas/ThirdPersonControls", "Canvas/BoatControls"})
    EXPECT_EQ(f.ScaleOf(group), 0.0f) << group;
  // 0.5 + 1.45 = 1.95 s since the report, just short of the two seconds; the next 0.1 s carries it
  // to 2.05.
  f.Seconds(1.45);
  EXPECT_FALSE(f.ActiveAt(kComplete));
  EXPECT_EQ(f.TimeScale(), 1.0f);
  f.Seconds(0.1);
  EXPECT_TRUE(f.ActiveAt(kComplete));
  EXPECT_EQ(f.TimeScale(), 0.0f);
  // Finished at 1.0 s of game time and frozen two seconds later, once, at 3.0.
  EXPECT_EQ(f.TimeScaleChangesTo(0), (std::vector<double>{3.0}));

  EXPECT_EQ(gm->Currency, before + 300);
  EXPECT_EQ(PrefTrail(f), (std::vector<std::string>{cash, "flush", "Level4_isLocked=0", "flush"}));
  // The list counts from 0, so index 3 is level 4, the one after the level played, and index 4 is
  // level 5, which must stay locked.
  EXPECT_FALSE(gm->LevelsDataList[3]->IsLocked);
  EXPECT_TRUE(gm->LevelsDataList[4]->IsLocked);
  EXPECT_EQ(f.ScaleOf(kFail), 0.0f);
}

// The cards show the level, who was saved and the reward counted up to the
// very line PlayUI wrote, which is what is left on show.
TEST(PlayUiOutcomeCards, ShowTheLevelTheSavedAndCountTheRewardUpToPlayUisLine) {
  PlayUiFixture f;
  f.Play(2);
  for (game::OutcomeCard* card : {f.Interface().completeCard, f.Interface().failCard}) {
    ASSERT_NE(card, nullptr);
    // One look for each of the 15 levels, indexed from 0: entry 1 belongs to level 2, the level
    // being played.
    card->Looks.assign(15, {"island", ""});
    card->Looks[1] = {"whale1", "Whale in the bay"};
  }
  f.Ui().UpdatePeopleText();
  f.Ui().UpdatePeopleText();
  f.Ui().LevelComplete();
  f.Seconds(2.0);
  const std::string won = "Canvas/MissionCompletePanel/";
  const engine::Text& reward = *f.At(won + "EarningText").GetComponent<engine::Text>();
  const engine::Text& count = *f.At(won + "EarningCountUp").GetComponent<engine::Text>();
  // Two frames past the panel's appearance the count has begun but is far from done, which is the
  // only time the two lines differ.
  f.Frames(2);
  ASSERT_TRUE(f.ActiveAt("Canvas/MissionCompletePanel"));
  EXPECT_TRUE(count.Enabled());
  EXPECT_FALSE(reward.Enabled()) << "the count stands in for the reward line while it runs";
  // stoi reads the leading digits and stops at the space, so "300 xp" compares as 300.
  EXPECT_LT(std::stoi(count.GetText()), std::stoi(reward.GetText()));
  EXPECT_EQ(f.TextAt(won + "LevelText"), "Level 2  \u00B7  Whale in the bay");
  EXPECT_EQ(f.At(won + "EmblemFrame/Emblem").GetComponent<engine::Image>()->PictureName(), "whale1");
  EXPECT_EQ(f.TextAt(won + "SavedText"), "2 people saved");
  EXPECT_TRUE(f.ActiveAt(won + "Saved/Person2"));
  EXPECT_FALSE(f.ActiveAt(won + "Saved/Person3"));
  // The game is frozen by now, so the count has to finish on real time.
  f.Seconds(2);
  EXPECT_TRUE(reward.Enabled());
  EXPECT_FALSE(count.Enabled());
  EXPECT_EQ(count.GetText(), reward.GetText()) << "the count ends on the line PlayUI wrote";

  f.Play(3);
  f.Ui().UpdatePeopleText();
  f.Ui().LevelFail();
  f.Seconds(1.5);
  // The fail card sets the saved against the level's total, here one of two, where the complete
  // card gives the number alone.
  EXPECT_EQ(f.TextAt("Canvas/MissionFailPanel/SavedText"), "1 of 2 saved");
  EXPECT_EQ(f.TextAt("Canvas/MissionFailPanel/LevelText"), "Level 3");
}

TEST(PlayUiComplete, TheLastLevelUnlocksNothingButStillFlushesAndFreezes) {
  PlayUiFixture f;
  f.Play(15);
  f.Ui().LevelComplete();
  f.Seconds(2.05);
  EXPECT_TRUE(f.ActiveAt(kComplete));
  EXPECT_EQ(f.TimeScale(), 0.0f);
  // The second flush comes with no write before it: the step that would unlock a next level finds
  // none and still flushes. The stored 1000 equals the reward because the balance started at 0.
  EXPECT_EQ(PrefTrail(f), (std::vector<std::string>{"FreeCash=1000", "flush", "flush"}));
  EXPECT_EQ(f.TextAt("Canvas/MissionCompletePanel/EarningText"), "1000 xp");
}

TEST(PlayUiComplete, TimeTakenIsTheLimitLessTheSecondsLeft) {
  PlayUiFixture f;
  f.Play(1);  // 180 s; its countdown starts with Skip
  f.Ui().DisableDescriptionImage();
  // This second passes before Skip and must not count. Were it counted, 58 seconds would be gone
  // and LevelTime would read 122 instead of 180 - 57 = 123.
  f.Seconds(1);
  ASSERT_TRUE(f.Touch("Canvas/TutorialPanel/SkipButton"));
  // The extra hundredth puts the sample just past the 57th tick rather than on its edge.
  f.Seconds(57.01);
  ASSERT_EQ(f.Ui().LevelTime, 123);
  f.Ui().LevelComplete();
  EXPECT_EQ(f.TextAt("Canvas/MissionCompletePanel/TotalTImeTakeText"), "57 Sec");
  EXPECT_EQ(f.TextAt("Canvas/MissionCompletePanel/EarningText"), "200 xp");
}

// The time taken in the panel's own whole seconds, and beside it the best in
// the same " Sec" with hundredths, the gap the difference of the two times
// as they read (12.50 - 11.99 = 0.51, though the milliseconds differ by 0.509).
struct BestLineCase {
  int storedBestMs;  // 0: none
  const char* line;
};

TEST(PlayUiComplete, TheBestIsWrittenInSecToTheHundredthBesideTheTimeTaken) {
  // The run takes 12.50 each time. Against 14.01 it wins by 1.51; against an equal 12.50 it is no
  // new best, since a record has to be beaten, and the gap reads +0.00.
  for (const BestLineCase c : {BestLineCase{0, "New best: 12.50 Sec"},
                               BestLineCase{14010, "New best! 1.51 Sec faster than 14.01 Sec"},
                               BestLineCase{11991, "Best 11.99 Sec, this run +0.51 Sec"},
                               BestLineCase{12500, "Best 12.50 Sec, this run +0.00 Sec"},
                               BestLineCase{1000, "Best 1.00 Sec, this run +11.50 Sec"}}) {
    SCOPED_TRACE(c.storedBestMs);
    PlayUiFixture f;
    // The record is kept per level and boat and has to be stored before the run. For 0 the key is
    // left absent, which is how a first run looks.
    if (c.storedBestMs > 0) game::Prefs().SetInt(game::PrefKeys::BestTimeKey("Level2", "Boat1"), c.storedBestMs);
    f.Play(2);
    f.Ui().DisableDescriptionImage();
    f.Seconds(12.5);
    f.Ui().LevelComplete();
    ASSERT_EQ(f.Ui().TimeUsedMs, 12500);
    // The panel's own line drops the half second, while the best line beside it keeps it.
    EXPECT_EQ(f.TextAt("Canvas/MissionCompletePanel/TotalTImeTakeText"), "12 Sec");
    EXPECT_EQ(f.Ui().BestTimeText->GetText(), c.line);
  }
}

TEST(PlayUiFail, FirstReportWinsAndFreezesOneSecondLaterWithoutPayingOrStoring) {
  PlayUiFixture f;
  f.Play(2);
  const int before = f.Gm()->Currency;
  f.Seconds(1);
  f.Ui().LevelFail();
  EXPECT_TRUE(f.Gm()->IsGameEnded);
  f.Seconds(0.5);
  // The repeat must not restart the delay, and the completion must not overturn the failure.
  f.Ui().LevelFail();
  f.Ui().LevelComplete();
  // The fail panel is fully up half a second after the report, before the freeze, unlike the
  // complete panel, which waits for it.
  EXPECT_EQ(f.ScaleOf(kFail), 1.0f);
  for (const char* group : {kMain, "Canvas/ThirdPersonControls", "Canvas/BoatControls"})
    EXPECT_EQ(f.ScaleOf(group), 0.0f) << group;
  f.Seconds(0.45);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  f.Seconds(3);
  // One second after the first report at 1.0. A delay restarted by the repeat at 1.5 would have
  // moved the freeze to 2.5.
  EXPECT_EQ(f.TimeScaleChangesTo(0), (std::vector<double>{2.0}));
  EXPECT_EQ(f.ScaleOf(kFail), 1.0f);
  EXPECT_FALSE(f.ActiveAt(kComplete));
  EXPECT_FALSE(f.ActiveAt("Canvas/FireWorks1"));
  EXPECT_EQ(f.Gm()->Currency, before);
  EXPECT_TRUE(PrefTrail(f).empty());
  for (auto& line : f.LogTexts()) EXPECT_NE(line, "complete");
}

TEST(PlayUiLeave, EachButtonLoadsItsSceneBehindTheLoadingOverlay) {
  struct Case {
    const char* panel;
    const char* button;
    const char* scene;
    bool nextLevelClicked;
  };
  const Case cases[] = {
      {kComplete, "NextLevelButton", "MainMenu", true},
      {kComplete, "HomeButton", "MainMenu", false},
      {kComplete, "RestartButton", "GamePlay", false},
      {kPause, "RestartButton", "GamePlay", false},
      {kPause, "HomeButton", "MainMenu", false},
      {kFail, "RestartButton", "GamePlay", false},
      {kFail, "HomeButton", "MainMenu", false},
  };
  for (const Case& c : cases) {
    const std::string path = std::string(c.panel) + "/" + c.button;
    SCOPED_TRACE(path);
    PlayUiFixture f;
    f.Play(3);
    auto selected = f.Gm()->SelectedLevel;
    // Making a string of one side compares the text of the paths, not the pointers.
    if (std::string(c.panel) == kComplete) {
      f.Ui().LevelComplete();
      f.Seconds(2.05);
    } else if (std::string(c.panel) == kFail) {
      f.Ui().LevelFail();
      f.Seconds(1.05);
    } else {
      f.Ui().OnPauseClick();
    }
    f.Seconds(0.5);  // the panel's pop, on real time
    ASSERT_TRUE(f.Touch(path));
    EXPECT_TRUE(f.ActiveAt("Canvas/Loading"));
    // The touch only raises the overlay; the load follows a frame later, so the overlay is up
    // before the scene changes.
    EXPECT_TRUE(f.ScenesLoaded().empty());
    f.Frames(1);
    EXPECT_EQ(f.ScenesLoaded(), (std::vector<std::string>{c.scene}));
    EXPECT_EQ(f.Gm()->IsNextLevelCicked, c.nextLevelClicked);
    EXPECT_EQ(f.Gm()->SelectedLevel, selected);
    if (std::string(c.panel) == kComplete) {
      EXPECT_FALSE(f.Gm()->LevelsDataList[3]->IsLocked);
    }
  }
}

TEST(PlayUiLeave, RestartPlaysTheSameLevelAfresh) {
  PlayUiFixture f;
  f.Play(2);
  f.Ui().DisableDescriptionImage();
  // One person is saved before the failure, so the zero checked after the restart shows that the
  // count was reset.
  f.Ui().UpdatePeopleText();
  f.Ui().LevelFail();
  f.Seconds(1.5);
  f.Ui().OnRestartClick();
  f.Frames(1);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_FALSE(f.Gm()->IsGameEnded);
  // The restart replaces the interface, and Instance has to point at the new one, not at the old
  // or at nothing.
  EXPECT_EQ(game::PlayUI::Instance, &f.Ui());
  EXPECT_EQ(f.Ui().TotalRescued, 0);
  EXPECT_EQ(f.Ui().LevelTime, 300);
  EXPECT_EQ(f.ScaleOf(kFail), 0.0f);
}

TEST(PlayUiAds, EachHandlerAsksForItsAdsAndNoOthers) {
  using Ui = game::PlayUI;
  struct Case {
    const char* name;
    int level;
    bool revealFirst;  // the banner is up once the display is revealed outside level 1
    std::function<void(Ui&)> act;
    // Compared in order as well as content: Home hides the banner before asking for the
    // interstitial, while Next level asks first and hides after.
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {"pause twice", 2, true,
       [](Ui& ui) {
         ui.OnPauseClick();
         ui.OnResumeClick();
         ui.OnPauseClick();
       },
       {"show_interstitial", "show_interstitial"}},
      {"resume", 2, true, [](Ui& ui) { ui.OnResumeClick(); }, {}},
      {"restart", 2, true, [](Ui& ui) { ui.OnRestartClick(); }, {"show_rewarded", "hide_banner"}},
      {"next level", 2, true, [](Ui& ui) { ui.OnNextLevelClick(); }, {"show_interstitial", "hide_banner"}},
      {"home", 2, true, [](Ui& ui) { ui.OnHomeClick(); }, {"hide_banner", "show_interstitial"}},
      {"rate", 2, true, [](Ui& ui) { ui.OnRateUsButtonClicked(); }, {}},
      {"reveal", 2, false, [](Ui& ui) { ui.DisableDescriptionImage(); }, {"show_banner"}},
      {"reveal of level 1", 1, false, [](Ui& ui) { ui.DisableDescriptionImage(); }, {}},
      {"skip", 1, true, [](Ui& ui) { ui.OnSkipClick(); }, {"show_banner"}},
      {"complete and fail", 2, true,
       [](Ui& ui) {
         ui.LevelComplete();
         ui.LevelFail();
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayUiFixture f;
    f.Play(c.level);
    // Revealing comes before ClearEvents, so the banner request it causes is not charged to the
    // handler under test.
    if (c.revealFirst) f.Ui().DisableDescriptionImage();
    f.ClearEvents();
    c.act(f.Ui());
    // Long enough for the delayed steps of both outcomes, at one and two seconds, so a late
    // request would be caught too.
    f.Seconds(2.5);
    EXPECT_EQ(f.AdRequests(), c.requests);
  }
}

TEST(PlayUiSounds, EveryHandlerClicksOnceAndOnlySuccessCelebrates) {
  using Ui = game::PlayUI;
  const std::pair<const char*, void (Ui::*)()> handlers[] = {
      {"pause", &Ui::OnPauseClick},       {"resume", &Ui::OnResumeClick},
      {"restart", &Ui::OnRestartClick},   {"next level", &Ui::OnNextLevelClick},
      {"home", &Ui::OnHomeClick},         {"rate", &Ui::OnRateUsButtonClicked},
      {"skip", &Ui::OnSkipClick},
  };
  for (auto& [name, handler] : handlers) {
    SCOPED_TRACE(name);
    PlayUiFixture f;
    f.Play(1);
    // Drops whatever starting the level recorded, leaving the handler's own sounds to be compared.
    f.ClearEvents();
    (f.Ui().*handler)();
    game::SoundManager* sound = game::SoundManager::Instance;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(f.SoundsPlayed(), (std::vector<std::string>{sound->ButtonClick->Name()}));
  }

  PlayUiFixture f;
  f.Play(2);
  // This pointer is used again after the second Play, so the test relies on the sound manager
  // outliving the reload of the level.
  game::SoundManager* sound = game::SoundManager::Instance;
  f.Ui().LevelFail();
  f.Seconds(1.5);
  EXPECT_TRUE(f.SoundsPlayed().empty());
  EXPECT_FALSE(sound->FireSound->Owner().ActiveSelf());

  f.Play(2);
  f.Ui().LevelComplete();
  EXPECT_TRUE(sound->FireSound->Owner().ActiveSelf());
  f.Seconds(2.5);
  f.Ui().OnNextLevelClick();
  // The celebration's sound object is switched on by the finish and has to be switched off again
  // on the way out.
  EXPECT_FALSE(sound->FireSound->Owner().ActiveSelf());
}

TEST(PlayUiRate, OnlyClicks) {
  PlayUiFixture f;
  f.Play(2);
  f.Ui().LevelComplete();
  f.Seconds(2.5);
  // Clears the freeze that the finish caused, so a time_scale event seen below could only come
  // from the rate button.
  f.ClearEvents();
  ASSERT_TRUE(f.Touch("Canvas/MissionCompletePanel/RateUsButton"));
  // The leaving buttons load their scene one frame after the touch, so two frames are enough to
  // show that this one loads nothing.
  f.Frames(2);
  EXPECT_TRUE(f.ScenesLoaded().empty());
  EXPECT_TRUE(f.EventsOf("time_scale").empty());
  EXPECT_FALSE(f.ActiveAt("Canvas/Loading"));
}

}  // namespace
