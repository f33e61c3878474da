/*
 * Loads, checks, applies and stores the player's key and pad bindings, rumble and interface scale.
 * Loading starts from the defaults, lets each usable stored value replace its own, and then
 * resolves clashes over the whole set. Saving applies to the running game first and writes to the
 * preferences afterwards, so a change takes effect even where there is no preferences service.
 */
#include "game/core/desktop_controls.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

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

// Stored bindings meet the Controls page's rule (no two actions wanted in one
// play mode on one key or button): each action caught in a clash falls back
// to its default, again until none clashes (a default may meet another
// stored binding), and all of them are named in one warning.
template <class Bindings, class Clash, class Shown>
void DropClashes(engine::Runtime& rt, Bindings& bound, const Bindings& defaults, Clash clash, const char* what,
                 Shown shown) {
  // An action at its default is skipped, so each pass resets only actions still on a binding of
  // their own, and the loop ends once no such action clashes. Example: Ahead and Left are both
  // stored on Up, and Right on W. The first pass puts Ahead on W and Left on A; now Right meets
  // Ahead, and the second pass puts Right on D.
  std::vector<engine::ActionId> reset;
  for (bool again = true; again;) {
    again = false;
    for (engine::ActionId a : kActions) {
      if (bound.Of(a) == defaults.Of(a) || !clash(bound, a)) continue;
      reset.push_back(a);
      again = true;
    }
    // Resetting waits until the scan is over, so both sides of a clash are caught. Done inside the
    // scan, the first reset would free the key and the second action would keep it.
    for (engine::ActionId a : reset) {
      if constexpr (std::is_same_v<Bindings, engine::PadBindings>) {
        // An action without a default button cannot be reset here, so it must not arrive with one
        // bound, or the loop would not end. LoadControls sees to that by reading a pad button only
        // where the default has one.
        if (auto b = defaults.Of(a)) bound.Set(a, *b);
      } else {
        bound.Set(a, defaults.Of(a));
      }
    }
  }
  if (reset.empty()) return;
  // Later passes append their actions at the end; sorting by id brings the names back to the order
  // of the Controls page.
  std::sort(reset.begin(), reset.end());
  reset.erase(std::unique(reset.begin(), reset.end()), reset.end());
  std::string names, defaultsShown;
  for (std::size_t i = 0; i < reset.size(); ++i) {
    // Three names read "Ahead, Left and Right", and their defaults follow in the same order.
    const char* sep = i == 0 ? "" : i + 1 == reset.size() ? " and " : ", ";
    names += sep + std::string(ActionCaption(reset[i]));
    defaultsShown += sep + shown(defaults, reset[i]);
  }
  rt.GetLog().Warning("controls: the stored " + std::string(what) + " of " + names +
                      " clash (one for two actions wanted at once); they take their defaults, " + defaultsShown);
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
      // A key's number starts at 1, whereas 0 is a valid pad button below. A refused value leaves
      // the default already in `c`.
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
  // The clash check needs the complete set, so it runs after every stored value has been read.
  const DesktopControls defaults;
  DropClashes(
      rt, c.keys, defaults.keys,
      [](const engine::KeyBindings& b, engine::ActionId a) { return engine::KeyClash(kBindingTable, b, a, b.Of(a)); },
      "keys", [](const engine::KeyBindings& b, engine::ActionId a) { return engine::KeyName(b.Of(a)); });
  DropClashes(
      rt, c.pad, defaults.pad,
      [](const engine::PadBindings& b, engine::ActionId a) {
        return b.Of(a) && engine::PadClash(kBindingTable, b, a, *b.Of(a));
      },
      "pad buttons",
      [](const engine::PadBindings& b, engine::ActionId a) { return std::string(engine::ToString(*b.Of(a))); });
  // With nothing stored, rumble is on.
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
  // Written as a negated comparison so that NaN, too, gives 100.
  if (!(dotsPerInch > 0) || dotsPerInch > kDensestDisplay) return kScaleLeast;
  // 144 dpi is 1.5 times 96, which makes 2 steps and 150 %. The small addition keeps a float
  // result just under a whole step from losing that step. Below 96 dpi the steps are negative, and
  // the clamp brings the scale back to 100.
  const int steps = int(std::floor((dotsPerInch / 96.0f - 1.0f) * 100.0f / float(kScaleStep) + 1e-3f));
  return std::clamp(kScaleLeast + steps * kScaleStep, kScaleLeast, kScaleMost);
}

int NextInterfaceScale(int percent) {
  // A percentage between steps is first cut down to its step: 130 counts as 125 and gives 150.
  // After 200 comes 225, which is over the limit and wraps to 100.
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
  // Stores the scale read back after applying, not the argument, so a value outside the range is
  // kept as clamped. This has to follow ApplyInterfaceScale.
  prefs->SetInt(PrefKeys::DESKTOP_UI_SCALE, CurrentInterfaceScale(rt));
  prefs->Flush();
}

int CurrentInterfaceScale(const engine::Runtime& rt) {
  // Rounded, because a float product just under a whole percent would otherwise be cut to one
  // less.
  return int(std::lround(engine::InterfaceScale::Of(rt) * 100.0f));
}

}  // namespace game
