#include "engine/front/headless/headless_driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/front/headless/ui_probe.h"
#include "engine/input/input.h"
#include "engine/net/web_system.h"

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

long long HeadlessDriver::FramesFor(double seconds) const {
  return static_cast<long long>(std::ceil(seconds * fps_ - 1e-9));
}

bool HeadlessDriver::RunSeconds(double seconds) { return RunFrames(FramesFor(seconds)); }

int HeadlessDriver::Run(const std::vector<ScenarioLine>& lines, std::string& error) {
  for (const ScenarioLine& line : lines) {
    bool stop = false;
    std::string problem = Execute(line, stop);
    if (!problem.empty()) {
      error = "scenario line " + std::to_string(line.number) + " (" + ForMessage(line.text) + "): " + problem;
      return kScenarioError;
    }
    if (stop || rt_.QuitRequested()) break;
  }
  return 0;
}

void HeadlessDriver::WaitForNetwork(double seconds) {
  using Clock = std::chrono::steady_clock;
  auto wall = [](double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
  const auto deadline = Clock::now() + wall(seconds);
  const auto framePeriod = wall(1.0 / fps_);
  auto inFlight = [this]() -> std::size_t {
    WebSystem* web = rt_.FindService<WebSystem>();
    return web ? web->Client().InFlight() : 0;
  };
  auto lastFrame = Clock::now();
  for (int quiet = 0; quiet < kNetworkSettleFrames;) {
    const std::size_t open = inFlight();
    if (open > 0) {
      if (Clock::now() >= deadline) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", seconds);
        rt_.GetLog().Warning("wait-network: " + std::to_string(open) + " web request(s) still in flight after " +
                             limit + " s");
        return;
      }
      // The transfers run on real time: a frame of virtual time per frame
      // period of the wall clock, so the game sees the download take about as
      // long as a player would.
      std::this_thread::sleep_until(lastFrame + framePeriod);
    }
    lastFrame = Clock::now();
    if (!RunFrames(1)) return;
    quiet = inFlight() == 0 ? quiet + 1 : 0;
  }
}

std::string HeadlessDriver::Execute(const ScenarioLine& line, bool& stop) {
  const auto& a = line.args;
  auto want = [&](std::size_t n, const char* usage) -> std::string {
    return a.size() == n ? "" : std::string("expected: ") + usage;
  };
  auto seconds = [&](double max, double& out) -> std::string {
    if (!ParseDouble(a[0], out) || out < 0) return Quoted(a[0]) + " is not a number of seconds";
    if (out > max) return Quoted(a[0]) + " is more than the longest wait, " + std::to_string(int(max)) + " seconds";
    return "";
  };
  const std::string& c = line.command;
  if (c == "wait") {
    if (auto e = want(1, "wait SECONDS"); !e.empty()) return e;
    double s = 0;
    if (auto e = seconds(kMaxWaitSeconds, s); !e.empty()) return e;
    RunSeconds(s);
    return "";
  }
  if (c == "wait-network") {
    if (auto e = want(1, "wait-network SECONDS"); !e.empty()) return e;
    double s = 0;
    if (auto e = seconds(kMaxNetworkWaitSeconds, s); !e.empty()) return e;
    WaitForNetwork(s);
    return "";
  }
  if (c == "frames") {
    if (auto e = want(1, "frames N"); !e.empty()) return e;
    long long n = 0;
    if (!ParseInt(a[0], n) || n < 0) return Quoted(a[0]) + " is not a number of frames";
    if (n > kMaxFrames) return Quoted(a[0]) + " is more frames than the most, " + std::to_string(kMaxFrames);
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
  if (c == "press") {
    if (a.empty() || a.size() > 2) return "expected: press OPERATION [ARG]";
    return ui_probe::PressOperation(rt_, JoinArgs(a, 0));
  }
  if (c == "keys") {
    if (auto e = want(2, "keys KEY[+KEY...] SECONDS"); !e.empty()) return e;
    double s = 0;
    if (!ParseDouble(a[1], s) || s <= 0) return Quoted(a[1]) + " is not a number of seconds above 0";
    if (s > kMaxWaitSeconds)
      return Quoted(a[1]) + " is more than the longest wait, " + std::to_string(int(kMaxWaitSeconds)) + " seconds";
    PlayKeys keys;
    const std::string& list = a[0];
    for (std::size_t from = 0; from <= list.size();) {
      std::size_t plus = list.find('+', from);
      if (plus == std::string::npos) plus = list.size();
      const std::string k = list.substr(from, plus - from);
      if (k == "up" || k == "w") keys.up = true;
      else if (k == "down" || k == "s") keys.down = true;
      else if (k == "left" || k == "a") keys.left = true;
      else if (k == "right" || k == "d") keys.right = true;
      else if (k == "shift") keys.shift = true;
      else if (k == "space") keys.space = true;
      else return Quoted(k) + " is not a key (up, down, left, right, w, a, s, d, shift, space)";
      from = plus + 1;
    }
    Input* input = rt_.FindService<Input>();
    if (!input) return "no input to press keys with";
    input->SetKeys(keys);
    RunFrames(std::max(1LL, FramesFor(s)));
    input->SetKeys({});
    return "";
  }
  if (c == "hold") {
    if (auto e = want(2, "hold CONTROL SECONDS"); !e.empty()) return e;
    double s = 0;
    if (!ParseDouble(a[1], s) || s <= 0) return Quoted(a[1]) + " is not a number of seconds above 0";
    if (s > kMaxWaitSeconds)
      return Quoted(a[1]) + " is more than the longest wait, " + std::to_string(int(kMaxWaitSeconds)) + " seconds";
    Vec2 at;
    if (std::string e = ui_probe::HoldPoint(rt_, a[0], at); !e.empty()) return e;
    Input* input = rt_.FindService<Input>();
    if (!input) return "no input to hold a control with";
    input->SetPointer(kScenarioFinger, at, true);
    RunFrames(std::max(1LL, FramesFor(s)));
    input->SetPointer(kScenarioFinger, at, false);
    RunFrames(1);
    return "";
  }
  if (c == "slider") {
    if (a.size() < 2) return "expected: slider PATH VALUE";
    double v = 0;
    if (!ParseDouble(a.back(), v)) return Quoted(a.back()) + " is not a number";
    return ui_probe::SetSlider(rt_, JoinArgs(a, 0, a.size() - 1), float(v));
  }
  if (c == "state") {
    if (a.empty()) return "expected: state PATH";
    return ui_probe::ReportState(rt_, JoinArgs(a, 0));
  }
  if (c == "quit") {
    if (auto e = want(0, "quit"); !e.empty()) return e;
    stop = true;
    return "";
  }
  if (c == "kill") {
    if (auto e = want(0, "kill"); !e.empty()) return e;
    std::fflush(nullptr);
    std::raise(SIGKILL);
    return "";
  }
  if (auto it = commands_.find(c); it != commands_.end()) return it->second(line);
  return "unknown command " + Quoted(c);
}

void EventWriter::Write(const std::string& jsonLine) {
  std::fputs(jsonLine.c_str(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace engine
