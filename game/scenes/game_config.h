#pragma once
// Settings the scene builders put on the objects they make: what a scene editor
// would hold, given by the command line or by tests.
#include <string>

namespace game {

enum class AdsFill { Fill, Empty, EarlyClose };

struct GameConfig {
  bool showDebugLogs = false;
  // Ad unit identifiers of the ads kit; none is built in.
  std::string bannerAdId;
  std::string interstitialAdId;
  std::string rewardAdId;
  AdsFill adsFill = AdsFill::Fill;
  // A finished full-screen ad waits for its close control to be pressed, as a
  // player at a window does; otherwise the simulated viewer closes it at once.
  bool adsWaitForViewer = false;
  // Cross-promotion descriptor address; empty means no download.
  std::string promoUrl;
  std::string storeHost = "play.google.com";
  bool promoLogOn = false;
  // The game's data folder, holding levels/level01.json ...; empty builds the
  // play scene's levels without content.
  std::string assetsDir;
  // The play scene reports what the player can see, one "view" event a frame
  // (game/level/view_report.h).
  bool viewEvents = false;
};

}  // namespace game
