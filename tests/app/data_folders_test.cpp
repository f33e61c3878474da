// links: rb_app_start
// Where the program looks for its levels, pictures and sounds, and what it says
// when none of those folders holds them.
#include "app/data_folders.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

TEST(DataFolders, TheFirstFolderHoldingLevelsWinsAndNoneNamesEveryFolder) {
  TempDir root;
  const fs::path r = root.Path();
  // An install (prefix/bin beside prefix/share/rescue-boat), a build folder
  // with its source tree, and a folder of levels of one's own.
  for (const char* folder : {"prefix/bin", "prefix/share/rescue-boat/levels", "build/app", "source/assets/levels",
                             "mine/levels", "empty/bin", "empty/share/rescue-boat"})
    fs::create_directories(r / folder);
  const std::string mine = (r / "mine").string(), none = (r / "empty/share").string();
  struct Case {
    const char* what;
    const char* environment;
    fs::path program;
    fs::path found;            // empty: none holds the levels
    std::vector<std::string> named;  // in the error, in this order
    std::string source = "source/assets";
  };
  const Case cases[] = {
      {"installed", nullptr, r / "prefix/bin", r / "prefix/share/rescue-boat", {}},
      {"the environment first", mine.c_str(), r / "prefix/bin", r / "mine", {}},
      {"an empty environment is unset", "", r / "prefix/bin", r / "prefix/share/rescue-boat", {}},
      {"the environment without levels", none.c_str(), r / "prefix/bin", r / "prefix/share/rescue-boat", {}},
      {"in its build folder", nullptr, r / "build/app", r / "source/assets", {}},
      {"a copy out of its build folder",
       nullptr,
       r / "empty/bin",
       {},
       {"'" + (r / "empty/share/rescue-boat").string() + "' (installed beside the program)"}},
      {"nothing anywhere",
       none.c_str(),
       r / "empty/bin",
       {},
       {"'" + none + "' (RESCUE_BOAT_ASSETS)",
        "'" + (r / "empty/share/rescue-boat").string() + "' (installed beside the program)"}},
      {"the build folder's source tree gone",
       nullptr,
       r / "build/app/../app",
       {},
       {"(installed beside the program)", "'" + (r / "gone/assets").string() + "' (the source tree of this build)"},
       "gone/assets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto candidates =
        app::AssetsCandidates(c.environment, c.program, "../share/rescue-boat", r / "build/app", r / c.source);
    fs::path found;
    std::string error;
    EXPECT_EQ(app::FindAssets(candidates, found, error), !c.found.empty()) << error;
    EXPECT_EQ(found, c.found);
    std::size_t at = 0;
    for (const std::string& name : c.named) {
      at = error.find(name, at);
      EXPECT_NE(at, std::string::npos) << name << " in\n" << error;
    }
    if (!c.named.empty()) {
      EXPECT_NE(error.find("RESCUE_BOAT_ASSETS to a folder"), std::string::npos) << error;
    }
  }
}

TEST(DataFolders, TheProgramKnowsWhereItIs) {
  // This test program runs from the build's tests folder.
  EXPECT_EQ(app::ProgramFolder(), fs::canonical(fs::path(RB_BINARY_DIR) / "tests"));
}

}  // namespace
