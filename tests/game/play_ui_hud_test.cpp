// The level interface's display side: start-up, the typed description, the
// reveal, the first level's tutorial with Skip, the countdown and the counter.
#include <gtest/gtest.h>

#include <map>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "game/core/actions.h"
#include "play_ui_fixture.h"

using testing_support::PlayUiFixture;

namespace {

// The tests drive PlayUI through a level's opening and step the clock to exact moments. Play loads
// the scene and starts the typing; DisableDescriptionImage then reveals the display and starts the
// TimeLeft routine, except on level 1, where the Tutorial routine runs and Skip starts the
// countdown. Typing follows game time, while the hints and the countdown go on when the game is
// frozen. Waits such as 1.01 or 179.99 seconds stop just past or just short of a one-second tick,
// so that frame rounding cannot decide a result.
const char* const kTimeText = "Canvas/MainPanel/TimeImage/TimeText";
const char* const kCounter = "Canvas/MainPanel/TotalPeopleToRescue/TotalPeopleToRescueText";
const char* const kDescription = "Canvas/LevelDescriptionImage/LevelDescriptionText";
const char* const kFail = "Canvas/MissionFailPanel";
const char* const kSkip = "Canvas/TutorialPanel/SkipButton";

// The hints in the order the tutorial shows them.
const char* const kHints[] = {"TutoriaJoyStick", "TutorialSprint", "TutorialJump",
                              "DragObject",      "TutorialRescue", "TutorialTime"};

std::string Hint(const char* name) { return std::string("Canvas/TutorialPanel/") + name; }

// The ended flag and the frozen clock stand for what a failed level leaves behind. They are set
// before Play because start-up has to undo both, or the new level would open already over and
// standing still.
TEST(PlayUiStartUp, RegistersResetsTheRunAndStartsTyping) {
  PlayUiFixture f;
  f.Gm()->IsGameEnded = true;
  f.Rt().SetTimeScale(0);
  f.Play(4);
  EXPECT_EQ(game::PlayUI::Instance, &f.Ui());
  EXPECT_EQ(f.TimeScale(), 1.0f);
  EXPECT_FALSE(f.Gm()->IsGameEnded);
  EXPECT_EQ(f.Ui().story, f.Gm()->SelectedLevel->Description);
  EXPECT_EQ(f.Ui().LevelTime, 200);
  EXPECT_EQ(f.Ui().TotalRescued, 0);
  EXPECT_EQ(f.TextAt(kDescription), "L");
}

// Load is followed by a frame before the check, unlike the fixture's LoadImmediate. The pointer
// must be null afterwards, or callers would reach an interface whose scene is gone.
TEST(PlayUiStartUp, TheInstanceGoesWithItsScene) {
  PlayUiFixture f;
  f.Play(2);
  f.Rt().GetScenes().Load("MainMenu");
  f.Frames(1);
  EXPECT_EQ(game::PlayUI::Instance, nullptr);
}

// The first character appears at load and each later one after three frames, so character n shows
// at frame 3(n - 1). The eighth, the 5 of "Level 05", comes at frame 21 and the line break at
// frame 24, which is why 23 frames still show the title alone.
TEST(PlayUiDescription, TypesOneCharacterEveryFiftiethOfGameTimeLineBreakIncluded) {
  PlayUiFixture f;
  f.Play(5);
  const std::string story = f.Ui().story;
  ASSERT_EQ(story.substr(0, 9), "Level 05\n");
  ASSERT_NE(story.find('\n', 9), std::string::npos);
  // Three frames of 1/60 s make each 0.05 s step.
  f.Frames(23);
  EXPECT_EQ(f.TextAt(kDescription), "Level 05");
  f.Frames(1);
  EXPECT_EQ(f.TextAt(kDescription), "Level 05\n");
  f.Rt().SetTimeScale(0);
  f.Frames(60);
  EXPECT_EQ(f.TextAt(kDescription), "Level 05\n");
  f.Rt().SetTimeScale(1);
  // The last character is due at frame 3(size - 1), and 24 typing frames have already run; the 60
  // frozen ones do not count. A 50-character story would need 147 - 24 = 123 more.
  f.Frames(int(story.size() - 1) * 3 - 24);
  EXPECT_EQ(f.TextAt(kDescription), story);
  // The routine waits one more step after the last character, so it ends three frames after the
  // text is complete.
  EXPECT_TRUE(f.Ui().IsRoutineRunning("PlayText"));
  f.Frames(3);
  EXPECT_FALSE(f.Ui().IsRoutineRunning("PlayText"));
  EXPECT_TRUE(f.ActiveAt("Canvas/LevelDescriptionImage"));
}

// The text is three characters in five bytes, as each accented letter takes two in UTF-8. Typing
// byte by byte would show half a letter, which is not valid text.
TEST(PlayUiDescription, AMultiByteCharacterTypesAsOne) {
  PlayUiFixture f;
  f.Play(2, [](game::LevelItem& l) { l.Description = "\xC3\xA9t\xC3\xA9"; });
  EXPECT_EQ(f.TextAt(kDescription), "\xC3\xA9");
  f.Frames(3);
  EXPECT_EQ(f.TextAt(kDescription), "\xC3\xA9t");
  f.Frames(3);
  EXPECT_EQ(f.TextAt(kDescription), "\xC3\xA9t\xC3\xA9");
}

TEST(PlayUiDescription, AnEmptyStoryEndsAtOnce) {
  PlayUiFixture f;
  f.Play(2, [](game::LevelItem& l) { l.Description.clear(); });
  EXPECT_FALSE(f.Ui().IsRoutineRunning("PlayText"));
  EXPECT_EQ(f.TextAt(kDescription), "");
}

TEST(PlayUiReveal, ShowsTheDisplayAndStartsTheCountdownOutsideLevelOne) {
  PlayUiFixture f;
  f.Play(9);
  for (const char* path : {"Canvas/MainPanel/PauseButton", "Canvas/MainPanel/TimeImage",
                           "Canvas/MainPanel/TotalPeopleToRescue"})
    EXPECT_FALSE(f.ActiveAt(path)) << path;
  f.Ui().DisableDescriptionImage();
  EXPECT_FALSE(f.ActiveAt("Canvas/LevelDescriptionImage"));
  for (const char* path : {"Canvas/MainPanel/PauseButton", "Canvas/MainPanel/TimeImage",
                           "Canvas/MainPanel/TotalPeopleToRescue"})
    EXPECT_TRUE(f.ActiveAt(path)) << path;
  EXPECT_EQ(f.TextAt(kCounter), "0/3");
  EXPECT_TRUE(f.Ui().IsRoutineRunning("TimeLeft"));
  // Longer than the 10.5 seconds the last tutorial hint takes to come, so a tutorial started by
  // mistake would have shown itself.
  f.Seconds(12);
  EXPECT_FALSE(f.Ui().IsRoutineRunning("Tutorial"));
  EXPECT_EQ(f.ScaleOf("Canvas/TutorialPanel"), 0.0f);
  EXPECT_EQ(f.Ui().LevelTime, 300 - 12);
}

// Each tick writes the remaining time before taking a second off, so t seconds in, the text reads
// 300 - (t - 1). At 61 seconds that is 240, or 04:00, and at 250 it is 51. Until the first tick
// the text stays as it was.
TEST(PlayUiCountdown, ShowsMinutesAndSecondsOneSecondBehindItsStart) {
  PlayUiFixture f;
  f.Play(2);  // 300 s
  f.Ui().DisableDescriptionImage();
  const std::string before = f.TextAt(kTimeText);
  f.Seconds(0.99);
  EXPECT_EQ(f.TextAt(kTimeText), before);
  const std::map<double, std::string> shown{{1, "05:00"}, {2, "04:59"}, {61, "04:00"}, {250, "00:51"}};
  double at = 0.99;
  // The map iterates in order of time, so each step only runs forward from the moment already
  // reached.
  for (auto& [seconds, text] : shown) {
    f.Seconds(seconds + 0.01 - at);
    at = seconds + 0.01;
    EXPECT_EQ(f.TextAt(kTimeText), text) << seconds;
  }
}

TEST(PlayUiCountdown, LongLimitsKeepGrowingTheMinutes) {
  PlayUiFixture f;
  f.Play(2, [](game::LevelItem& l) { l.TimeSeconds = 6000; });
  f.Ui().DisableDescriptionImage();
  f.Seconds(1.01);
  EXPECT_EQ(f.TextAt(kTimeText), "100:00");
}

TEST(PlayUiCountdown, FailsAtTheLimitWithTheLastTextAtOneSecond) {
  PlayUiFixture f;
  f.Play(1);  // 180 s, started by Skip
  f.Ui().DisableDescriptionImage();
  // The panel grows from scale 0, so Skip can take a touch only once the pop has given it a size.
  f.Seconds(0.5);  // the tutorial panel's pop
  ASSERT_TRUE(f.Touch(kSkip));
  f.Seconds(179.99);
  EXPECT_EQ(f.TextAt(kTimeText), "00:02");
  EXPECT_FALSE(f.Gm()->IsGameEnded);
  f.Seconds(0.02);
  EXPECT_EQ(f.TextAt(kTimeText), "00:01");
  EXPECT_EQ(f.Ui().LevelTime, 0);
  EXPECT_TRUE(f.Gm()->IsGameEnded);
  EXPECT_FALSE(f.Ui().IsRoutineRunning("TimeLeft"));
  f.Seconds(1.5);
  EXPECT_EQ(f.ScaleOf(kFail), 1.0f);
  EXPECT_EQ(f.TimeScale(), 0.0f);
  EXPECT_EQ(f.TextAt(kTimeText), "00:01");
}

// Ticks go on while paused: 5 before and 20 during make 25, leaving 275. The text is one second
// behind at 276, or 04:36.
TEST(PlayUiCountdown, KeepsRunningThroughThePause) {
  PlayUiFixture f;
  f.Play(2);
  f.Ui().DisableDescriptionImage();
  f.Seconds(5.01);
  f.Ui().OnPauseClick();
  f.Seconds(20);
  EXPECT_EQ(f.Ui().LevelTime, 300 - 25);
  f.Ui().OnResumeClick();
  EXPECT_EQ(f.TextAt(kTimeText), "04:36");
}

TEST(PlayUiCountdown, RunningOutWhilePausedFailsAtOnceButFreezesOnlyAfterResuming) {
  PlayUiFixture f;
  f.Play(2, [](game::LevelItem& l) { l.TimeSeconds = 3; });
  f.Ui().DisableDescriptionImage();
  f.Ui().OnPauseClick();
  f.Seconds(3.01);
  EXPECT_TRUE(f.Gm()->IsGameEnded);
  f.Seconds(1);
  EXPECT_EQ(f.ScaleOf(kFail), 1.0f);
  EXPECT_EQ(f.ScaleOf("Canvas/MainPanel"), 0.0f);
  f.Ui().OnResumeClick();
  f.Seconds(0.95);
  EXPECT_EQ(f.TimeScale(), 1.0f);
  f.Seconds(0.1);
  EXPECT_EQ(f.TimeScale(), 0.0f);
}

// The limit is checked before the first wait, so the level fails without a frame being run and the
// clock text is never written.
TEST(PlayUiCountdown, ANoTimeLevelFailsAsItsCountdownStarts) {
  PlayUiFixture f;
  f.Play(2, [](game::LevelItem& l) { l.TimeSeconds = 0; });
  f.Ui().DisableDescriptionImage();
  EXPECT_TRUE(f.Gm()->IsGameEnded);
  EXPECT_EQ(f.TextAt(kTimeText), "--:--");
}

// The countdown is not stopped by completing the level, but reaching zero must not replace the
// outcome. One tick had passed at completion, hence "1 Sec" taken, while the clock still runs on
// to its last text.
TEST(PlayUiCountdown, RunsOutWithoutEffectAfterAnOutcome) {
  PlayUiFixture f;
  f.Play(2, [](game::LevelItem& l) { l.TimeSeconds = 3; });
  f.Ui().DisableDescriptionImage();
  f.Seconds(1.01);
  f.Ui().LevelComplete();
  f.Seconds(5);
  EXPECT_EQ(f.Ui().LevelTime, 0);
  EXPECT_EQ(f.TextAt(kTimeText), "00:01");
  EXPECT_EQ(f.ScaleOf(kFail), 0.0f);
  EXPECT_TRUE(f.ActiveAt("Canvas/MissionCompletePanel"));
  EXPECT_EQ(f.TextAt("Canvas/MissionCompletePanel/TotalTImeTakeText"), "1 Sec");
}

// Real time at which each hint first grows, with the game frozen throughout
// to show the tutorial does not wait on game time.
std::map<std::string, double> HintTimes(PlayUiFixture& f, double seconds) {
  std::map<std::string, double> first;
  const double start = f.RealTime();
  for (int i = 0; i < int(seconds * PlayUiFixture::kFps); ++i) {
    f.Frames(1);
    // Only the first frame with a non-zero scale is kept, so the time recorded is the start of the
    // pop, not its end.
    for (const char* hint : kHints)
      if (!first.contains(hint) && f.ScaleOf(Hint(hint)) != 0) first[hint] = f.RealTime() - start;
  }
  return first;
}

TEST(PlayUiTutorial, LevelOneShowsTheHintsInTurnOnRealTimeAndWaitsForSkip) {
  PlayUiFixture f;
  f.Play(1);
  f.Ui().DisableDescriptionImage();
  EXPECT_EQ(f.TextAt(kCounter), "0/1");
  f.Rt().SetTimeScale(0);
  auto times = HintTimes(f, 15);
  const double frame = 1 / PlayUiFixture::kFps;
  // The first hint comes half a second after the reveal and the others at two-second steps, so the
  // fifth is due at 0.5 + 4 × 2 = 8.5.
  const double expected[] = {0.5, 2.5, 4.5, 6.5, 8.5, 10.5};
  for (std::size_t i = 0; i < std::size(kHints); ++i) {
    ASSERT_TRUE(times.contains(kHints[i])) << kHints[i];
    // A pop first moves in the frame after it starts.
    EXPECT_NEAR(times[kHints[i]], expected[i] + frame, frame / 2) << kHints[i];
    EXPECT_EQ(f.ScaleOf(Hint(kHints[i])), 1.0f) << kHints[i];
  }
  EXPECT_EQ(f.ScaleOf("Canvas/TutorialPanel"), 1.0f);
  EXPECT_FALSE(f.Ui().IsRoutineRunning("TimeLeft"));
  EXPECT_EQ(f.Ui().LevelTime, 180);
  EXPECT_EQ(f.TextAt(kTimeText), "--:--");
  EXPECT_TRUE(f.ActiveAt("Canvas/TutorialPanel"));
}

TEST(PlayUiTutorial, SkipMidwayStopsTheHintsAndStartsTheCountdown) {
  PlayUiFixture f;
  f.Play(1);
  f.Ui().DisableDescriptionImage();
  f.Seconds(3);  // the joystick and sprint hints are up
  ASSERT_TRUE(f.Touch(kSkip));
  EXPECT_FALSE(f.ActiveAt("Canvas/TutorialPanel"));
  EXPECT_FALSE(f.Ui().IsRoutineRunning("Tutorial"));
  EXPECT_TRUE(f.Ui().IsRoutineRunning("TimeLeft"));
  // Runs past the time when all six hints would have come, so the later ones staying at 0 shows
  // that the routine really stopped.
  f.Seconds(12);
  EXPECT_EQ(f.ScaleOf(Hint("TutoriaJoyStick")), 1.0f);
  EXPECT_EQ(f.ScaleOf(Hint("TutorialSprint")), 1.0f);
  for (const char* later : {"TutorialJump", "DragObject", "TutorialRescue", "TutorialTime"})
    EXPECT_EQ(f.ScaleOf(Hint(later)), 0.0f) << later;
  EXPECT_EQ(f.Ui().LevelTime, 180 - 12);
  EXPECT_EQ(f.ScaleOf("Canvas/MainPanel"), 1.0f);
}

// The display normally rests at full size, so both groups are shrunk by hand first; otherwise the
// check would pass even if Skip did nothing. Skip is called directly because its panel has not
// popped yet.
TEST(PlayUiTutorial, SkipPopsTheWalkingControlsAndTheDisplayOn) {
  PlayUiFixture f;
  f.Play(1);
  f.At("Canvas/ThirdPersonControls").SetActive(true);
  for (const char* group : {"Canvas/ThirdPersonControls", "Canvas/MainPanel"})
    f.At(group).GetTransform().SetLocalScale({0, 0, 0});
  f.Ui().DisableDescriptionImage();
  f.Ui().OnSkipClick();
  f.Seconds(f.Ui().EaseTime + 0.05);
  for (const char* group : {"Canvas/ThirdPersonControls", "Canvas/MainPanel"})
    EXPECT_EQ(f.ScaleOf(group), 1.0f) << group;
}

TEST(PlayUiCounter, CountsPeopleByOneAndPickUpsByTwoWithoutCapping) {
  struct Case {
    const char* calls;  // 'p' a person on foot, 'b' a boat pick-up
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"b", {"2/2"}},
      {"ppp", {"1/2", "2/2", "3/2"}},
      {"pbb", {"1/2", "3/2", "5/2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.calls);
    // A new fixture for each case, since the count carries on within a level and each row expects
    // to start from 0/2.
    PlayUiFixture f;
    f.Play(2);
    f.Ui().DisableDescriptionImage();
    EXPECT_EQ(f.TextAt(kCounter), "0/2");
    std::vector<std::string> texts;
    for (const char* call = c.calls; *call; ++call) {
      if (*call == 'p') f.Ui().UpdatePeopleText();
      if (*call == 'b') f.Ui().UpdatePassengerText();
      texts.push_back(f.TextAt(kCounter));
    }
    EXPECT_EQ(texts, c.texts);
  }
}

// By 1.5 seconds after the failure the game is frozen, yet one person and one pick-up still add 1
// + 2 to the count.
TEST(PlayUiCounter, KeepsCountingAfterAnOutcome) {
  PlayUiFixture f;
  f.Play(2);
  f.Ui().DisableDescriptionImage();
  f.Ui().LevelFail();
  f.Seconds(1.5);
  f.Ui().UpdatePeopleText();
  f.Ui().UpdatePassengerText();
  EXPECT_EQ(f.TextAt(kCounter), "3/2");
  EXPECT_EQ(f.Ui().TotalRescued, 3);
}

// The tutorial's words fit the device in hand: the touch controls on a phone;
// at a desk the keys as bound, and once a pad was used its buttons as it
// labels them, each hint's picture then that key or button. No device is
// told to drag the screen: the view follows by itself everywhere.
struct HintWords {
  const char* walk;
  const char* sprint;
  const char* jump;
  // When this is empty, the check looks for "button" in the picture's name instead of comparing
  // the whole name.
  const char* jumpPicture;
};

TEST(PlayUiTutorial, HintsSpeakOfTheDeviceInHand) {
  const std::string kTiltWords = "Canvas/BoatControls/Tilt/TiltGauge/Text";
  const char* const view = "The view follows you and looks ahead";
  {
    SCOPED_TRACE("phone");
    // This fixture ends with its block, before the desktop one is built, because PlayUI and
    // GameManager are each reached through a single static Instance.
    PlayUiFixture f(engine::PlatformKind::Android);
    f.Play(1);
    f.Frames(2);
    EXPECT_EQ(f.TextAt(Hint("TutoriaJoyStick") + "/Text"), "Drag the joystick to walk and swim");
    EXPECT_EQ(f.TextAt(Hint("TutorialSprint") + "/Text"), "Hold Sprint to run faster");
    EXPECT_EQ(f.TextAt(Hint("TutorialJump") + "/Text"), "Tap Jump to leap over obstacles");
    EXPECT_EQ(f.TextAt(Hint("DragObject") + "/Text"), view);
    EXPECT_EQ(f.At(Hint("TutorialJump") + "/Picture").GetComponent<engine::Image>()->PictureName(), "control_jump");
    EXPECT_EQ(f.TextAt(kTiltWords), "Tilt to steer");
  }
  PlayUiFixture f(engine::PlatformKind::Desktop);
  f.Play(1);
  engine::Input& input = *f.Rt().FindService<engine::Input>();
  // Runs two frames before reading, so the hints can take up a change of keys or device. The
  // scopes below share one fixture and build on each other, so their order matters.
  auto check = [&](const HintWords& want) {
    f.Frames(2);
    EXPECT_EQ(f.TextAt(Hint("TutoriaJoyStick") + "/Text"), want.walk);
    EXPECT_EQ(f.TextAt(Hint("TutorialSprint") + "/Text"), want.sprint);
    EXPECT_EQ(f.TextAt(Hint("TutorialJump") + "/Text"), want.jump);
    EXPECT_EQ(f.TextAt(Hint("DragObject") + "/Text"), view);
    const std::string picture =
        f.At(Hint("TutorialJump") + "/Picture").GetComponent<engine::Image>()->PictureName();
    if (*want.jumpPicture) EXPECT_EQ(picture, want.jumpPicture);
    else EXPECT_NE(picture.find("button"), std::string::npos) << "a keycap as wide as its key's name: " << picture;
    EXPECT_FALSE(f.At(Hint("TutoriaJoyStick") + "/Picture/Knob").ActiveSelf()) << "no joystick at a desk";
  };
  EXPECT_EQ(f.TextAt(kTiltWords), "Tilt with A and D to steer") << "a desk's keys tilt the gauge";
  {
    SCOPED_TRACE("keyboard");
    check({"Walk and swim with W\u00a0A\u00a0S\u00a0D or the arrows", "Hold Left Shift to run faster",
           "Press Space to leap over obstacles", ""});
  }
  {
    SCOPED_TRACE("a key bound anew");
    engine::KeyBindings keys = input.Keys();
    // Jump takes over whatever key Pause has, here P, so the hint must follow the binding and not
    // a fixed word.
    keys.Set(game::Action::Jump, input.Keys().Of(game::Action::Pause));
    input.SetKeyBindings(keys);
    check({"Walk and swim with W\u00a0A\u00a0S\u00a0D or the arrows", "Hold Left Shift to run faster",
           "Press P to leap over obstacles", "glyph_key"});
  }
  {
    SCOPED_TRACE("a PlayStation pad used last");
    input.SetPadsConnected(1, engine::PadLayout::PlayStation);
    input.SetLastDevice(engine::InputDevice::Pad);
    check({"Push the stick to walk and swim", "Hold Square to run faster", "Press Cross to leap over obstacles",
           "glyph_cross"});
  }
  {
    SCOPED_TRACE("the keys again");
    // Going back to the keyboard keeps the key bound earlier, so the hint names P again and not
    // Space.
    input.SetLastDevice(engine::InputDevice::Keyboard);
    check({"Walk and swim with W\u00a0A\u00a0S\u00a0D or the arrows", "Hold Left Shift to run faster",
           "Press P to leap over obstacles", "glyph_key"});
  }
}

}  // namespace
