// links: rb_game rb_front_sdl
// Every text fits its box in every language, the pseudo-language included, at
// 100 % and 200 % interface scale, in the desktop's layout and a phone's: on each panel and pop-up of the menu (the
// hidden ones too) and on the play interface, every Text is measured by the
// window's own text renderer at the size the window draws it, after making it
// smaller where it must. A text that would still run over its box is named
// with its language, scale, path and sizes.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/front/sdl/font_finder.h"
#include "engine/front/sdl/text_cache.h"
#include "engine/front/sdl/ui_view.h"
#include "engine/i18n/languages.h"
#include "engine/ui/ui_mirror.h"
#include "engine/i18n/translator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/core/desktop_controls.h"
#include "game/core/game_manager.h"
#include "game/core/language_choice.h"
#include "game/scenes/game_runtime.h"
#include "support/frame_stepper.h"
#include "support/game_harness.h"

namespace {

struct Overflow {
  std::string where;
};

float GrowthOf(const engine::GameObject& obj) {
  float g = 1;
  for (const engine::GameObject* o = &obj; o; o = o->Parent()) g *= engine::PlacementOf(*o).growth;
  return g;
}

std::string PathOf(const engine::GameObject& obj) {
  std::string path = obj.Name();
  for (const engine::GameObject* o = obj.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
  return path;
}

void Check(engine::GameObject& obj, engine::TextCache& cache, const std::string& run, std::vector<std::string>& out,
           int& checked) {
  const auto* text = obj.GetComponent<engine::Text>();
  const auto* rect = obj.GetComponent<engine::UiRect>();
  if (text && rect && !text->GetText().empty() && text->FontSize() > 0) {
    ++checked;
    const engine::FittedText f = engine::FitText(*text, rect->Size(), 1.0f, GrowthOf(obj), cache);
    if (!f.fits) {
      const SDL_Point e = cache.Extent(f.shown, f.fontPx, f.box.x);
      out.push_back(run + " " + PathOf(obj) + ": \"" + f.shown.substr(0, 60) + "\" needs " + std::to_string(e.x) + "x" +
                    std::to_string(e.y) + " at " + std::to_string(f.fontPx) + " px, its box is " +
                    std::to_string(f.box.x) + "x" + std::to_string(f.box.y));
    }
    // A button's caption keeps clear of the face's rounded ends.
    constexpr float kButtonEnds = 6;
    const engine::GameObject* face = obj.Parent();
    if (f.fits && obj.Name() == "Text" && face && face->GetComponent<engine::Button>() &&
        face->GetComponent<engine::UiRect>()) {
      const float room = (face->GetComponent<engine::UiRect>()->Size().x - 2 * kButtonEnds) * GrowthOf(*face);
      const SDL_Point e = cache.Extent(f.shown, f.fontPx, f.box.x);
      if (float(e.x) > room)
        out.push_back(run + " " + PathOf(obj) + ": \"" + f.shown.substr(0, 60) + "\" runs to its button's ends (" +
                      std::to_string(e.x) + " of " + std::to_string(int(room)) + ")");
    }
  }
  for (engine::GameObject* c : obj.Children()) Check(*c, cache, run, out, checked);
}

// The lines laid out by an estimate of their texts' widths, as the window
// draws them: each caption of the key legend, measured, ends before the next
// key cap begins, and a keycap of the tutorial is wide enough for its key's
// name at its full size (not made smaller to fit).
void CheckLegend(engine::Runtime& rt, engine::TextCache& cache, const std::string& run, std::vector<std::string>& out,
                 int& checked) {
  constexpr float kLeastGap = 4;
  for (const char* path : {"Canvas/ThirdPersonControls/KeyLegend", "Canvas/BoatControls/KeyLegend"}) {
    engine::GameObject* legend = rt.Find(path);
    if (!legend) continue;
    struct Span {
      float from, to;
      std::string name;
    };
    std::vector<Span> caps, captions;
    for (engine::GameObject* c : legend->Children()) {
      const auto* rect = c->GetComponent<engine::UiRect>();
      const float x = c->GetTransform().LocalPosition().x;
      if (!rect || c->Name() == "Text") continue;
      const auto* text = c->GetComponent<engine::Text>();
      if (text && c->Name().ends_with("Caption")) {
        if (text->GetText().empty()) continue;
        const engine::FittedText f = engine::FitText(*text, rect->Size(), 1.0f, 1.0f, cache);
        const float w = float(cache.Extent(f.shown, f.fontPx).x);
        const float half = rect->Size().x / 2;
        // Aligned to its reading start: the left, or the right in a right-to-left language.
        captions.push_back(engine::RightToLeftLayout() ? Span{x + half - w, x + half, c->Name()}
                                                       : Span{x - half, x - half + w, c->Name()});
      } else {
        caps.push_back({x - rect->Size().x / 2, x + rect->Size().x / 2, c->Name()});
      }
    }
    for (const Span& caption : captions)
      for (const Span& cap : caps) {
        ++checked;
        if (caption.from < cap.to + kLeastGap && cap.from < caption.to + kLeastGap)
          out.push_back(run + " " + path + ": " + caption.name + " runs into " + cap.name);
      }
  }  for (const char* hint : {"TutoriaJoyStick", "TutorialSprint", "TutorialJump"}) {
    engine::GameObject* key = rt.Find(std::string("Canvas/TutorialPanel/") + hint + "/Picture/Key");
    const auto* text = key ? key->GetComponent<engine::Text>() : nullptr;
    if (!text || text->GetText().empty()) continue;
    ++checked;
    const engine::FittedText f = engine::FitText(*text, key->GetComponent<engine::UiRect>()->Size(), 1.0f, 1.0f, cache);
    if (f.fontPx < f.designPx)
      out.push_back(run + " " + PathOf(*key) + ": \"" + f.shown + "\" is made smaller for its keycap (" +
                    std::to_string(f.fontPx) + " of " + std::to_string(f.designPx) + " px)");
  }
}

void CheckScenes(engine::Runtime& rt, engine::TextCache& cache, const std::string& run, std::vector<std::string>& out,
                 int& checked) {
  cache.FollowLanguage(engine::Translator::Find(rt));
  for (engine::Scene* s : {&rt.GetScenes().Persistent(), rt.GetScenes().Active()})
    if (s)
      for (engine::GameObject* root : s->Roots()) Check(*root, cache, run, out, checked);
}

TEST(TextFit, NoTextRunsOverItsBoxInAnyLanguageAtEitherEndOfTheScale) {
  std::string error;
  const std::filesystem::path font = engine::FindFont("DejaVuSans.ttf", engine::FontSearchFolders(), error);
  ASSERT_FALSE(font.empty()) << error;
  engine::TextCache cache(nullptr, font);
  ASSERT_TRUE(cache.Open()) << cache.Error();
  std::vector<std::string> overflows;
  int checked = 0;
  const engine::PlatformKind kLayouts[] = {engine::PlatformKind::Desktop, engine::PlatformKind::Android};
  for (const engine::LanguageInfo& language : engine::Languages()) {
    for (int each = 0; each < 4; ++each) {
      const engine::PlatformKind platform = kLayouts[each / 2];
      const int scale = each % 2 ? 200 : 100;
      game::RunSetup setup;
      setup.platform = platform;
      setup.game.assetsDir = RB_ASSETS_DIR;
      setup.language = language.code;
      setup.interfaceScale = scale;
      testing_support::GameHarness h(setup);
      ASSERT_EQ(game::CurrentLanguage(h.Rt()), std::string(language.code));
      const std::string run =
          std::string(language.code) + " " + engine::ToString(platform) + " " + std::to_string(scale) + " %";
      for (int i = 0; i < 600 && !(h.Rt().GetScenes().Active() && h.Rt().GetScenes().Active()->Name() == "MainMenu"); ++i)
        h.Frames(1);
      h.Seconds(1);
      CheckScenes(h.Rt(), cache, run, overflows, checked);
      // The Controls page, with its keys and buttons named as they are bound.
      if (engine::GameObject* controls = h.Rt().Find("Canvas/SettingsPanel/Dialog/ControlsButton"))
        if (auto* button = controls->GetComponent<engine::Button>()) button->Press();
      h.Seconds(0.5);
      if (engine::GameObject* page = h.Rt().Find("Canvas/ControlsPanel")) {
        cache.FollowLanguage(engine::Translator::Find(h.Rt()));
        Check(*page, cache, run + " controls", overflows, checked);
      }
      // Each level's mission in the level panel's box.
      game::GameManager* gm = game::GameManager::Instance;
      ASSERT_NE(gm, nullptr);
      if (engine::GameObject* mission = h.Rt().Find("Canvas/MenuPannel/LevelsPanel/Mission/LevelsDescriptionText"))
        for (const auto& level : gm->LevelsDataList) {
          mission->GetComponent<engine::Text>()->SetText(level->Description);
          Check(*mission, cache, run + " " + level->Name, overflows, checked);
        }
      ASSERT_EQ(game::StartLevel(h.Rt(), 2, 1), "");
      h.Seconds(2);
      CheckScenes(h.Rt(), cache, run + " level 2", overflows, checked);
      CheckLegend(h.Rt(), cache, run + " level 2", overflows, checked);
    }
  }
  std::string all;
  for (const std::string& o : overflows) all += "  " + o + "\n";
  EXPECT_TRUE(overflows.empty()) << overflows.size() << " texts run over their boxes:\n" << all;
  EXPECT_GT(checked, 2000);
}

}  // namespace
