// The catalogues that ship (assets/locale): each language's .po has every
// msgid of the English template, with its placeholders and plural forms, and
// gettext's own `msgfmt -c` accepts it. A fault names the file, line and msgid.
// Entries not yet translated are listed but pass: the game shows them in
// English and logs each once.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>

#include "engine/i18n/catalogue.h"
#include "engine/i18n/catalogue_check.h"
#include "engine/i18n/languages.h"

extern char** environ;

namespace {

const std::filesystem::path kFolder = std::filesystem::path(RB_ASSETS_DIR) / "locale";

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "  " + l + "\n";
  return s;
}

TEST(Catalogues, EveryLanguageHasEveryMsgidOfTheTemplateWithItsPlaceholders) {
  std::vector<std::string> errors;
  const engine::Catalogue pot = engine::Catalogue::Read(kFolder / "rescue-boat.pot", errors);
  ASSERT_TRUE(errors.empty()) << Join(errors);
  ASSERT_GT(pot.Entries().size(), 50u);
  for (const engine::LanguageInfo& l : engine::Languages()) {
    if (l.code == engine::kEnglish) continue;
    const std::filesystem::path file = kFolder / (std::string(l.code) + ".po");
    std::vector<std::string> faults;
    const engine::Catalogue po = engine::Catalogue::Read(file, faults);
    EXPECT_EQ(po.Language(), l.code) << file.filename() << "'s header names another language";
    const engine::CatalogueReport r = engine::CheckCatalogue(pot, po);
    faults.insert(faults.end(), r.faults.begin(), r.faults.end());
    EXPECT_TRUE(faults.empty()) << Join(faults);
    if (!r.untranslated.empty())
      std::printf("%s: %zu texts not translated yet:\n%s", file.filename().c_str(), r.untranslated.size(),
                  Join(r.untranslated).c_str());
  }
}

// msgfmt exits non-zero and says FILE:LINE: what on a catalogue it refuses.
int Msgfmt(const std::filesystem::path& file) {
  // Run in the catalogues' folder, so its messages name the file alone.
  std::vector<std::string> args = {"msgfmt", "-c", "-o", "/dev/null", file.filename().string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, file.parent_path().c_str());
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "msgfmt", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

TEST(Catalogues, GettextsOwnCheckAcceptsEveryOne) {
  for (const auto& f : std::filesystem::directory_iterator(kFolder)) {
    if (f.path().extension() != ".po" && f.path().extension() != ".pot") continue;
    const int status = Msgfmt(f.path());
    ASSERT_NE(status, -1) << "msgfmt is not installed (Debian's gettext; scripts/setup installs it)";
    EXPECT_EQ(status, 0) << "msgfmt -c refuses " << f.path().filename() << " (its message above names the line)";
  }
}

}  // namespace
