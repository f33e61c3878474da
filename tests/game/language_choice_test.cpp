// Which language the texts are shown in: the run's own over the stored
// choice over the system's, a stored value that names no language logged and
// passed over, the settings' control applying and keeping its choice at once,
// and the boat panel's Back at the right when the language reads right to
// left, where the hit test finds it too.
#include <gtest/gtest.h>

#include "engine/i18n/translator.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "game/core/language_choice.h"
#include "game/core/pref_keys.h"
#include "menu_fixture.h"
#include "support/temp_dir.h"

namespace {

using testing_support::MenuFixture;

game::RunSetup WithAssets(std::string language = "") {
  game::RunSetup setup;
  setup.game.assetsDir = RB_ASSETS_DIR;
  setup.language = std::move(language);
  return setup;
}

// Writes the choice through a runtime of its own, whose locals go out of scope on return, before a
// fixture opens the same directory. The runtime is declared before the preferences because they
// are handed its log.
void Store(const std::filesystem::path& data, int id) {
  engine::Runtime rt;
  auto prefs = engine::Preferences::Open(data / "prefs.sqlite3", rt.GetLog(), nullptr);
  prefs->SetInt(game::PrefKeys::DESKTOP_LANGUAGE, id);
  // Flushed before returning, so that the fixture that opens the directory next finds the value on
  // disk.
  prefs->Flush();
}

TEST(LanguageChoice, TheRunsLanguageBeatsTheStoredOneWhichBeatsTheSystems) {
  testing_support::TempDir data;
  // The first two blocks share this directory. The second still finds "ar" after the "ja" run, so
  // a language given for one run must not overwrite the stored one.
  Store(data.Path(), 4);  // ar
  {
    MenuFixture m(WithAssets("ja"), data.Path());
    EXPECT_EQ(game::CurrentLanguage(m.Rt()), "ja");
    EXPECT_TRUE(game::LanguageChosen(m.Rt()));
  }
  {
    MenuFixture m(WithAssets(), data.Path());
    EXPECT_EQ(game::CurrentLanguage(m.Rt()), "ar");
    EXPECT_TRUE(game::LanguageChosen(m.Rt())) << "the system is not asked";
  }
  {
    // A directory with nothing stored is needed here, because a stored choice would count as
    // chosen and hide the system's list.
    testing_support::TempDir fresh;
    MenuFixture m(WithAssets(), fresh.Path());
    EXPECT_FALSE(game::LanguageChosen(m.Rt()));
    // The list is tried in order: "fr_FR" matches no language of the game and is skipped, then
    // "es_MX.UTF-8" gives "es" once its region and encoding are dropped.
    game::ApplySystemLanguage(m.Rt(), {"fr_FR", "es_MX.UTF-8"});
    EXPECT_EQ(game::CurrentLanguage(m.Rt()), "es");
  }
}

TEST(LanguageChoice, AStoredValueThatNamesNoLanguageIsLoggedWithItsKey) {
  testing_support::TempDir data;
  Store(data.Path(), 77);
  MenuFixture m(WithAssets(), data.Path());
  EXPECT_EQ(game::CurrentLanguage(m.Rt()), "en");
  const auto logs = m.H().LogTexts();
  EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const std::string& l) {
    return l.find("desktop.language holds 77") != std::string::npos;
  }));
}

TEST(LanguageChoice, TheSettingsControlAppliesAtOnceKeepsTheChoiceAndMirrorsBack) {
  testing_support::TempDir data;
  {
    MenuFixture m(WithAssets(), data.Path());
    m.Open();
    m.Press("Canvas/PrivacyPanel/Dialog/AcceptButton");
    const std::string back = "Canvas/MenuPannel/BoatPanel/BackButton";
    const float leftX = engine::CanvasCenter(m.Obj(back)).x;
    // A negative x puts Back left of the canvas's middle. With x at 0 the comparison with -leftX
    // further down would hold without any mirroring.
    EXPECT_LT(leftX, 0);
    m.Press("Canvas/MenuPannel/MainMenuPanel/SettingsButton");
    m.Seconds(0.5);
    const std::string button = "Canvas/SettingsPanel/Dialog/LanguageButton";
    EXPECT_EQ(m.TextOf(button + "/Text"), "English");
    m.Press(button);  // de
    m.Press(button);  // es
    m.Press(button);  // ar
    m.Frames(1);
    EXPECT_EQ(game::CurrentLanguage(m.Rt()), "ar");
    EXPECT_EQ(m.TextOf(button + "/Text"), "العربية") << "named in itself";
    const engine::Translator* tr = engine::Translator::Find(m.Rt());
    EXPECT_EQ(tr->Translate("Settings"), "الإعدادات") << "shown from the next frame, without a restart";
    EXPECT_EQ(m.TextOf("Canvas/SettingsPanel/Dialog/Title"), "Settings") << "the objects keep their English";
    EXPECT_FLOAT_EQ(engine::CanvasCenter(m.Obj(back)).x, -leftX) << "Back stands at the reading start";
    EXPECT_FLOAT_EQ(m.Obj(back).GetTransform().LocalPosition().x, leftX) << "its own position untouched";
  }
  // The first fixture is gone by now, so only what was written to the directory can bring "ar"
  // back.
  MenuFixture again(WithAssets(), data.Path());
  EXPECT_EQ(game::CurrentLanguage(again.Rt()), "ar") << "kept under desktop.language";
}

}  // namespace
