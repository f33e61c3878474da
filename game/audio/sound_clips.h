#pragma once
// The game's own sounds, synthesised rather than shipped as files. Each clip is
// made on first request and shared for the rest of the process, since making
// the music takes a noticeable moment.
//
// Loops: "MenuMusic", "GamePlayMusic", "Waves", "Fireworks", "BoatEngine",
// "Water", "Swimming" (each ends where it begins). One-shots: "ButtonClick",
// "Failure". The effects of play (a swimmer reached, a hold filling ...) are
// not made here: each is a sound file (sound_file.h), listed in FileEffects;
// all one-shots play through the effects group.
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game {

class SoundClips {
 public:
  static constexpr std::string_view kMenuMusic = "MenuMusic";
  static constexpr std::string_view kGamePlayMusic = "GamePlayMusic";
  static constexpr std::string_view kWaves = "Waves";
  static constexpr std::string_view kFireworks = "Fireworks";
  static constexpr std::string_view kButtonClick = "ButtonClick";
  static constexpr std::string_view kFailure = "Failure";
  static constexpr std::string_view kBoatEngine = "BoatEngine";
  static constexpr std::string_view kWater = "Water";
  static constexpr std::string_view kSwimming = "Swimming";

  // One-shots read from assets/sounds.
  static constexpr std::string_view kSwimmerReached = "SwimmerReached";
  static constexpr std::string_view kPeopleAboard = "PeopleAboard";
  static constexpr std::string_view kHoldTick = "HoldTick";
  static constexpr std::string_view kHoldComplete = "HoldComplete";
  static constexpr std::string_view kBoatHitLand = "BoatHitLand";
  static constexpr std::string_view kCountdownTick = "CountdownTick";
  static constexpr std::string_view kLevelWon = "LevelWon";
  static constexpr std::string_view kHazardWarning = "HazardWarning";
  static const std::vector<std::string_view>& FileEffects();

  // Null for a name that is not one of the game's clips. Safe from any thread.
  static engine::AudioClipPtr Get(std::string_view name);
  // Whether the clip is made to be played looping.
  static bool IsLoop(std::string_view name);
  static const std::vector<std::string_view>& Names();
};

}  // namespace game
