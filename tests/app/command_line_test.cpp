// links: rb_app_start
// The one table of options against what is made from it and what is written
// about it: the README's table, `--help`, the manual page.
#include "app/command_line.h"

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty string, not as an error, so callers have to
// notice emptiness themselves.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The README's table of options: from its header row to the first line that is
// not a row.
std::string ReadmeTable() {
  std::istringstream readme(ReadFile(std::string(RB_SOURCE_DIR) + "/README.md"));
  std::string line, table;
  bool in = false;
  while (std::getline(readme, line)) {
    // The header row begins with '|' too, so it passes the next check and becomes the table's
    // first row. Rows before it are skipped while `in` is false.
    if (line == "| option | meaning |") in = true;
    if (in && (line.empty() || line[0] != '|')) break;
    // getline drops the newline. It is put back because the comparison is exact, character for
    // character.
    if (in) table += line + "\n";
  }
  return table;
}

TEST(CommandLine, TheReadmeTableIsTheTable) {
  EXPECT_EQ(ReadmeTable(), app::ReadmeOptionTable())
      << "README.md's table of options differs from app/command_line.cpp's; `build/app/rescue-boat-options readme` "
         "prints the table to put there";
}

TEST(CommandLine, HelpAndManualPageNameEveryOptionOnce) {
  const std::string usage = app::Usage();
  const std::string manual = ReadFile(std::string(RB_BINARY_DIR) + "/dist/rescue-boat.6");
  ASSERT_FALSE(manual.empty()) << "the build writes dist/rescue-boat.6";
  // The placeholder must have been replaced by the options when the page was built.
  EXPECT_EQ(manual.find("@OPTIONS@"), std::string::npos);
  // The manual's headings: the line after each ".TP".
  std::string headings;
  std::istringstream page(manual);
  // `last = line` runs after the body, so `last` still holds the line before the current one.
  for (std::string line, last; std::getline(page, line); last = line)
    if (last == ".TP") headings += line + "\n";
  std::set<std::string_view> names;
  for (const app::Option& opt : app::Options()) {
    EXPECT_TRUE(names.insert(opt.name).second) << opt.name << " twice";
    // The spaces on both sides keep a name from being found inside a longer option that starts
    // with it.
    EXPECT_NE(usage.find(" " + std::string(opt.name) + " "), std::string::npos) << opt.name;
    std::string troff;
    // The page writes each '-' as "\-", so --boat is looked for as \fB\-\-boat\fR.
    for (char c : opt.name) troff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(headings.find("\\fB" + troff + "\\fR"), std::string::npos) << opt.name;
  }
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

TEST(CommandLine, EachOptionTakesItsValueOrNamesTheFault) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // "" when it parses
  };
  // Each error is compared whole, so rewording a message means changing it here. 320x179 is one
  // row below the least height of 180.
  const Case cases[] = {
      {{"--level", "all", "--boat", "3"}, ""},
      {{"-h"}, ""},
      {{"--version"}, ""},
      {{"--level"}, "option --level needs a value"},
      {{"--nope"}, "unknown option '--nope'"},
      {{"--seed", "-1"}, "--seed '-1' is not a whole number"},
      {{"--window-size", "320x179"}, "--window-size '320x179' is not a size like 1920x1080 (320x180 to 16384x16384)"},
      {{"--ad-unit-ids", "a,b"}, "--ad-unit-ids 'a,b' is not three ids joined by commas"},
      {{"--record", ""}, "--record needs a file name"},
      {{"--headless", "--frames", "3"}, "--frames, --screenshot, --draw-rate, --window-size, --frame-stats and "
                                         "--gallery are for the window, not --headless"},
  };
  for (const Case& c : cases) {
    // Fresh options and a fresh error for each case, so nothing carries over. A successful parse
    // must leave the error empty.
    app::AppOptions o;
    std::string error;
    EXPECT_EQ(app::ParseCommandLine(c.args, o, error), c.error.empty()) << c.args[0];
    EXPECT_EQ(error, c.error);
  }
  app::AppOptions o;
  std::string error;
  // "all" is stored as level 0, and the second of the three ids is the interstitial one. -h only
  // sets a flag and the parse still succeeds.
  ASSERT_TRUE(app::ParseCommandLine({"--level", "all", "--boat", "3", "--ad-unit-ids", "b,i,r", "-h"}, o, error));
  EXPECT_EQ(o.level, 0);
  EXPECT_EQ(o.boat, 3);
  EXPECT_EQ(o.interstitialAdId, "i");
  EXPECT_TRUE(o.help);
}

}  // namespace
