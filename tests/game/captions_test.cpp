// The captions of the sounds: each sound that carries information shows one,
// with the side a world sound is heard from, only when the player asked for
// them; each shown is a "caption" event.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/view_camera.h"
#include "game/audio/sound_captions.h"
#include "game/audio/sound_clips.h"
#include "game/audio/sound_manager.h"
#include "game/core/assists.h"
#include "game/core/services.h"
#include "game/level_ui/caption_strip.h"
#include "game/level_ui/play_ui.h"
#include "game/scenes/game_runtime.h"
#include "support/piloted_game.h"

namespace {

using game::CaptionSide;
using game::SoundClips;

// The level's play scene up, the autopilot off, the view's centre on the ground.
struct CaptionedLevel {
  explicit CaptionedLevel(bool captions) {
    game::SaveCaptions(game::Prefs(), captions);
    game.pilot.SetEnabled(false);
    EXPECT_EQ(game::StartLevel(game.Rt(), 2, 1), "");
    for (int i = 0; i < 10 && !game::PlayUI::Instance; ++i) game.driver.RunFrames(1);
    game.driver.RunFrames(2);
    engine::ViewCamera* camera = engine::FindViewCamera(game.Rt());
    EXPECT_NE(camera, nullptr);
    if (camera) {
      centre = engine::GroundPointOf(camera->Owner().GetTransform());
      width = camera->ViewWidth();
    }
    game.harness.ClearEvents();
  }
  testing_support::PilotedGame game{60};
  engine::Vec2 centre{};
  float width = 90;
};

TEST(Captions, EachInformativeSoundShowsItsCaptionWithTheSideItIsHeardFrom) {
  CaptionedLevel level(true);
  game::SoundManager& sound = *game::SoundManager::Instance;
  const float aside = level.width * 0.4f;
  const struct {
    std::string_view clip;
    float dx;  // metres right of the view's centre; NaN: a sound of the whole screen
    const char* text;
    const char* side;
  } cases[] = {
      {SoundClips::kHazardWarning, -aside, "Danger nearby", "left"},
      {SoundClips::kHazardWarning, aside, "Danger nearby", "right"},
      {SoundClips::kBoatHitLand, 2, "Boat hit land", "centre"},
      {SoundClips::kPeopleAboard, -aside * 2, "Person aboard", "left"},
      {SoundClips::kSwimmerReached, aside * 3, "Person reached", "right"},
      {SoundClips::kHoldComplete, 0, "Hold complete", "centre"},
      {SoundClips::kHoldTick, 0, "Holding", "centre"},
      {SoundClips::kCountdownTick, NAN, "Time running out", "none"},
      {SoundClips::kLevelWon, NAN, "Level won", "none"},
  };
  for (const auto& c : cases) {
    level.game.harness.ClearEvents();
    if (std::isnan(c.dx)) sound.PlayEffect(c.clip);
    else sound.PlayEffectAt(c.clip, {level.centre.x + c.dx, 0, level.centre.y});
    const auto captions = level.game.harness.EventsOf("caption");
    ASSERT_EQ(captions.size(), 1u) << c.clip;
    EXPECT_EQ(captions[0]["text"], c.text) << c.clip;
    EXPECT_EQ(captions[0]["side"], c.side) << c.clip << " at " << c.dx;
  }
  // What the strip shows: the newest on top, with its arrow.
  sound.PlayEffectAt(SoundClips::kHazardWarning, {level.centre.x - aside, 0, level.centre.y});
  const game::CaptionStrip* strip = level.game.Rt().FindObjectOfType<game::CaptionStrip>();
  ASSERT_NE(strip, nullptr);
  ASSERT_FALSE(strip->Shown().empty());
  EXPECT_EQ(strip->Shown()[0], "\u25C0 Danger nearby");
  // A click says nothing; a caption of its own says more than the table.
  level.game.harness.ClearEvents();
  sound.PlayButtonClickSound();
  sound.PlayEffect(SoundClips::kCountdownTick, game::SecondsLeftCaption(3));
  const auto captions = level.game.harness.EventsOf("caption");
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0]["text"], "3 seconds left");
}

TEST(Captions, TheyGoAfterTheirTimeAndTheSameOneAgainRenewsItsLine) {
  CaptionedLevel level(true);
  game::SoundManager& sound = *game::SoundManager::Instance;
  const game::CaptionStrip* strip = level.game.Rt().FindObjectOfType<game::CaptionStrip>();
  ASSERT_NE(strip, nullptr);
  sound.PlayEffect(SoundClips::kCountdownTick, game::SecondsLeftCaption(2));
  sound.PlayEffect(SoundClips::kHoldComplete);
  sound.PlayEffect(SoundClips::kHoldComplete);
  EXPECT_EQ(strip->Shown(), (std::vector<std::string>{"Hold complete", "2 seconds left"}));
  level.game.driver.RunFrames(int(60 * (strip->MinSeconds + 0.5)));
  EXPECT_TRUE(strip->Shown().empty());
}

TEST(Captions, OffByDefaultNoneShowsAndNoneIsReported) {
  CaptionedLevel level(false);
  game::SoundManager::Instance->PlayEffect(SoundClips::kHazardWarning);
  EXPECT_TRUE(level.game.harness.EventsOf("caption").empty());
  const game::CaptionStrip* strip = level.game.Rt().FindObjectOfType<game::CaptionStrip>();
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->Shown().empty());
}

}  // namespace
