// Controls read back from the store meet the Controls page's rule: no two
// actions wanted at once on one key or pad button. A clash puts the actions
// caught in it back to their defaults and names them once; the rest stay.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "game/core/desktop_controls.h"
#include "support/game_harness.h"
#include "support/temp_dir.h"

namespace game {
namespace {

using engine::PadButton;
namespace keys = engine::keys;

struct Case {
  const char* name;
  std::map<std::string, int> stored;
  engine::KeyBindings keys;  // what the game plays with
  engine::PadBindings pad;
  std::vector<std::string> warnings;
};

engine::KeyBindings Keys(std::initializer_list<std::pair<engine::ActionId, int>> changes) {
  engine::KeyBindings k = DefaultKeys();
  for (auto [a, code] : changes) k.Set(a, code);
  return k;
}

engine::PadBindings Pad(std::initializer_list<std::pair<engine::ActionId, PadButton>> changes) {
  engine::PadBindings p = DefaultPad();
  for (auto [a, b] : changes) p.Set(a, b);
  return p;
}

TEST(StoredControls, AClashFallsBackToTheDefaultsOfTheActionsCaughtInIt) {
  std::map<std::string, int> everyOnW, everyOnSouth;
  for (engine::ActionId a : kActions) {
    everyOnW[KeyPrefKey(a)] = keys::W;
    everyOnSouth[PadPrefKey(a)] = int(PadButton::South);
  }
  const Case cases[] = {
      {"every action on one key", everyOnW, DefaultKeys(), DefaultPad(),
       {"controls: the stored keys of Astern, Left, Right, Jump, Sprint, Brake and Pause clash (one for two actions "
        "wanted at once); they take their defaults, S, A, D, Space, Left Shift, Space and P"}},
      {"every button on one", everyOnSouth, DefaultKeys(), DefaultPad(),
       {"controls: the stored pad buttons of Sprint, Brake and Pause clash (one for two actions wanted at once); "
        "they take their defaults, west, east and start"}},
      // Jump on foot and Brake in the boat are never wanted at once.
      {"a key two actions may share", {{"desktop.key.brake", keys::LeftShift}}, Keys({{Action::Brake, keys::LeftShift}}),
       DefaultPad(), {}},
      // Sprint moved onto Pause's key takes it back; Pause then keeps its own.
      {"one clash among good ones", {{"desktop.key.sprint", keys::P}, {"desktop.key.jump", 9}},
       Keys({{Action::Jump, 9}}), DefaultPad(),
       {"controls: the stored keys of Sprint clash (one for two actions wanted at once); they take their defaults, "
        "Left Shift"}},
      // Jump's default, taken back, meets Sprint's stored key: Sprint goes back too.
      {"a default met again", {{"desktop.key.jump", keys::P}, {"desktop.key.sprint", keys::Space}},
       DefaultKeys(), DefaultPad(),
       {"controls: the stored keys of Jump and Sprint clash (one for two actions wanted at once); they take their "
        "defaults, Space and Left Shift"}},
      {"a pad clash alone", {{"desktop.pad.pause", int(PadButton::West)}, {"desktop.pad.jump", int(PadButton::North)}},
       DefaultKeys(), Pad({{Action::Jump, PadButton::North}}),
       {"controls: the stored pad buttons of Pause clash (one for two actions wanted at once); they take their "
        "defaults, start"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    {
      engine::Runtime rt;
      auto prefs = engine::Preferences::Open(dir.Path() / "prefs.sqlite3", rt.GetLog(), nullptr);
      for (const auto& [key, value] : c.stored) prefs->SetInt(key, value);
    }
    testing_support::GameHarness game({}, dir.Path());
    const auto& input = *game.Rt().FindService<engine::Input>();
    for (engine::ActionId a : kActions) {
      EXPECT_EQ(input.Keys().Of(a), c.keys.Of(a)) << ActionName(a);
      EXPECT_EQ(input.Bindings().Of(a), c.pad.Of(a)) << ActionName(a);
    }
    std::vector<std::string> warnings;
    for (const engine::Json& e : game.EventsOf("log"))
      if (e["level"] == "warning" && e["text"].get<std::string>().rfind("controls:", 0) == 0)
        warnings.push_back(e["text"]);
    EXPECT_EQ(warnings, c.warnings);
  }
}

}  // namespace
}  // namespace game
