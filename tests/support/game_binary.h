#pragma once
// The built game as a player or CI meets it: the rescue-boat binary run headless,
// its JSON event lines read from standard output.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

struct GameRun {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::vector<nlohmann::json> events;
  std::string errors;  // standard error

  std::vector<nlohmann::json> Of(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
      if (e["type"] == type) out.push_back(e);
    return out;
  }
  std::vector<std::string> Logs() const {
    std::vector<std::string> out;
    for (const auto& e : Of("log")) out.push_back(e["text"]);
    return out;
  }
  // Game time of the first event matching `pred`, or -1.
  template <class P>
  double FirstTime(P pred) const {
    for (const auto& e : events)
      if (pred(e)) return e["game"].get<double>();
    return -1;
  }
};

// Runs `rescue-boat --headless --data-dir DIR/data ARGS` with `script` (when not
// empty) as its scenario, `environment` ("NAME=value ...") set for it, and the
// files it needs kept in `dir`.
inline GameRun RunGameBinary(const std::filesystem::path& dir, const std::string& args,
                             const std::string& script = "", const std::string& environment = "") {
  std::string cmd = environment + " " + std::string(RB_BINARY_DIR) + "/app/rescue-boat --headless --data-dir " +
                    (dir / "data").string() + " " + args;
  if (!script.empty()) {
    std::ofstream(dir / "scenario.txt") << script;
    cmd += " --script " + (dir / "scenario.txt").string();
  }
  cmd += " 2>" + (dir / "stderr.txt").string();
  GameRun run;
  std::FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 65536> buf{};
  std::string line;
  while (std::fgets(buf.data(), int(buf.size()), p)) {
    line += buf.data();
    if (!line.empty() && line.back() == '\n') {
      run.events.push_back(nlohmann::json::parse(line));
      line.clear();
    }
  }
  const int raw = pclose(p);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  std::ifstream err(dir / "stderr.txt");
  std::stringstream ss;
  ss << err.rdbuf();
  run.errors = ss.str();
  return run;
}

}  // namespace testing_support
