#include "game/core/desktop_controls.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {

// A keyboard's keys are numbered well below this.
constexpr int kLastKey = 511;

void Apply(engine::Runtime& rt, const DesktopControls& c) {
  if (engine::Input* input = rt.FindService<engine::Input>()) {
    input->SetKeyBindings(c.keys);
    input->SetBindings(c.pad);
    input->SetRumbleEnabled(c.rumble);
  }
}

}  // namespace

std::string KeyPrefKey(engine::Action a) { return "desktop.key." + std::string(engine::ToString(a)); }
std::string PadPrefKey(engine::Action a) { return "desktop.pad." + std::string(engine::ToString(a)); }

DesktopControls LoadControls(engine::Runtime& rt) {
  DesktopControls c;
  const engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  if (!prefs) return c;
  for (engine::Action a : engine::kActions) {
    const std::string key = KeyPrefKey(a);
    if (prefs->HasKey(key)) {
      const int code = prefs->GetInt(key, c.keys.Of(a));
      if (code > 0 && code <= kLastKey && !engine::IsReservedKey(code))
        c.keys.Set(a, code);
      else
        rt.GetLog().Warning("controls: " + key + " holds " + std::to_string(code) +
                            ", which is no key that can be bound; " + engine::KeyName(c.keys.Of(a)) + " stays");
    }
    const std::string pad = PadPrefKey(a);
    if (engine::PadButtonOf(c.pad, a) && prefs->HasKey(pad)) {
      const int index = prefs->GetInt(pad, 0);
      if (index >= 0 && index < engine::kPadButtonCount && !engine::IsReservedPadButton(engine::PadButton(index)))
        engine::SetPadButton(c.pad, a, engine::PadButton(index));
      else
        rt.GetLog().Warning("controls: " + pad + " holds " + std::to_string(index) +
                            ", which is no pad button that can be bound; the default stays");
    }
  }
  c.rumble = prefs->GetInt(PrefKeys::DESKTOP_RUMBLE, 1) != 0;
  return c;
}

void SaveControls(engine::Runtime& rt, const DesktopControls& c) {
  Apply(rt, c);
  engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  if (!prefs) return;
  for (engine::Action a : engine::kActions) {
    prefs->SetInt(KeyPrefKey(a), c.keys.Of(a));
    if (auto b = engine::PadButtonOf(c.pad, a)) prefs->SetInt(PadPrefKey(a), int(*b));
  }
  prefs->SetInt(PrefKeys::DESKTOP_RUMBLE, c.rumble ? 1 : 0);
  prefs->Flush();
}

void ApplyStoredControls(engine::Runtime& rt) { Apply(rt, LoadControls(rt)); }

}  // namespace game
