/*
 * Stores the assists and the captions switch as integers in the preferences, and works out which
 * of them hold at a given moment. A replay's assists replace everything else; without one, the
 * run's own choices are laid over the stored ones. CurrentAssists and CaptionsOn look up both
 * services in the runtime on each call, so a change shows at the next call, and either service may
 * be absent.
 */
#include "game/core/assists.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/prefs/preferences.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {

bool Stored(const engine::Preferences& prefs, const char* key) { return prefs.GetInt(key, 0) != 0; }

}  // namespace

bool IsGameSpeed(int percent) { return std::find(kGameSpeeds.begin(), kGameSpeeds.end(), percent) != kGameSpeeds.end(); }

int NextGameSpeed(int percent) {
  auto it = std::find(kGameSpeeds.begin(), kGameSpeeds.end(), percent);
  // The end test has to come before the increment, as stepping past the end is undefined. From 75
  // the iterator moves on to 50; from 50 it reaches the end and wraps to 100, which is also where
  // an unlisted speed such as 60 goes.
  if (it == kGameSpeeds.end() || ++it == kGameSpeeds.end()) return kGameSpeeds.front();
  return *it;
}

Assists LoadAssists(const engine::Preferences& prefs, engine::Log* log) {
  Assists a;
  const int speed = prefs.GetInt(PrefKeys::ASSIST_GAME_SPEED, 100);
  if (IsGameSpeed(speed)) a.gameSpeed = speed;
  else if (log)
    log->Warning(std::string(PrefKeys::ASSIST_GAME_SPEED) + " holds " + std::to_string(speed) +
                 ", which is no game speed (100, 75 or 50); 100 stands");
  a.moreTime = Stored(prefs, PrefKeys::ASSIST_MORE_TIME);
  a.autoThrottle = Stored(prefs, PrefKeys::ASSIST_AUTO_THROTTLE);
  a.toggleSprint = Stored(prefs, PrefKeys::ASSIST_TOGGLE_SPRINT);
  a.toggleBrake = Stored(prefs, PrefKeys::ASSIST_TOGGLE_BRAKE);
  a.toggleThrottle = Stored(prefs, PrefKeys::ASSIST_TOGGLE_THROTTLE);
  return a;
}

void SaveAssists(engine::Preferences& prefs, const Assists& a) {
  // Only what differs from the store is written, so it never fills with
  // defaults the player did not choose.
  auto put = [&prefs](const char* key, int value, int absent) {
    // `absent` has to match what LoadAssists assumes for a missing key. Turning an assist off
    // again still writes: a stored 1 differs from 0 and is overwritten.
    if (prefs.GetInt(key, absent) != value) prefs.SetInt(key, value);
  };
  put(PrefKeys::ASSIST_GAME_SPEED, a.gameSpeed, 100);
  put(PrefKeys::ASSIST_MORE_TIME, a.moreTime, 0);
  put(PrefKeys::ASSIST_AUTO_THROTTLE, a.autoThrottle, 0);
  put(PrefKeys::ASSIST_TOGGLE_SPRINT, a.toggleSprint, 0);
  put(PrefKeys::ASSIST_TOGGLE_BRAKE, a.toggleBrake, 0);
  put(PrefKeys::ASSIST_TOGGLE_THROTTLE, a.toggleThrottle, 0);
  prefs.Flush();
}

bool LoadCaptions(const engine::Preferences& prefs) { return Stored(prefs, PrefKeys::CAPTIONS); }

void SaveCaptions(engine::Preferences& prefs, bool on) {
  prefs.SetInt(PrefKeys::CAPTIONS, on ? 1 : 0);
  prefs.Flush();
}

AccessOptions& AccessOptions::Install(engine::Runtime& rt, const RunAccess& run) {
  return rt.AddService(std::make_unique<AccessOptions>(run));
}

AccessOptions* AccessOptions::Find(engine::Runtime& rt) { return rt.FindService<AccessOptions>(); }

Assists AccessOptions::Current(const engine::Preferences* prefs) const {
  if (playback_) return *playback_;
  Assists a = prefs ? LoadAssists(*prefs) : Assists{};
  if (run_.gameSpeed) a.gameSpeed = *run_.gameSpeed;
  // The run can switch these on but not off, since a stored true survives the "or". The three
  // latches have no setting for the run and stay as stored.
  a.moreTime = a.moreTime || run_.moreTime;
  a.autoThrottle = a.autoThrottle || run_.autoThrottle;
  return a;
}

bool AccessOptions::Captions(const engine::Preferences* prefs) const {
  // Playback has no say here: a replay's assists carry no captions setting.
  return run_.captions || (prefs && LoadCaptions(*prefs));
}

Assists CurrentAssists(engine::Runtime& rt) {
  const AccessOptions* options = AccessOptions::Find(rt);
  const auto* prefs = rt.FindService<engine::Preferences>();
  if (!options) return prefs ? LoadAssists(*prefs) : Assists{};
  return options->Current(prefs);
}

bool CaptionsOn(engine::Runtime& rt) {
  const AccessOptions* options = AccessOptions::Find(rt);
  const auto* prefs = rt.FindService<engine::Preferences>();
  if (!options) return prefs && LoadCaptions(*prefs);
  return options->Captions(prefs);
}

}  // namespace game
