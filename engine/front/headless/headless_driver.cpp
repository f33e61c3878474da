/*
 * Plays a scenario, a list of text commands, against a Runtime with no window. Run hands each line
 * to Execute, which picks a handler by the command's name; handlers feed Input or the interface
 * probe, and those that pass time do so through RunFrames in steps of 1/fps. A handler answers
 * with a string: empty means done, anything else stops the scenario as an error. Input has to be
 * set before the frames that should read it, so the order inside a handler matters. EventWriter,
 * at the end, writes lines to a stream and remembers whether any write failed.
 */
#include "engine/front/headless/headless_driver.h"

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/front/headless/ui_probe.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "engine/net/web_system.h"

namespace engine {

// The runtime must outlive the driver, and fps must be above zero, since every frame's length is
// 1/fps.
HeadlessDriver::HeadlessDriver(Runtime& runtime, double fps) : rt_(runtime), fps_(fps) {}

// A name added twice keeps the later function. Execute tries its own commands first, so a game
// command that shares a name with one of them is never reached.
void HeadlessDriver::AddCommand(std::string name, Command fn) { commands_[std::move(name)] = std::move(fn); }

// Returns false once the game has asked to quit, whether before a frame or during the last one.
// With 0 frames it only reports that state.
bool HeadlessDriver::RunFrames(long long frames) {
  Input* input = rt_.FindService<Input>();
  for (long long i = 0; i < frames; ++i) {
    if (rt_.QuitRequested()) return false;
    if (beforeFrame_) beforeFrame_();
    // Each frame gets the same length however long it took to compute, so game time follows the
    // frame count and not the wall clock.
    rt_.Frame(1.0 / fps_);
    // Keys and clicks last one frame.
    if (input) input->BeginFrame();
  }
  return !rt_.QuitRequested();
}

long long HeadlessDriver::FramesFor(double seconds) const {
  // Rounds up so that a wait is never shorter than asked: 1.01 s at 60 fps is 60.6, so 61 frames.
  // The small subtraction absorbs floating-point error: 0.07 * 100 comes out just above 7 and
  // would otherwise give 8 frames.
  return static_cast<long long>(std::ceil(seconds * fps_ - 1e-9));
}

bool HeadlessDriver::RunSeconds(double seconds) { return RunFrames(FramesFor(seconds)); }

// Stops at the first line that fails and leaves the later ones unrun. An early quit is a success
// too: it returns 0 and leaves `error` untouched.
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

// Runs frames until kNetworkSettleFrames in a row have ended with no request in flight. One quiet
// frame is not enough, because a finished request may lead the game to start another: open counts
// of 0, 0, 1, 0 after four frames make `quiet` 1, 2, 0, 1.
void HeadlessDriver::WaitForNetwork(double seconds) {
  using Clock = std::chrono::steady_clock;
  auto wall = [](double s) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
  const auto deadline = Clock::now() + wall(seconds);
  const auto framePeriod = wall(1.0 / fps_);
  // Looks the service up on every call; a runtime without a web service counts as having nothing
  // in flight.
  auto inFlight = [this]() -> std::size_t {
    WebSystem* web = rt_.FindService<WebSystem>();
    return web ? web->Client().InFlight() : 0;
  };
  auto lastFrame = Clock::now();
  for (int quiet = 0; quiet < kNetworkSettleFrames;) {
    const std::size_t open = inFlight();
    if (open > 0) {
      // The deadline is checked only while a request is open. Passing it logs a warning and
      // returns, so the scenario goes on with its next line.
      if (Clock::now() >= deadline) {
        char limit[32];
        // %g prints 5 where std::to_string would print 5.000000.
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
    // Taken after the sleep, so a frame that ran late is not made up for by shorter ones after it.
    // With nothing in flight there is no sleep and frames follow each other at once.
    lastFrame = Clock::now();
    if (!RunFrames(1)) return;
    quiet = inFlight() == 0 ? quiet + 1 : 0;
  }
}

namespace {

// Empty when the count fits. Callers check this before they read a[0] or a[1], which would be out
// of range otherwise.
std::string Want(const std::vector<std::string>& a, std::size_t n, const char* usage) {
  return a.size() == n ? "" : std::string("expected: ") + usage;
}

// The first argument as a number of seconds up to `max`.
std::string Seconds(const std::vector<std::string>& a, double max, double& out) {
  if (!ParseDouble(a[0], out) || out < 0) return Quoted(a[0]) + " is not a number of seconds";
  if (out > max) return Quoted(a[0]) + " is more than the longest wait, " + std::to_string(int(max)) + " seconds";
  return "";
}

}  // namespace

// One scenario line: the commands that pass time, that stand for the
// player's keys, pad and fingers, that press and read the interface, and
// that end the run; then the ones the game adds (AddCommand).
std::string HeadlessDriver::Execute(const ScenarioLine& line, bool& stop) {
  const auto& a = line.args;
  const std::string& c = line.command;
  if (c == "wait" || c == "wait-network" || c == "frames") return TimeLine(c, a);
  if (c == "key") return KeyLine(a);
  if (c == "pad") return PadLine(a);
  if (c == "focus") return FocusLine(a);
  if (c == "navigate") return NavigateLine(a);
  if (c == "keys") return KeysLine(a);
  if (c == "hold") return HoldLine(a);
  if (c == "click") {
    if (a.empty()) return "expected: click PATH";
    return ui_probe::Click(rt_, JoinArgs(a, 0));
  }
  if (c == "press") {
    if (a.empty() || a.size() > 2) return "expected: press OPERATION [ARG]";
    return ui_probe::PressOperation(rt_, JoinArgs(a, 0));
  }
  if (c == "slider") {
    if (a.size() < 2) return "expected: slider PATH VALUE";
    double v = 0;
    // The last argument is the value and all those before it form the path, so with three
    // arguments the first two are the path.
    if (!ParseDouble(a.back(), v)) return Quoted(a.back()) + " is not a number";
    return ui_probe::SetSlider(rt_, JoinArgs(a, 0, a.size() - 1), float(v));
  }
  if (c == "state") {
    if (a.empty()) return "expected: state PATH";
    return ui_probe::ReportState(rt_, JoinArgs(a, 0));
  }
  if (c == "quit") {
    if (auto e = Want(a, 0, "quit"); !e.empty()) return e;
    // Only raises the flag; Run leaves its loop when it sees it, and shutting the runtime down is
    // left to the caller.
    stop = true;
    return "";
  }
  if (c == "kill") {
    if (auto e = Want(a, 0, "kill"); !e.empty()) return e;
    // SIGKILL cannot be caught and ends the process without flushing stdio or running destructors,
    // so buffered output has to go out first.
    std::fflush(nullptr);
    std::raise(SIGKILL);
    return "";
  }
  // The game's function gets the whole line, and the string it returns is treated like a built-in
  // handler's: not empty means the scenario fails.
  if (auto it = commands_.find(c); it != commands_.end()) return it->second(line);
  return "unknown command " + Quoted(c);
}


// The results of the runs are dropped here because Run itself checks for a quit after each line.
// Whatever is neither "wait" nor "wait-network" is taken as "frames".
std::string HeadlessDriver::TimeLine(const std::string& c, const std::vector<std::string>& a) {
  if (c == "wait") {
    if (auto e = Want(a, 1, "wait SECONDS"); !e.empty()) return e;
    double s = 0;
    if (auto e = Seconds(a, kMaxWaitSeconds, s); !e.empty()) return e;
    RunSeconds(s);
    return "";
  }
  if (c == "wait-network") {
    if (auto e = Want(a, 1, "wait-network SECONDS"); !e.empty()) return e;
    double s = 0;
    if (auto e = Seconds(a, kMaxNetworkWaitSeconds, s); !e.empty()) return e;
    WaitForNetwork(s);
    return "";
  }
  if (auto e = Want(a, 1, "frames N"); !e.empty()) return e;
  long long n = 0;
  if (!ParseInt(a[0], n) || n < 0) return Quoted(a[0]) + " is not a number of frames";
  if (n > kMaxFrames) return Quoted(a[0]) + " is more frames than the most, " + std::to_string(kMaxFrames);
  RunFrames(n);
  return "";
}

// Without an Input service the key is dropped but the frame still runs, so the line takes the same
// game time either way.
std::string HeadlessDriver::KeyLine(const std::vector<std::string>& a) {
  if (a.size() != 1) return "expected: key back or key NAME";
  Input* input = rt_.FindService<Input>();
  if (a[0] == "back") {
    if (input) input->PressBack();
  } else if (std::optional<int> code = KeyFromName(a[0])) {
    // A key typed, meaning to the menus and the game what the window's
    // keys mean (the bindings, the back key, navigation).
    if (input) input->KeyWentDown(*code);
  } else {
    return "expected: key back or key NAME; " + Quoted(a[0]) +
           " is not a key (a-z, 0-9, f1-f12, space, tab, escape, left-shift, ...)";
  }
  // The key is seen by the next frame.
  RunFrames(1);
  return "";
}

std::string HeadlessDriver::FocusLine(const std::vector<std::string>& a) {
  if (a.size() != 1 || (a[0] != "lost" && a[0] != "gained")) return "expected: focus lost|gained";
  Input* input = rt_.FindService<Input>();
  if (!input) return "no input to lose the focus of";
  input->SetFocus(a[0] == "gained");
  RunFrames(1);
  return "";
}

std::string HeadlessDriver::NavigateLine(const std::vector<std::string>& a) {
  static constexpr std::pair<const char*, Key> kKeys[] = {{"up", Key::Up},       {"down", Key::Down},
                                                          {"left", Key::Left},   {"right", Key::Right},
                                                          {"confirm", Key::Confirm}, {"back", Key::Back}};
  // A wrong number of arguments gives the same end pointer as an unknown word, so one check below
  // covers both.
  const auto* k = a.size() == 1 ? std::find_if(std::begin(kKeys), std::end(kKeys),
                                               [&](const auto& e) { return a[0] == e.first; })
                                : std::end(kKeys);
  if (k == std::end(kKeys)) return "expected: navigate up|down|left|right|confirm|back";
  Input* input = rt_.FindService<Input>();
  if (!input) return "no input to navigate with";
  // Back skips these checks, so it is sent even while the menus take no navigation or offer no
  // target. For the other keys a press that could do nothing is reported as an error.
  if (k->second != Key::Back) {
    const UiNavigation& nav = UiNavigation::Of(rt_);
    if (!nav.Enabled()) return "the menus take no navigation now (the keys and the pad play the level)";
    if (UiNavigation::Targets().empty()) return "nothing could be pressed now";
  }
  // The key goes in as the window's keys do, and the frame's navigation
  // takes it, so that a replay sees it where the window's would be.
  input->SetLastDevice(InputDevice::Keyboard);
  input->Press(k->second);
  RunFrames(1);
  return "";
}

std::string HeadlessDriver::KeysLine(const std::vector<std::string>& a) {
  if (auto e = Want(a, 2, "keys KEY[+KEY...] SECONDS"); !e.empty()) return e;
  double s = 0;
  if (!ParseDouble(a[1], s) || s <= 0) return Quoted(a[1]) + " is not a number of seconds above 0";
  if (s > kMaxWaitSeconds)
    return Quoted(a[1]) + " is more than the longest wait, " + std::to_string(int(kMaxWaitSeconds)) + " seconds";
  std::vector<int> held;
  const std::string& list = a[0];
  // The `<=` lets an empty last name through to the look-up instead of dropping it: "w+shift"
  // gives "w" and "shift" and ends with `from` at 8, past the size of 7, while "w+" gives "w" and
  // then an empty name.
  for (std::size_t from = 0; from <= list.size();) {
    std::size_t plus = list.find('+', from);
    if (plus == std::string::npos) plus = list.size();
    const std::string k = list.substr(from, plus - from);
    const std::optional<int> code = KeyFromName(k == "shift" ? "left-shift" : k);
    if (!code) return Quoted(k) + " is not a key (up, down, left, right, w, a, s, d, shift, space, q, ...)";
    held.push_back(*code);
    from = plus + 1;
  }
  Input* input = rt_.FindService<Input>();
  if (!input) return "no input to press keys with";
  // What they do comes from the bindings, as the window's held keys.
  input->SetLastDevice(InputDevice::Keyboard);
  input->SetKeys(
      input->HeldPlayKeys([&](int code) { return std::find(held.begin(), held.end(), code) != held.end(); }));
  // A time so short that FramesFor rounds it to 0 still gets one frame, or the keys would be let
  // go before any frame read them.
  RunFrames(std::max(1LL, FramesFor(s)));
  // No frame runs after the release, so a `keys` line that follows directly takes over without a
  // frame of empty hands between them.
  input->SetKeys({});
  return "";
}

std::string HeadlessDriver::HoldLine(const std::vector<std::string>& a) {
  if (auto e = Want(a, 2, "hold CONTROL SECONDS"); !e.empty()) return e;
  double s = 0;
  if (!ParseDouble(a[1], s) || s <= 0) return Quoted(a[1]) + " is not a number of seconds above 0";
  if (s > kMaxWaitSeconds)
    return Quoted(a[1]) + " is more than the longest wait, " + std::to_string(int(kMaxWaitSeconds)) + " seconds";
  Vec2 at;
  // The point is found once, before the press. The finger stays there for the whole hold, even if
  // the control moves meanwhile.
  if (std::string e = ui_probe::HoldPoint(rt_, a[0], at); !e.empty()) return e;
  Input* input = rt_.FindService<Input>();
  if (!input) return "no input to hold a control with";
  input->SetPointer(kScenarioFinger, at, true);
  RunFrames(std::max(1LL, FramesFor(s)));
  input->SetPointer(kScenarioFinger, at, false);
  // One more frame with the finger up, so the release has been read before the next line acts.
  RunFrames(1);
  return "";
}

// Runs no frame itself: a change waits for the next line that passes time. Several pad lines in a
// row therefore reach the game together, such as a stick pushed and a button held.
std::string HeadlessDriver::PadLine(const std::vector<std::string>& a) {
  Input* input = rt_.FindService<Input>();
  if (!input) return "no input for a pad";
  if (a.empty() || a.size() > 2) return "expected: pad connect [LAYOUT] | pad disconnect | pad BUTTON|AXIS VALUE";
  if (a[0] == "connect") {
    std::optional<PadLayout> layout = a.size() == 2 ? PadLayoutFromName(a[1]) : PadLayout::Xbox;
    if (!layout) return Quoted(a[1]) + " is not a pad layout (xbox, playstation, nintendo, generic)";
    input->SetPadsConnected(input->PadsConnected() + 1, *layout);
    return "";
  }
  if (a[0] == "disconnect") {
    if (a.size() != 1) return "expected: pad disconnect";
    // Keeps the count from going below zero.
    if (input->PadsConnected() == 0) return "no pad is connected";
    input->SetPadsConnected(input->PadsConnected() - 1, input->Layout());
    return "";
  }
  if (a.size() != 2) return "expected: pad BUTTON|AXIS VALUE";
  double v = 0;
  if (!ParseDouble(a[1], v)) return Quoted(a[1]) + " is not a number";
  if (input->PadsConnected() == 0) return "no pad is connected (pad connect first)";
  // Changes one button or axis in a copy of the present state and hands the whole back, so
  // whatever earlier lines set stays held until a line changes it.
  PadState pad = input->Pad();
  if (auto b = PadButtonFromName(a[0])) {
    if (v != 0 && v != 1) return Quoted(a[1]) + " is not 0 or 1 (a button is up or down)";
    pad.Set(*b, v == 1);
  } else if (auto axis = PadAxisFromName(a[0])) {
    // Triggers go from 0 to 1 and the other axes from -1 to 1: -0.5 is accepted for left-x and
    // refused for left-trigger.
    const bool trigger = *axis == PadAxis::LeftTrigger || *axis == PadAxis::RightTrigger;
    if (v < (trigger ? 0 : -1) || v > 1) return Quoted(a[1]) + " is outside " + (trigger ? "0..1" : "-1..1");
    pad.Set(*axis, float(v));
  } else {
    return Quoted(a[0]) + " is no pad button or axis (south, east, west, north, start, back, dpad-up, ..., " +
           "left-x, left-y, left-trigger, right-trigger, ...)";
  }
  input->SetPad(pad);
  return "";
}

void EventWriter::Write(const std::string& jsonLine) {
  if (!out_) return;  // finished
  errno = 0;
  // Flushes after every line, so finished lines have left the process's buffer even if it is
  // killed later. The first step that fails skips the rest.
  const bool ok = std::fputs(jsonLine.c_str(), out_) >= 0 && std::fputc('\n', out_) != EOF &&
                  std::fflush(out_) == 0;
  if (!ok) {
    Fail(errno);
    // The stream's error flag would fail every later write by itself; the
    // next one gets its own chance (space may have come back).
    std::clearerr(out_);
  }
}

// Prints only the first failure, but `failed_` is never cleared here, so later writes that succeed
// do not turn the result of Finish back to true. An `err` of 0 means no cause was given, and a
// general text stands in.
void EventWriter::Fail(int err) {
  if (!failed_) {
    std::fprintf(stderr, "%s%scannot write events to %s: %s; events go on being tried, the run ends with status 1\n",
                 program_.c_str(), program_.empty() ? "" : ": ", name_.c_str(), err ? std::strerror(err) : "write error");
  }
  failed_ = true;
}

// Closing can fail as well, since it writes out what is still buffered, so its result counts. The
// standard streams are only flushed and stay usable. A closed file's pointer is cleared even on
// failure, which makes later writes do nothing and a second Finish return the same answer.
bool EventWriter::Finish() {
  if (out_ && out_ != stdout && out_ != stderr) {
    errno = 0;
    if (std::fclose(out_) != 0) Fail(errno);
    out_ = nullptr;
  } else if (out_ && std::fflush(out_) != 0) {
    Fail(errno);
  }
  return !failed_;
}

}  // namespace engine
