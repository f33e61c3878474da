// rescue-boat: the game in a window, or headless on a virtual clock.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/command_line.h"
#include "app/window_mode.h"
#include "engine/core/runtime.h"
#include "engine/front/headless/headless_driver.h"
#include "game/scenes/game_runtime.h"

namespace {

// Without a script the headless run shows the start-up and the menu.
constexpr const char* kDemoScenario = "wait 5\n";

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "rescue-boat: %s\n", message.c_str());
  return status;
}

game::RunSetup SetupFrom(const app::AppOptions& o) {
  game::RunSetup setup;
  setup.dataDir = o.dataDir.empty() ? engine::DefaultDataFolder() : std::filesystem::path(o.dataDir);
  setup.platform = o.platform;
  setup.seed = o.seed;
  setup.game.adsFill = o.ads;
  setup.game.promoUrl = o.promoUrl;
  return setup;
}

bool ReadScenario(const std::string& path, std::vector<engine::ScenarioLine>& lines, std::string& error) {
  if (path.empty()) {
    std::istringstream demo(kDemoScenario);
    lines = engine::ParseScenario(demo);
    return true;
  }
  if (path == "-") {
    lines = engine::ParseScenario(std::cin);
    return true;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot read scenario '" + path + "'";
    return false;
  }
  lines = engine::ParseScenario(in);
  return true;
}

int RunHeadless(const app::AppOptions& o) {
  std::vector<engine::ScenarioLine> lines;
  std::string error;
  if (!ReadScenario(o.scriptPath, lines, error)) return Fail(error, 2);

  std::FILE* out = stdout;
  if (o.eventsPath != "-") {
    out = std::fopen(o.eventsPath.c_str(), "w");
    if (!out) return Fail("cannot write events to '" + o.eventsPath + "'", 2);
  }
  int status = 0;
  {
    engine::Runtime rt;
    engine::EventWriter writer(out);
    rt.Events().Subscribe([&writer](const engine::Json& e) {
      writer.Write(e.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
    });
    game::StartGame(rt, SetupFrom(o));
    engine::HeadlessDriver driver(rt, o.fps);
    if (o.level) {
      driver.RunFrames(1);
      if (std::string e = game::StartLevel(rt, *o.level == 0 ? 1 : *o.level, o.boat); !e.empty())
        return Fail(e, 2);
    }
    if (driver.Run(lines, error) != 0) {
      std::fprintf(stderr, "rescue-boat: %s\n", error.c_str());
      status = engine::HeadlessDriver::kScenarioError;
    }
    rt.Shutdown();
  }
  if (out != stdout) std::fclose(out);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  app::AppOptions options;
  std::string error;
  if (!app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error))
    return Fail(error + "\n" + app::Usage(), 2);
  if (options.help) {
    std::fputs(app::Usage().c_str(), stdout);
    return 0;
  }
  return options.headless ? RunHeadless(options) : app::RunWindow(options, SetupFrom(options));
}
