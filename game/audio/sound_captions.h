#pragma once
// The captions of the sounds that carry information, for players who cannot
// hear them: what each says, and for a sound placed in the world the side it
// is heard from. A sound that only decorates (a click, the music) has none.
#include <optional>
#include <string>
#include <string_view>

#include "engine/i18n/message.h"

namespace game {

// Where a caption's sound comes from: None for a sound of the whole screen
// (the countdown), else the side its pan puts it on.
enum class CaptionSide { None, Left, Centre, Right };
std::string_view ToString(CaptionSide side);  // "none", "left", "centre", "right"

struct SoundCaption {
  // In English; shown in the player's language.
  engine::Message text;
  CaptionSide side = CaptionSide::None;
  // How long the sound plays.
  double seconds = 0;
};

// The caption of the effect `clip` (SoundClips), none for one that only decorates.
std::optional<engine::Message> CaptionOf(std::string_view clip);
// The side a world sound panned to `pan` (-1 left .. 1 right) is heard from:
// near the middle it is ahead, not to a side.
CaptionSide SideOfPan(float pan);
// The captions that say more than the table: the seconds the countdown has
// left, the quarters of the hold gauge.
engine::Message SecondsLeftCaption(int seconds);
engine::Message HoldQuarterCaption(int quarters);

}  // namespace game
