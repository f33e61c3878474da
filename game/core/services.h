#pragma once
// Short ways to the engine services that game behaviours use.
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"

namespace game {

inline engine::Runtime& Rt() { return engine::Runtime::Current(); }
inline engine::Preferences& Prefs() { return *Rt().FindService<engine::Preferences>(); }
inline engine::Log& GameLog() { return Rt().GetLog(); }

}  // namespace game
