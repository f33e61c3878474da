#pragma once
// The command line of rescue-boat, for both front ends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/platform.h"
#include "game/scenes/game_config.h"

namespace app {

struct AppOptions {
  bool headless = false;
  bool help = false;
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
};

// Parses argv; on a bad argument returns false with `error` naming it.
bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& out, std::string& error);
std::string Usage();

}  // namespace app
