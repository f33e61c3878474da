#pragma once
// The click that every handler of a menu control plays.
#include "game/audio/sound_manager.h"

namespace game {

inline void PlayClick() {
  if (SoundManager* sound = SoundManager::Instance) sound->PlayButtonClickSound();
}

}  // namespace game
