#pragma once
// Runs the game on a virtual clock at a fixed frame rate, driven by a scenario.
// Every frame advances real time by exactly 1/fps, so runs are repeatable. A bad
// scenario line, an unknown object, or a press no player could make stops the run
// with a message naming the line (exit status 2).
//
// Web requests are the one thing that runs on the wall clock: "wait-network"
// runs frames until none is in flight, and while one is, paces the frames to
// the frame rate so a download takes as much game time as it takes real time.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/front/headless/scenario.h"

namespace engine {

class Runtime;

class HeadlessDriver {
 public:
  static constexpr int kScenarioError = 2;
  // Bounds of one line, so that a typo cannot hang a run: an hour of game time,
  // an hour at the highest frame rate, ten minutes of real time for downloads.
  static constexpr double kMaxWaitSeconds = 3600;
  static constexpr long long kMaxFrames = 3'600'000;
  static constexpr double kMaxNetworkWaitSeconds = 600;
  // The frames in a row without a request in flight after which the network
  // counts as done: a routine that starts the next download once the last
  // one has completed does so within a few frames.
  static constexpr int kNetworkSettleFrames = 10;
  // The finger a "hold" line puts down, apart from the mouse and real fingers.
  static constexpr int kScenarioFinger = 1000;

  HeadlessDriver(Runtime& runtime, double fps);

  // A game command: returns an error text, or empty when the line was fine.
  using Command = std::function<std::string(const ScenarioLine&)>;
  void AddCommand(std::string name, Command fn);
  // Runs before every frame (input for the autopilot, ...).
  void SetBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }

  // Frames until the game asks to quit; false when it did.
  bool RunFrames(long long frames);
  bool RunSeconds(double seconds);
  // Frames until no web request has been in flight for kNetworkSettleFrames,
  // at most `seconds` of real time (then a warning is logged).
  void WaitForNetwork(double seconds);

  // Runs the lines in order; returns 0, or kScenarioError with `error` set. A
  // "kill" line ends the process at once, as a crash would.
  int Run(const std::vector<ScenarioLine>& lines, std::string& error);

  double Fps() const { return fps_; }

 private:
  std::string Execute(const ScenarioLine& line, bool& stop);
  // Execute's families of commands.
  std::string TimeLine(const std::string& command, const std::vector<std::string>& args);  // wait, frames
  std::string KeyLine(const std::vector<std::string>& args);
  std::string PadLine(const std::vector<std::string>& args);
  std::string FocusLine(const std::vector<std::string>& args);
  std::string NavigateLine(const std::vector<std::string>& args);
  std::string KeysLine(const std::vector<std::string>& args);  // keys held for a while
  std::string HoldLine(const std::vector<std::string>& args);  // an on-screen control held
  long long FramesFor(double seconds) const;
  Runtime& rt_;
  double fps_;
  std::map<std::string, Command> commands_;
  std::function<void()> beforeFrame_;
};

// Writes each event as one JSON line and flushes it, so that a killed run still
// leaves every event before the kill. A write that fails (a full disk, a file
// size limit, /dev/full) is reported once on standard error, naming `name` and
// the fault; later events are still tried, and Failed() stays true so the run
// can end with a failure status.
class EventWriter {
 public:
  // `program` begins the message of a failed write ("PROGRAM: cannot write ...").
  explicit EventWriter(std::FILE* out, std::string name = "standard output", std::string program = {})
      : out_(out), name_(std::move(name)), program_(std::move(program)) {}
  void Write(const std::string& jsonLine);
  // Closes the file (not standard output), which can fail too; false if any write failed.
  bool Finish();
  bool Failed() const { return failed_; }

 private:
  void Fail(int err);
  std::FILE* out_;
  std::string name_;
  std::string program_;
  bool failed_ = false;
};

}  // namespace engine
