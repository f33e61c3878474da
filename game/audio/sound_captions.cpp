/*
 * Supplies the words and the side of a sound's caption. Fixed texts are looked up by clip name in
 * a table, counted ones are built from their number, and the side comes from the pan alone.
 */
#include "game/audio/sound_captions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "game/audio/sound_clips.h"

namespace game {

namespace {

// Short enough to read at a glance while steering.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kCaptions{{
    {SoundClips::kHazardWarning, "Danger nearby"},
    {SoundClips::kCountdownTick, "Time running out"},
    {SoundClips::kHoldTick, "Holding"},
    {SoundClips::kHoldComplete, "Hold complete"},
    {SoundClips::kPeopleAboard, "Person aboard"},
    {SoundClips::kSwimmerReached, "Person reached"},
    {SoundClips::kBoatHitLand, "Boat hit land"},
    {SoundClips::kLevelWon, "Level won"},
}};

// Pans nearer the middle than this are heard ahead.
constexpr float kSidePan = 0.2f;

}  // namespace

std::string_view ToString(CaptionSide side) {
  switch (side) {
    case CaptionSide::Left: return "left";
    case CaptionSide::Centre: return "centre";
    case CaptionSide::Right: return "right";
    case CaptionSide::None: break;
  }
  return "none";
}

std::optional<engine::Message> CaptionOf(std::string_view clip) {
  for (const auto& [name, text] : kCaptions)
    if (name == clip) return engine::Tr(std::string(text));
  return std::nullopt;
}

CaptionSide SideOfPan(float pan) {
  // NaN fails every comparison and would otherwise end up as Right. A pan of -0.1 is Centre, -0.5
  // is Left, and exactly 0.2 is already Right.
  if (std::isnan(pan) || std::fabs(pan) < kSidePan) return CaptionSide::Centre;
  return pan < 0 ? CaptionSide::Left : CaptionSide::Right;
}

engine::Message SecondsLeftCaption(int seconds) {
  // The clamp serves the choice of plural form: a negative int cast to unsigned long would become
  // a huge count.
  return engine::TrPlural("{1} second left", "{1} seconds left", (unsigned long)std::max(seconds, 0),
                          std::to_string(seconds));
}

engine::Message HoldQuarterCaption(int quarters) { return engine::Tr("Holding {1}/4", std::to_string(quarters)); }

}  // namespace game
