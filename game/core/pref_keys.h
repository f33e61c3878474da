#pragma once
// Every key the game keeps in the preferences store, in one place. Defaults differ
// by reader and live with the readers; the lock key of a level or boat is its Name
// followed by LOCK_SUFFIX, where 0 means unlocked and an absent key reads as 1.
#include <string>
#include <string_view>

namespace game::PrefKeys {

inline constexpr const char* FREE_CASH = "FreeCash";
inline constexpr const char* UPDATED_VEHICLE = "_UpdatedVehicle";
inline constexpr const char* LOCK_SUFFIX = "_isLocked";
inline constexpr const char* PRIVACY = "Privacy";
inline constexpr const char* BG_MUSIC_VOLUME = "_bgMusicVolume";
inline constexpr const char* SOUND_VOLUME = "_soundVolume";
inline constexpr const char* STEERING_CONTROL = "_steeringControl";
inline constexpr const char* ARROW_CONTROL = "_arrowControl";
inline constexpr const char* TILT_CONTROL = "_TiltControl";
inline constexpr const char* QUALITY = "_Quality";
inline constexpr const char* KRBN_CURRENCY = "KRBN_Curreny";

// The desktop's own settings. Each begins with "desktop.", which none of the
// keys above has and no lock key can have (level and boat names hold no dot),
// so the two sets never meet.
inline constexpr const char* DESKTOP_WINDOW_WIDTH = "desktop.window.width";
inline constexpr const char* DESKTOP_WINDOW_HEIGHT = "desktop.window.height";
inline constexpr const char* DESKTOP_WINDOW_X = "desktop.window.x";
inline constexpr const char* DESKTOP_WINDOW_Y = "desktop.window.y";
inline constexpr const char* DESKTOP_FULLSCREEN = "desktop.window.fullscreen";
inline constexpr const char* DESKTOP_RUMBLE = "desktop.pad.rumble";
// The interface scale in percent (desktop_controls.h).
inline constexpr const char* DESKTOP_UI_SCALE = "desktop.ui.scale";
// The language the player chose: its number in engine/i18n/languages.h.
inline constexpr const char* DESKTOP_LANGUAGE = "desktop.language";
// The rebound controls: "desktop.key.ACTION" and "desktop.pad.ACTION", one
// for each action of game/core/actions.h (desktop_controls.h).
inline constexpr const char* DESKTOP_KEY_PREFIX = "desktop.key.";
inline constexpr const char* DESKTOP_PAD_PREFIX = "desktop.pad.";

// The records and the ghost. Each starts with "rb.", which no
// key of the table does, so the two sets can never meet.
// Best completion time of a level with a boat, in milliseconds of countdown:
// "rb.best.Level3.Boat2". Written in the flush that pays the level's reward.
inline constexpr const char* BEST_TIME_PREFIX = "rb.best.";
// The best run's splits, for the ghost race: the countdown's milliseconds at
// its Nth rescue, "rb.split.Level3.Boat2.1" on ("rb.split.Level3.Boat2.count"
// of them), kept with the best time they were run with
// ("rb.split.Level3.Boat2.of"), so that splits of another run are never raced.
inline constexpr const char* SPLIT_PREFIX = "rb.split.";
// 0 hides the ghost of the best run; absent or any other value shows it.
inline constexpr const char* GHOST = "rb.ghost";
// The assists (assists.h), each 1 on and 0 or absent off, but the game speed:
// 100, 75 or 50 (percent), absent 100.
inline constexpr const char* ASSIST_GAME_SPEED = "rb.assist.speed";
inline constexpr const char* ASSIST_MORE_TIME = "rb.assist.more_time";
inline constexpr const char* ASSIST_AUTO_THROTTLE = "rb.assist.auto_throttle";
inline constexpr const char* ASSIST_TOGGLE_SPRINT = "rb.assist.toggle_sprint";
inline constexpr const char* ASSIST_TOGGLE_BRAKE = "rb.assist.toggle_brake";
inline constexpr const char* ASSIST_TOGGLE_THROTTLE = "rb.assist.toggle_throttle";
// Captions of the sounds that carry information: 1 shown, 0 or absent not.
inline constexpr const char* CAPTIONS = "rb.captions";
// Spoken menus (narrator.h): 1 on, 0 or absent off.
inline constexpr const char* SPEECH = "rb.speech";
// The best time of a run with any assist on, kept apart from the others:
// "rb.assisted.Level3.Boat2", milliseconds of countdown as BEST_TIME_PREFIX.
inline constexpr const char* ASSISTED_BEST_TIME_PREFIX = "rb.assisted.";

inline constexpr int LOCKED_WHEN_ABSENT = 1;
inline constexpr int UNLOCKED = 0;

inline std::string LockKey(std::string_view name) { return std::string(name) + LOCK_SUFFIX; }
inline std::string BestTimeKey(std::string_view level, std::string_view boat) {
  return std::string(BEST_TIME_PREFIX) + std::string(level) + "." + std::string(boat);
}

inline std::string SplitKey(std::string_view level, std::string_view boat, std::string_view which) {
  return std::string(SPLIT_PREFIX) + std::string(level) + "." + std::string(boat) + "." + std::string(which);
}

inline std::string AssistedBestTimeKey(std::string_view level, std::string_view boat) {
  return std::string(ASSISTED_BEST_TIME_PREFIX) + std::string(level) + "." + std::string(boat);
}

}  // namespace game::PrefKeys
