#include "game/core/desktop_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/ui_anchor.h"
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

std::string KeyPrefKey(engine::ActionId a) { return "desktop.key." + std::string(ActionName(a)); }
std::string PadPrefKey(engine::ActionId a) { return "desktop.pad." + std::string(ActionName(a)); }

DesktopControls LoadControls(engine::Runtime& rt) {
  DesktopControls c;
  const engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  if (!prefs) return c;
  for (engine::ActionId a : kActions) {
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
    if (c.pad.Of(a) && prefs->HasKey(pad)) {
      const int index = prefs->GetInt(pad, 0);
      if (index >= 0 && index < engine::kPadButtonCount && !engine::IsReservedPadButton(engine::PadButton(index)))
        c.pad.Set(a, engine::PadButton(index));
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
  for (engine::ActionId a : kActions) {
    prefs->SetInt(KeyPrefKey(a), c.keys.Of(a));
    if (auto b = c.pad.Of(a)) prefs->SetInt(PadPrefKey(a), int(*b));
  }
  prefs->SetInt(PrefKeys::DESKTOP_RUMBLE, c.rumble ? 1 : 0);
  prefs->Flush();
}

void ApplyStoredControls(engine::Runtime& rt) { Apply(rt, LoadControls(rt)); }

namespace {

bool IsScaleStep(int percent) {
  return percent >= kScaleLeast && percent <= kScaleMost && (percent - kScaleLeast) % kScaleStep == 0;
}

// A density the display reports that is no density at all.
constexpr float kDensestDisplay = 2000;

}  // namespace

std::optional<int> StoredInterfaceScale(engine::Runtime& rt) {
  const engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  if (!prefs || !prefs->HasKey(PrefKeys::DESKTOP_UI_SCALE)) return std::nullopt;
  const int percent = prefs->GetInt(PrefKeys::DESKTOP_UI_SCALE, kScaleLeast);
  if (IsScaleStep(percent)) return percent;
  rt.GetLog().Warning(std::string("interface scale: ") + PrefKeys::DESKTOP_UI_SCALE + " holds " +
                      std::to_string(percent) +
                      ", which is not 100 to 200 in steps of 25; the display's default stands");
  return std::nullopt;
}

int DefaultInterfaceScale(float dotsPerInch) {
  if (!(dotsPerInch > 0) || dotsPerInch > kDensestDisplay) return kScaleLeast;
  const int steps = int(std::floor((dotsPerInch / 96.0f - 1.0f) * 100.0f / float(kScaleStep) + 1e-3f));
  return std::clamp(kScaleLeast + steps * kScaleStep, kScaleLeast, kScaleMost);
}

int NextInterfaceScale(int percent) {
  const int next = (percent - kScaleLeast) / kScaleStep * kScaleStep + kScaleLeast + kScaleStep;
  return next > kScaleMost || next < kScaleLeast ? kScaleLeast : next;
}

void ApplyInterfaceScale(engine::Runtime& rt, int percent) {
  engine::InterfaceScale::Require(rt).Set(float(std::clamp(percent, kScaleLeast, kScaleMost)) / 100.0f);
}

void SaveInterfaceScale(engine::Runtime& rt, int percent) {
  ApplyInterfaceScale(rt, percent);
  engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  if (!prefs) return;
  prefs->SetInt(PrefKeys::DESKTOP_UI_SCALE, CurrentInterfaceScale(rt));
  prefs->Flush();
}

int CurrentInterfaceScale(const engine::Runtime& rt) {
  return int(std::lround(engine::InterfaceScale::Of(rt) * 100.0f));
}

}  // namespace game
