// How the level interface answers the player beyond its counters: a rescue
// swells the counter and floats a "+1" (or "+2") up to it, on real time, and a
// desktop shows the keys beside the on-screen controls where a phone does not.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/level_ui/fade_shade.h"
#include "game/level_ui/final_seconds.h"
#include "play_ui_fixture.h"

using testing_support::PlayUiFixture;

namespace {

// Stands in for the level director: on foot, fading when the test says so.
class Director : public engine::Behaviour, public game::PlayState {
 public:
  bool fading = false;
  void Awake() override { Register(*this, *this); }
  game::PlayPhase Phase() const override { return game::PlayPhase::OnFoot; }
  bool FadeOn() const override { return fading; }
  engine::GameObject* ControlTarget() const override { return nullptr; }
};

float ScaleOf(engine::GameObject& obj) { return obj.GetTransform().LocalScale().x; }

TEST(PlayFeedback, ARescueBumpsTheCounterAndPopsThePeopleItCounted) {
  PlayUiFixture f;
  f.Play(2);
  f.Ui().DisableDescriptionImage();
  f.Frames(2);
  engine::GameObject& counter = f.At("Canvas/MainPanel/TotalPeopleToRescue");
  engine::GameObject& pop = f.At("Canvas/MainPanel/RescueFeedback/PlusText");
  EXPECT_FALSE(pop.ActiveSelf());
  const float y0 = pop.GetTransform().LocalPosition().y;

  f.Ui().UpdatePeopleText();
  f.Frames(1);
  EXPECT_TRUE(pop.ActiveSelf());
  EXPECT_EQ(f.TextAt("Canvas/MainPanel/RescueFeedback/PlusText"), "+1");
  EXPECT_EQ(f.TextAt("Canvas/MainPanel/TotalPeopleToRescue/TotalPeopleToRescueText"), "1/2");
  // Paused, the pop goes on: it runs on real time.
  f.Rt().SetTimeScale(0);
  f.Seconds(0.17);
  EXPECT_GT(ScaleOf(counter), 1.25f);
  EXPECT_GT(pop.GetTransform().LocalPosition().y, y0 + 20);
  f.Seconds(0.3);
  EXPECT_FLOAT_EQ(ScaleOf(counter), 1);
  f.Seconds(0.6);
  EXPECT_FALSE(pop.ActiveSelf());

  f.Ui().UpdatePassengerText();
  f.Frames(1);
  EXPECT_TRUE(pop.ActiveSelf());
  EXPECT_EQ(f.TextAt("Canvas/MainPanel/RescueFeedback/PlusText"), "+2");
  // The fade of the earlier pop does not carry over.
  EXPECT_GT(pop.GetComponent<engine::Text>()->GetColor().a, 0.9f);
}

// The last ten seconds: the clock grows, swells at each second and turns the
// warning colour; before them it is as it was.
TEST(PlayFeedback, TheLastTenSecondsGrowTheClockInTheWarningColour) {
  PlayUiFixture f;
  f.Play(3);
  f.Ui().DisableDescriptionImage();
  f.Seconds(1.5);
  engine::GameObject& clock = f.At("Canvas/MainPanel/TimeImage");
  const engine::Text& digits = *f.At("Canvas/MainPanel/TimeImage/TimeText").GetComponent<engine::Text>();
  const engine::Color before = digits.GetColor();
  EXPECT_FLOAT_EQ(ScaleOf(clock), 1);
  f.Ui().LevelTime = 10;
  f.Seconds(1.1);
  EXPECT_LT(f.Ui().LevelTime, 10);
  EXPECT_GE(ScaleOf(clock), game::FinalSeconds::kGrow);
  EXPECT_EQ(digits.GetColor(), game::FinalSeconds::kWarning);
  EXPECT_NE(before, game::FinalSeconds::kWarning);
  // Just after a second goes it swells, then settles back.
  const int left = f.Ui().LevelTime;
  while (f.Ui().LevelTime == left) f.Frames(1);
  const float swell = ScaleOf(clock);
  f.Seconds(0.5);
  EXPECT_GT(swell, ScaleOf(clock) + 0.05f);
  EXPECT_NEAR(ScaleOf(clock), game::FinalSeconds::kGrow, 0.01f);
}

// The phase fades come on and clear over their time, not as a held black.
TEST(PlayFeedback, TheFadesDarkenAndClearOverTheirTime) {
  PlayUiFixture f;
  f.Play(2);
  const game::FadeShade* dark = f.At("Canvas/BlackIn").GetComponent<game::FadeShade>();
  const game::FadeShade* clear = f.At("Canvas/BlackOut").GetComponent<game::FadeShade>();
  ASSERT_TRUE(dark && clear);
  EXPECT_FLOAT_EQ(dark->OpacityAt(0), 0);
  EXPECT_GT(dark->OpacityAt(0.8), 0.3f);
  EXPECT_LT(dark->OpacityAt(0.8), 0.8f);
  EXPECT_FLOAT_EQ(dark->OpacityAt(1.9), 1);
  EXPECT_FLOAT_EQ(clear->OpacityAt(0), 1);
  EXPECT_LT(clear->OpacityAt(0.5), 0.8f);
  EXPECT_FLOAT_EQ(clear->OpacityAt(1.0), 0);
}

TEST(PlayFeedback, ARescueBehindAFadeIsCelebratedOnceTheFadeClears) {
  PlayUiFixture f;
  f.Play(2);
  f.Ui().DisableDescriptionImage();
  f.Frames(2);
  engine::GameObject& pop = f.At("Canvas/MainPanel/RescueFeedback/PlusText");
  Director& director = f.Rt().GetScenes().Active()->CreateObject("Director").AddComponent<Director>();
  director.fading = true;
  f.Ui().UpdatePassengerText();
  f.Seconds(1);
  EXPECT_FALSE(pop.ActiveSelf());
  f.Seconds(0.5);
  EXPECT_FALSE(pop.ActiveSelf());
  director.fading = false;
  f.Frames(1);
  EXPECT_TRUE(pop.ActiveSelf());
  EXPECT_EQ(f.TextAt("Canvas/MainPanel/RescueFeedback/PlusText"), "+2");
}

TEST(PlayFeedback, TheKeysShowBesideTheControlsOnADesktopOnly) {
  for (const auto platform : {engine::PlatformKind::Desktop, engine::PlatformKind::Android}) {
    SCOPED_TRACE(engine::ToString(platform));
    PlayUiFixture f(platform);
    f.Play(3);
    const bool desktop = platform == engine::PlatformKind::Desktop;
    for (const char* group : {"Canvas/ThirdPersonControls", "Canvas/BoatControls"}) {
      engine::GameObject* legend = f.Rt().Find(std::string(group) + "/KeyLegend/Text");
      EXPECT_EQ(legend != nullptr, desktop) << group;
      if (legend) {
        EXPECT_NE(legend->GetComponent<engine::Text>()->GetText().find("Space"), std::string::npos);
      }
    }
  }
}

}  // namespace
