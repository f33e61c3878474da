#include "app/command_line.h"

#include "engine/front/headless/scenario.h"
#include "game/core/data_provider.h"
#include "game/core/desktop_controls.h"

namespace app {

std::string Usage() {
  return R"(usage: rescue-boat [--headless] [options]

  --headless             run on a virtual clock without a window
  --data-dir DIR         persistent data folder (default: the user's data folder)
  --script FILE|-        headless scenario to run (default: the autopilot demo)
  --events FILE|-        where headless events go, one JSON line each (default: -)
  --fps N                headless frames per second (default 60)
  --platform NAME        android, iphone or desktop (default desktop)
  --seed N               seed of the game's random numbers (default 1)
  --ads MODE             simulated ads: fill, empty or early-close (default fill)
  --promo-url URL        address of the cross-promotion descriptor
  --ad-unit-ids B,I,R    banner, interstitial and rewarded ad unit ids
                         (default: the simulated kit's test units)
  --level N|all          start in the play scene with level N (1-15), or play all
  --boat M               the boat for --level (1-3, default 1)
  --autoplay             let the autopilot play the level
  --offline              the network reachability query reports no network
  --frames N             window: stop after N frames
  --screenshot FILE      window: write the last frame to FILE as PNG (needs --frames)
  --draw-rate N          window: draw at most N frames a second (1-60)
  --window-size WxH      window size
  --ui-scale PERCENT     interface scale, 100-200 in steps of 25
  --frame-stats          window: log the loop's cost every 5 s
  --view-events          a "view" event each frame of play
  --replay FILE          play a replay back (window: Space, 1 2 4 speed)
  --record FILE          also write the level's replay to FILE
  --gallery DIR          window: screenshots of the start-up and the menu panels, or
                         with --level of each level's moments, into DIR, then end
  --help                 this text
)";
}

bool ParseCommandLine(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--offline") {
      o.offline = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--script") {
      if (!value(o.scriptPath)) return false;
    } else if (a == "--events") {
      if (!value(o.eventsPath)) return false;
    } else if (a == "--promo-url") {
      if (!value(o.promoUrl)) return false;
    } else if (a == "--ad-unit-ids") {
      if (!value(v)) return false;
      auto first = v.find(','), second = first == std::string::npos ? first : v.find(',', first + 1);
      if (second == std::string::npos || v.find(',', second + 1) != std::string::npos) {
        error = "--ad-unit-ids " + engine::Quoted(v) + " is not three ids joined by commas";
        return false;
      }
      o.bannerAdId = v.substr(0, first);
      o.interstitialAdId = v.substr(first + 1, second - first - 1);
      o.rewardAdId = v.substr(second + 1);
      if (o.bannerAdId.empty() || o.interstitialAdId.empty() || o.rewardAdId.empty()) {
        error = "--ad-unit-ids " + engine::Quoted(v) + " leaves an id empty (banner, interstitial, rewarded)";
        return false;
      }
    } else if (a == "--fps") {
      double fps = 0;
      if (!value(v)) return false;
      if (!engine::ParseDouble(v, fps) || fps < 1 || fps > 1000) {
        error = "--fps " + engine::Quoted(v) + " is not a frame rate from 1 to 1000";
        return false;
      }
      o.fps = fps;
    } else if (a == "--platform") {
      if (!value(v)) return false;
      bool ok = false;
      o.platform = engine::PlatformKindFromName(v, &ok);
      if (!ok) {
        error = "--platform " + engine::Quoted(v) + " is not one of android, iphone, desktop";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!engine::ParseInt(v, n) || n < 0) {
        error = "--seed " + engine::Quoted(v) + " is not a whole number";
        return false;
      }
      o.seed = std::uint64_t(n);
    } else if (a == "--ads") {
      if (!value(v)) return false;
      if (v == "fill") o.ads = game::AdsFill::Fill;
      else if (v == "empty") o.ads = game::AdsFill::Empty;
      else if (v == "early-close") o.ads = game::AdsFill::EarlyClose;
      else {
        error = "--ads " + engine::Quoted(v) + " is not one of fill, empty, early-close";
        return false;
      }
    } else if (a == "--level") {
      if (!value(v)) return false;
      if (v == "all") {
        o.level = 0;
      } else if (engine::ParseInt(v, n) && n >= 1 && n <= game::kLevelCount) {
        o.level = int(n);
      } else {
        error = "--level " + engine::Quoted(v) + " is not a level from 1 to " + std::to_string(game::kLevelCount) + " or 'all'";
        return false;
      }
    } else if (a == "--boat") {
      if (!value(v)) return false;
      if (!engine::ParseInt(v, n) || n < 1 || n > game::kBoatCount) {
        error = "--boat " + engine::Quoted(v) + " is not a boat from 1 to " + std::to_string(game::kBoatCount);
        return false;
      }
      o.boat = int(n);
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!engine::ParseInt(v, n) || n < 1) {
        error = "--frames " + engine::Quoted(v) + " is not a number of frames from 1 up";
        return false;
      }
      o.frames = n;
    } else if (a == "--draw-rate") {
      if (!value(v)) return false;
      if (!engine::ParseInt(v, n) || n < 1 || n > 60) {
        error = "--draw-rate " + engine::Quoted(v) + " is not a number of frames a second from 1 to 60";
        return false;
      }
      o.drawRate = int(n);
    } else if (a == "--window-size") {
      if (!value(v)) return false;
      const std::size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !engine::ParseInt(v.substr(0, x), w) || !engine::ParseInt(v.substr(x + 1), h) ||
          w < 320 || h < 180 || w > 16384 || h > 16384) {
        error = "--window-size " + engine::Quoted(v) + " is not a size like 1920x1080 (320x180 to 16384x16384)";
        return false;
      }
      o.windowWidth = int(w);
      o.windowHeight = int(h);
    } else if (a == "--ui-scale") {
      if (!value(v)) return false;
      if (!engine::ParseInt(v, n) || n < game::kScaleLeast || n > game::kScaleMost ||
          (n - game::kScaleLeast) % game::kScaleStep != 0) {
        error = "--ui-scale " + engine::Quoted(v) + " is not a scale from 100 to 200 in steps of 25";
        return false;
      }
      o.interfaceScale = int(n);
    } else if (a == "--frame-stats") {
      o.frameStats = true;
    } else if (a == "--view-events") {
      o.viewEvents = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return false;
      if (o.screenshotPath.empty()) {
        error = "--screenshot needs a file name";
        return false;
      }
    } else if (a == "--replay" || a == "--record") {
      std::string& path = a == "--replay" ? o.replayPath : o.recordPath;
      if (!value(path)) return false;
      if (path.empty()) {
        error = a + " needs a file name";
        return false;
      }
    } else if (a == "--gallery") {
      if (!value(o.galleryDir)) return false;
      if (o.galleryDir.empty()) {
        error = "--gallery needs a folder";
        return false;
      }
    } else {
      error = "unknown option " + engine::Quoted(a);
      return false;
    }
  }
  if (o.headless &&
      (o.frames > 0 || !o.screenshotPath.empty() || o.frameStats || !o.galleryDir.empty() || o.drawRate > 0 ||
       o.windowWidth > 0)) {
    error = "--frames, --screenshot, --draw-rate, --window-size, --frame-stats and --gallery are for the window, not "
            "--headless";
    return false;
  }
  if (!o.galleryDir.empty() && (o.frames > 0 || !o.screenshotPath.empty())) {
    error = "--gallery takes its own screenshots; leave out --frames and --screenshot";
    return false;
  }
  if (!o.replayPath.empty() && (o.level || o.autoplay || !o.scriptPath.empty() || !o.galleryDir.empty() ||
                                !o.recordPath.empty())) {
    error = "--replay plays its own level; leave out --level, --autoplay, --script, --gallery and --record";
    return false;
  }
  if (!o.screenshotPath.empty() && o.frames == 0) {
    error = "--screenshot needs --frames N to say which frame to take";
    return false;
  }
  return true;
}

}  // namespace app
