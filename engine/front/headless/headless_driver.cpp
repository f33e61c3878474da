#include "engine/front/headless/headless_driver.h"

#include <cmath>
#include <csignal>

#include "engine/core/runtime.h"
#include "engine/front/headless/ui_probe.h"
#include "engine/input/input.h"

namespace engine {

HeadlessDriver::HeadlessDriver(Runtime& runtime, double fps) : rt_(runtime), fps_(fps) {}

void HeadlessDriver::AddCommand(std::string name, Command fn) { commands_[std::move(name)] = std::move(fn); }

bool HeadlessDriver::RunFrames(long long frames) {
  Input* input = rt_.FindService<Input>();
  for (long long i = 0; i < frames; ++i) {
    if (rt_.QuitRequested()) return false;
    if (beforeFrame_) beforeFrame_();
    rt_.Frame(1.0 / fps_);
    // Keys and clicks last one frame.
    if (input) input->BeginFrame();
  }
  return !rt_.QuitRequested();
}

bool HeadlessDriver::RunSeconds(double seconds) {
  return RunFrames(static_cast<long long>(std::ceil(seconds * fps_ - 1e-9)));
}

int HeadlessDriver::Run(const std::vector<ScenarioLine>& lines, std::string& error) {
  for (const ScenarioLine& line : lines) {
    bool stop = false;
    std::string problem = Execute(line, stop);
    if (!problem.empty()) {
      error = "scenario line " + std::to_string(line.number) + " (" + line.text + "): " + problem;
      return kScenarioError;
    }
    if (stop || rt_.QuitRequested()) break;
  }
  return 0;
}

std::string HeadlessDriver::Execute(const ScenarioLine& line, bool& stop) {
  const auto& a = line.args;
  auto want = [&](std::size_t n, const char* usage) -> std::string {
    return a.size() == n ? "" : std::string("expected: ") + usage;
  };
  const std::string& c = line.command;
  if (c == "wait") {
    if (auto e = want(1, "wait SECONDS"); !e.empty()) return e;
    double s = 0;
    if (!ParseDouble(a[0], s) || s < 0) return "'" + a[0] + "' is not a number of seconds";
    RunSeconds(s);
    return "";
  }
  if (c == "frames") {
    if (auto e = want(1, "frames N"); !e.empty()) return e;
    long long n = 0;
    if (!ParseInt(a[0], n) || n < 0) return "'" + a[0] + "' is not a number of frames";
    RunFrames(n);
    return "";
  }
  if (c == "key") {
    if (a.size() != 1 || a[0] != "back") return "expected: key back";
    if (Input* input = rt_.FindService<Input>()) input->PressBack();
    // The key is seen by the next frame.
    RunFrames(1);
    return "";
  }
  if (c == "click") {
    if (a.empty()) return "expected: click PATH";
    return ui_probe::Click(rt_, JoinArgs(a, 0));
  }
  if (c == "slider") {
    if (a.size() < 2) return "expected: slider PATH VALUE";
    double v = 0;
    if (!ParseDouble(a.back(), v)) return "'" + a.back() + "' is not a number";
    return ui_probe::SetSlider(rt_, JoinArgs(a, 0, a.size() - 1), float(v));
  }
  if (c == "state") {
    if (a.empty()) return "expected: state PATH";
    return ui_probe::ReportState(rt_, JoinArgs(a, 0));
  }
  if (c == "quit") {
    stop = true;
    return a.empty() ? "" : "expected: quit";
  }
  if (c == "kill") {
    std::fflush(nullptr);
    std::raise(SIGKILL);
    return "";
  }
  if (auto it = commands_.find(c); it != commands_.end()) return it->second(line);
  return "unknown command '" + c + "'";
}

void EventWriter::Write(const std::string& jsonLine) {
  std::fputs(jsonLine.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace engine
