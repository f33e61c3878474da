// rescue-boat: the game in a window, or headless on a virtual clock.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/command_line.h"
#include "app/data_folders.h"
#include "app/message_log.h"
#include "app/replay_mode.h"
#include "app/window_mode.h"
#include "engine/core/runtime.h"
#include "engine/front/headless/headless_driver.h"
#include "engine/media/picture_worker.h"
#include "engine/platform/file_system.h"
#include "game/autopilot/autopilot.h"
#include "game/core/app_identity.h"
#include "game/autopilot/level_runner.h"
#include "game/level/level_manager.h"
#include "game/replay/replay_system.h"
#include "game/scenes/game_runtime.h"

namespace {

// Without a script (and without --autoplay) a headless run shows the start-up
// and the menu.
constexpr const char* kDemoScenario = "wait 5\n";

int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "rescue-boat: %s\n", message.c_str());
  return status;
}

std::filesystem::path DataFolder(const app::AppOptions& o) {
  return o.dataDir.empty() ? engine::DefaultDataFolder(game::AppIdentity::kProgram) : std::filesystem::path(o.dataDir);
}

// A run's messages also go to the log file of its data folder; it is opened
// before anything is said, so that every message is in it.
void StartMessageLog(const app::AppOptions& o) {
  static app::BoundedLogFile log;
  std::string error;
  if (!log.Open(DataFolder(o), app::kLogBytes, error)) {
    Fail(error, 0);
    return;
  }
  const std::time_t now = std::time(nullptr);
  char started[32] = "";
  std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S UTC", std::gmtime(&now));
  log.Write(app::VersionLine() + ", started " + started + "\n");
  app::CopyStandardErrorTo(log);
}

game::RunSetup SetupFrom(const app::AppOptions& o, const std::filesystem::path& assets) {
  game::RunSetup setup;
  setup.game.assetsDir = assets.string();
  setup.dataDir = DataFolder(o);
  setup.platform = o.platform;
  setup.seed = o.seed;
  setup.interfaceScale = o.interfaceScale;
  setup.language = o.language;
  setup.access = o.access;
  if (o.offline) setup.reachability = engine::Reachability::NotReachable;
  setup.game.adsFill = o.ads;
  setup.game.promoUrl = o.promoUrl;
  setup.game.viewEvents = o.viewEvents;
  setup.game.bannerAdId = o.bannerAdId;
  setup.game.interstitialAdId = o.interstitialAdId;
  setup.game.rewardAdId = o.rewardAdId;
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
    if (std::cin.bad()) error = "cannot read the scenario from standard input";
    return !std::cin.bad();
  }
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "scenario " + engine::Quoted(path, engine::kPathChars) + " is a folder, not a file";
    return false;
  }
  std::ifstream in(path);
  if (in) lines = engine::ParseScenario(in);
  if (!in.is_open() || in.bad()) {
    error = "cannot read scenario " + engine::Quoted(path, engine::kPathChars);
    return false;
  }
  return true;
}

// "autopilot on|off" in a scenario.
std::string AutopilotCommand(game::Autopilot& autopilot, const engine::ScenarioLine& line) {
  if (line.args.size() != 1 || (line.args[0] != "on" && line.args[0] != "off")) return "expected: autopilot on|off";
  autopilot.SetEnabled(line.args[0] == "on");
  return "";
}

// "await pictures" in a scenario. Pictures are decoded on a thread of their own,
// in real time, while the driver's clock is virtual: a scenario that needs one
// on show waits for it explicitly. One frame then hands the results over.
std::string AwaitCommand(engine::HeadlessDriver& driver, const engine::ScenarioLine& line) {
  constexpr auto kLimit = std::chrono::seconds(10);
  if (line.args.size() != 1 || line.args[0] != "pictures") return "expected: await pictures";
  if (!engine::GetPictures().WaitIdle(kLimit)) return "pictures still decoding after 10 s";
  driver.RunFrames(1);
  return "";
}

// With --autoplay and no scenario: the selected level, or every level in order,
// played to its outcome, with a table of the results on standard error.
int PlayToOutcomes(engine::Runtime& rt, engine::HeadlessDriver& driver, const app::AppOptions& o) {
  std::vector<game::LevelResult> results;
  const game::FrameRunner frame = [&driver] { return driver.RunFrames(1); };
  const int first = *o.level == 0 ? 1 : *o.level;
  const int last = *o.level == 0 ? game::kLevelCount : *o.level;
  for (int level = first; level <= last; ++level) {
    results.push_back(game::PlayLevel(rt, level, o.boat, frame));
    if (rt.QuitRequested()) break;
  }
  std::fputs(game::ResultTable(results).c_str(), stderr);
  bool all = int(results.size()) == last - first + 1;
  for (const game::LevelResult& r : results) all = all && r.Completed();
  return all ? 0 : 1;
}

int RunHeadless(const app::AppOptions& o, const game::RunSetup& setup) {
  const bool toOutcomes = o.autoplay && o.level && o.scriptPath.empty();
  if (o.level && *o.level == 0 && o.autoplay && !o.scriptPath.empty())
    return Fail("--level all with --autoplay plays every level by itself and takes no --script", 2);
  std::vector<engine::ScenarioLine> lines;
  std::string error;
  if (!toOutcomes && !ReadScenario(o.scriptPath, lines, error)) return Fail(error, 2);

  std::FILE* out = stdout;
  if (o.eventsPath != "-") {
    out = std::fopen(o.eventsPath.c_str(), "w");
    if (!out) return Fail("cannot write events to " + engine::Quoted(o.eventsPath, engine::kPathChars), 2);
  }
  // Outlives the runtime: the store's last flush reports while the runtime ends.
  engine::EventWriter writer(out, o.eventsPath == "-" ? "standard output" : engine::Quoted(o.eventsPath, engine::kPathChars),
                             game::AppIdentity::kProgram);
  int status = 0;
  {
    engine::Runtime rt;
    rt.GetEvents().Subscribe([&writer](const engine::Json& e) {
      writer.Write(e.dump(-1, ' ', false, engine::Json::error_handler_t::replace));
    });
    game::StartGame(rt, setup);
    if (!o.recordPath.empty()) game::ReplaySystem::Find()->SetRecordPath(o.recordPath);
    engine::HeadlessDriver driver(rt, o.fps);
    game::Autopilot autopilot;
    autopilot.SetEnabled(o.autoplay);
    driver.SetBeforeFrame([&] { autopilot.Step(rt); });
    driver.AddCommand("autopilot", [&](const engine::ScenarioLine& line) { return AutopilotCommand(autopilot, line); });
    driver.AddCommand("await", [&](const engine::ScenarioLine& line) { return AwaitCommand(driver, line); });
    if (toOutcomes) {
      driver.RunFrames(1);
      status = PlayToOutcomes(rt, driver, o);
    } else {
      if (o.level) {
        driver.RunFrames(1);
        if (std::string e = game::StartLevel(rt, *o.level == 0 ? 1 : *o.level, o.boat); !e.empty())
          return Fail(e, 2);
      }
      if (driver.Run(lines, error) != 0) {
        std::fprintf(stderr, "rescue-boat: %s\n", error.c_str());
        status = engine::HeadlessDriver::kScenarioError;
      }
    }
    rt.Shutdown();
  }
  if (!writer.Finish() && status == 0) status = 1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // A file size limit (a quota, `ulimit -f`) would otherwise kill the game at
  // the first write past it; ignored, the write fails with EFBIG and each
  // writer handles it as it handles a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  app::AppOptions options;
  std::string error;
  if (!app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error))
    return Fail(error + "\n" + app::UsageLine(), 2);
  if (options.help || options.version) {
    std::fputs(options.help ? app::Usage().c_str() : (app::VersionLine() + "\n").c_str(), stdout);
    return 0;
  }
  // A headless replay plays in a scratch folder and leaves the player's alone.
  if (!(options.headless && !options.replayPath.empty())) StartMessageLog(options);
  std::filesystem::path assets;
  if (!app::FindAssets(app::AssetsCandidatesOfThisProgram(), assets, error)) return Fail(error, 1);
  if (!options.recordPath.empty()) {
    // Found at the start, not after the level: a run the player cannot keep is
    // better not played.
    const std::filesystem::path record = options.recordPath;
    std::error_code ec;
    if (record.has_parent_path()) std::filesystem::create_directories(record.parent_path(), ec);
    if (std::string fault = engine::CheckWritable(record); !fault.empty()) return Fail("--record: " + fault, 1);
    // What an interrupted write to it left there; nothing else in that folder is ours.
    engine::RemoveLeftoverTemporaries(record.has_parent_path() ? record.parent_path() : ".", engine::ProcessStartTime(),
                                      record.filename().string());
  }
  const game::RunSetup setup = SetupFrom(options, assets);
  if (!options.replayPath.empty())
    return options.headless ? app::RunReplayHeadless(options, setup) : app::RunReplayWindow(options, setup);
  return options.headless ? RunHeadless(options, setup) : app::RunWindow(options, setup);
}
