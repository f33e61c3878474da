#pragma once
// The command line of rescue-boat, for both front ends. Every option is one row
// of the table `Options()`: the parser, `--help`, the manual page and the
// README's table of options are all made from it (tests/app/command_line_test.cpp
// checks the README against it), so adding an option is adding a row.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/platform.h"
#include "game/core/assists.h"
#include "game/scenes/game_config.h"

namespace app {

struct AppOptions {
  bool headless = false;
  bool help = false;
  bool version = false;
  std::string dataDir;       // empty: the user's data folder
  std::string scriptPath;    // "-" is standard input; empty: the built-in demo
  std::string eventsPath = "-";
  double fps = 60;
  engine::PlatformKind platform = engine::PlatformKind::Desktop;
  std::uint64_t seed = 1;
  game::AdsFill ads = game::AdsFill::Fill;
  std::string promoUrl;
  // Ad unit identifiers for banner, interstitial and rewarded ads. The simulated
  // kit accepts any; these name its test units.
  std::string bannerAdId = "sim-banner";
  std::string interstitialAdId = "sim-interstitial";
  std::string rewardAdId = "sim-rewarded";
  std::optional<int> level;  // 0 means every level
  int boat = 1;
  bool autoplay = false;
  // The network reachability query reports none (ads and downloads still try).
  bool offline = false;
  // Window only: stop after this many frames (0: play until quit), and write
  // the last one to a PNG file.
  long long frames = 0;
  std::string screenshotPath;
  // Window only: the most frames drawn a second (0: the window chooses).
  int drawRate = 0;
  // Window only: open at this size (0: the size kept from last time, else 1280 × 720).
  int windowWidth = 0, windowHeight = 0;
  // The interface scale in percent for this run (0: the stored one, else the display's default).
  int interfaceScale = 0;
  // The texts' language for this run, not stored (empty: the stored choice, else the system's).
  std::string language;
  // Window only: log the loop's cost every few seconds.
  bool frameStats = false;
  // One "view" event a frame while a level is played: what the player sees.
  bool viewEvents = false;
  // Play this replay back instead of a game (headless: as fast as it goes).
  std::string replayPath;
  // Write the replay of every level played here too.
  std::string recordPath;
  // Window only: write the gallery of screenshots into this folder and end.
  std::string galleryDir;
  // Captions and assists for this run, over the stored ones.
  game::RunAccess access;
};

// One option of the command line.
struct Option {
  std::string_view name = {};   // "--fps"
  std::string_view value = {};  // what it takes, as `--help` shows it ("N", "FILE|-"); empty for a switch
  // The line of `--help`; it is wrapped to the terminal's 80 columns.
  std::string_view help = {};
  // The manual page's and the README's text (empty: `help`). `code` in
  // backquotes and [links](#readme-section) (or docs/page.md#section) are kept in the README and shown
  // plainly in the manual.
  std::string_view detail = {};
  // Takes the value (empty for a switch) into the options; returns what is
  // wrong with it, naming the option, or "".
  std::string (*apply)(AppOptions& options, const std::string& value) = nullptr;
  std::string_view alias = {};  // a short name ("-h"), or empty
};

// Every option, in the order `--help` lists them.
std::span<const Option> Options();

// Parses argv; on a bad argument returns false with `error` naming it.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& out, std::string& error);
// The `--help` text, made from `Options()`.
std::string Usage();
// What a bad command line gets after its message: the usage line and where the
// options are listed.
std::string UsageLine();
// The line `--version` prints.
std::string VersionLine();

// The same table for the manual page (troff, each option a tagged paragraph)
// and for the README (Markdown rows, starting with the header).
std::string ManualOptions();
std::string ReadmeOptionTable();

}  // namespace app
