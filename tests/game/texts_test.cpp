// Every text a player reads has its English msgid in the template catalogue
// (assets/locale/rescue-boat.pot): the fixed labels of every menu panel and of
// the play interface, the texts made of messages, each level's mission and
// story, and every msgid the code writes with engine::Tr. A text added without
// its msgid fails here, naming it. RB_DUMP_TEXTS=FILE writes what was found.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/i18n/catalogue.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/level/level_content.h"
#include "menu_fixture.h"
#include "play_ui_fixture.h"

namespace {

struct Found {
  std::string context, id, plural, where;
};

// As the translator judges a text with nothing to translate: numbers, signs,
// a number's unit, a keycap's capitals ("WASD").
bool HasLetter(const std::string& s) {
  int letters = 0;
  bool lower = false;
  for (unsigned char c : s) {
    if (std::isalpha(c) || c >= 0x80) ++letters;
    lower = lower || std::islower(c) || c >= 0x80;
  }
  return letters > 2 && (lower || s.size() > 6);
}

void Walk(engine::GameObject& obj, const std::string& path, std::vector<Found>& out) {
  const std::string here = path.empty() ? obj.Name() : path + "/" + obj.Name();
  if (const auto* t = obj.GetComponent<engine::Text>(); t && !t->Verbatim() && t->FontSize() > 0) {
    if (const auto& m = t->GetMessage()) out.push_back({m->context, m->id, m->plural, here});
    else if (HasLetter(t->GetText())) out.push_back({"", t->GetText(), "", here});
  }
  for (engine::GameObject* c : obj.Children()) Walk(*c, here, out);
}

void WalkScenes(engine::Runtime& rt, std::vector<Found>& out) {
  for (engine::Scene* s : {&rt.GetScenes().Persistent(), rt.GetScenes().Active()})
    if (s)
      for (engine::GameObject* root : s->Roots()) Walk(*root, "", out);
}

// engine::Tr("..."), TrIn("ctx", "..."), TrPlural("...", "...") in the sources.
void FromSources(std::vector<Found>& out) {
  const std::filesystem::path root = std::filesystem::path(RB_ASSETS_DIR).parent_path();
  const std::regex call(R"re(\bTr(In|Plural)?\(\s*"((?:[^"\\]|\\.)*)"(?:\s*,\s*"((?:[^"\\]|\\.)*)")?)re");
  auto unescape = [](std::string s) {
    std::string o;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        ++i;
        o += s[i] == 'n' ? '\n' : s[i];
      } else {
        o += s[i];
      }
    }
    return o;
  };
  for (const char* folder : {"engine", "game", "app"}) {
    for (const auto& f : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
      if (f.path().parent_path().filename() == "i18n") continue;  // the calls' own documentation
      std::ifstream in(f.path());
      std::stringstream all;
      all << in.rdbuf();
      const std::string text = all.str();
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        const std::smatch& m = *it;
        const std::string where = std::filesystem::relative(f.path(), root).string();
        if (m[1] == "In") out.push_back({unescape(m[2]), unescape(m[3]), "", where});
        else if (m[1] == "Plural") out.push_back({"", unescape(m[2]), unescape(m[3]), where});
        else out.push_back({"", unescape(m[2]), "", where});
      }
    }
  }
}

std::vector<Found> EveryText() {
  std::vector<Found> found;
  {
    // The start-up card, before the menu replaces it.
    testing_support::MenuFixture m;
    m.Frame();
    WalkScenes(m.Rt(), found);
  }
  {
    testing_support::MenuFixture m;
    m.Open();
    WalkScenes(m.Rt(), found);
    for (const auto& level : m.Gm().LevelsDataList) found.push_back({"", level->Description, "", "level mission"});
  }
  {
    // A phone's menu, with the buttons of its paged settings pages.
    game::RunSetup phone;
    phone.platform = engine::PlatformKind::Android;
    testing_support::MenuFixture m(phone);
    m.Open();
    WalkScenes(m.Rt(), found);
  }
  {
    testing_support::PlayUiFixture p;
    p.Play(2);
    WalkScenes(p.Rt(), found);
  }
  {
    // A desktop's play interface, with its line of keys.
    testing_support::PlayUiFixture p(engine::PlatformKind::Desktop);
    p.Play(2);
    WalkScenes(p.Rt(), found);
  }
  std::vector<std::string> errors;
  for (int i = 1; i <= 15; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.json", i);
    std::ifstream in(std::filesystem::path(RB_ASSETS_DIR) / name);
    std::stringstream all;
    all << in.rdbuf();
    const engine::Json j = engine::Json::parse(all.str());
    if (j.contains("boatStory")) found.push_back({"", j["boatStory"].get<std::string>(), "", name});
  }
  FromSources(found);
  return found;
}

TEST(Texts, TheTemplateHoldsEveryTextAPlayerReads) {
  std::vector<std::string> errors;
  const engine::Catalogue pot =
      engine::Catalogue::Read(std::filesystem::path(RB_ASSETS_DIR) / "locale" / "rescue-boat.pot", errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  const std::vector<Found> found = EveryText();
  if (const char* dump = std::getenv("RB_DUMP_TEXTS")) {
    std::ofstream out(dump);
    std::set<std::string> seen;
    for (const Found& f : found) {
      if (!seen.insert(engine::CatalogueKey(f.context, f.id)).second) continue;
      out << f.where << "\t" << f.context << "\t" << engine::Json(f.id).dump() << "\t" << engine::Json(f.plural).dump() << "\n";
    }
  }
  std::set<std::string> reported;
  for (const Found& f : found) {
    if (f.id.empty() || pot.Find(f.context, f.id) || !reported.insert(f.id).second) continue;
    ADD_FAILURE() << f.where << ": \"" << f.id << "\""
                  << (f.context.empty() ? "" : " (context \"" + f.context + "\")")
                  << " is shown but has no msgid in assets/locale/rescue-boat.pot";
  }
  EXPECT_GT(found.size(), 100u);
}

}  // namespace
