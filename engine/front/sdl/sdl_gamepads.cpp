/*
 * Reads every open SDL pad into one shared PadState, so any connected pad can drive the game. Open
 * has to succeed first, because HandleEvent and Update return at once until open_ is set.
 * HandleEvent keeps pads_ and last_ in step with the devices and has Publish tell Input how many
 * pads there are and which layout to show. Update then polls the pads in pads_ once a frame
 * instead of following button events, and passes rumble back the other way.
 */
#include "engine/front/sdl/sdl_gamepads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/file_system.h"

namespace engine {

namespace {

// Update polls only the buttons listed here, so a PadButton without an entry is never set from a
// pad.
constexpr std::pair<SDL_GameControllerButton, PadButton> kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::South},
    {SDL_CONTROLLER_BUTTON_B, PadButton::East},
    {SDL_CONTROLLER_BUTTON_X, PadButton::West},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::North},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
};

// Signs pass through as SDL gives them: a stick's Y axis is positive when pulled down.
constexpr std::pair<SDL_GameControllerAxis, PadAxis> kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::LeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger},
};

// SDL's reason for a refused line, without the line it quotes ("Couldn't
// parse GUID from 0300..."): lines refused for one reason are one fault.
std::string FaultKind(std::string error) {
  if (const std::size_t from = error.find(" from "); from != std::string::npos) error.resize(from);
  // The kind is both the key for grouping and part of a log line, so its length is bounded;
  // reasons that agree in their first 80 bytes count as one.
  if (error.size() > 80) error.resize(80);
  return error.empty() ? "refused" : error;
}

// Adds each line of `text` as a mapping; returns how many were taken.
int AddMappings(std::string_view text, const std::string& from, Log& log) {
  struct Fault {
    int count = 0;
    int firstLine = 0;
  };
  // In the order first met; a file of one fault a line says it once.
  std::vector<std::pair<std::string, Fault>> faults;
  // `number` counts blank and comment lines too, so warnings give the line an editor shows;
  // `mappings` counts the lines offered to SDL, taken or refused.
  int added = 0, number = 0, mappings = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, end - at));
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Refused lines use up the allowance as well: the 5000th mapping line is still tried and the
    // 5001st ends the loop.
    if (++mappings > kMostMappings) {
      std::size_t rest = 1;
      for (std::size_t i = at; i < text.size(); ++i) rest += text[i] == '\n';
      log.Warning(from + ": only the first " + std::to_string(kMostMappings) + " mappings are read; line " +
                  std::to_string(number) + " and the " + std::to_string(rest - 1) + " after it are left out");
      break;
    }
    // SDL returns 1 for a new mapping, 0 for one that replaces a mapping it already had and -1 for
    // a refusal, so replacements count as added.
    if (SDL_GameControllerAddMapping(line.c_str()) >= 0) {
      ++added;
      continue;
    }
    std::string kind = FaultKind(SDL_GetError());
    auto it = std::find_if(faults.begin(), faults.end(), [&](const auto& f) { return f.first == kind; });
    if (it == faults.end()) {
      // SDL's reasons are few; past a handful, the rest are counted together.
      if (faults.size() >= kMostFaultKinds) kind = "other faults";
      // Searched again because the kind may just have been renamed. With four kinds listed, a
      // fifth reason adds "other faults" and a sixth finds that entry, so the list stops at five.
      // A new entry starts at 0 since the increment below counts its first line.
      it = std::find_if(faults.begin(), faults.end(), [&](const auto& f) { return f.first == kind; });
      if (it == faults.end()) it = faults.insert(faults.end(), {kind, Fault{0, number}});
    }
    ++it->second.count;
  }
  for (const auto& [kind, fault] : faults) {
    if (fault.count == 1)
      log.Warning(from + " line " + std::to_string(fault.firstLine) + ": not a pad mapping (" + kind + ")");
    else
      log.Warning(from + ": " + std::to_string(fault.count) + " lines are not pad mappings (" + kind + "), the first line " +
                  std::to_string(fault.firstLine));
  }
  return added;
}
}  // namespace

// Pads are closed while the controller layer still runs. The layer is quit only if Open started
// it, which keeps SDL's reference count balanced.
SdlGamepads::~SdlGamepads() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PadLayout SdlGamepads::LayoutOf(SDL_GameControllerType type) {
  switch (type) {
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5: return PadLayout::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return PadLayout::Nintendo;
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE: return PadLayout::Xbox;
    default: return PadLayout::Generic;
  }
}

bool SdlGamepads::Open(const std::filesystem::path& mappingFile, Log& log) {
  log_ = &log;
  // Buttons by where they sit, not by what they are labelled: South is the
  // bottom face button on every pad, and the layout decides what it means.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log.Warning(std::string("no gamepads: ") + SDL_GetError());
    return false;
  }
  open_ = true;
  if (!mappingFile.empty()) {
    // Bounded and without blocking, as every file the game reads; no file is fine.
    const std::string name = "pad mappings " + mappingFile.filename().string();
    auto text = ReadFileText(mappingFile, kMostMappingBytes);
    if (text) {
      const int n = AddMappings(*text.value, name, log);
      log.Info("pad mappings: " + std::to_string(n) + " from " + mappingFile.filename().string());
    } else if (text.fault != ReadFault::Missing) {
      log.Warning(name + ": not read (" + text.reason + ")");
    }
  }
  // SDL read the variable when its controller layer started, before the file;
  // adding its mappings again puts them over the file's.
  if (const char* env = std::getenv("SDL_GAMECONTROLLERCONFIG"); env && *env)
    AddMappings(env, "SDL_GAMECONTROLLERCONFIG", log);
  // True even when the mapping file was refused: pads that SDL has built-in mappings for still
  // work.
  return true;
}

void SdlGamepads::HandleEvent(const SDL_Event& event, Input& input) {
  if (!open_) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      const int index = event.cdevice.which;
      if (!SDL_IsGameController(index)) break;
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
      // SDL counts opens of the same device, so opening a pad already in the map would leave one
      // open that the single close on removal does not undo.
      if (pads_.count(id)) break;
      if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
        pads_[id] = pad;
        // The first pad sets the layout; one plugged in later takes over only when a button on it
        // is pressed.
        if (last_ < 0) last_ = id;
        const char* name = SDL_GameControllerName(pad);
        log_->Info(std::string("pad connected: ") + (name ? name : "unnamed") + " (" +
                   std::string(ToString(LayoutOf(SDL_GameControllerGetType(pad)))) + " layout)");
        Publish(input);
      } else {
        log_->Warning(std::string("cannot open a pad: ") + SDL_GetError());
      }
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(event.cdevice.which);
      if (it == pads_.end()) break;
      SDL_GameControllerClose(it->second);
      pads_.erase(it);
      // The map is ordered, so the lowest remaining instance id takes over: with pads 0 and 2
      // open, removing 2 while it was last makes 0 the last. -1 stands for no pad.
      if (last_ == event.cdevice.which) last_ = pads_.empty() ? -1 : pads_.begin()->first;
      log_->Info("pad disconnected");
      Publish(input);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
      if (pads_.count(event.cbutton.which)) last_ = event.cbutton.which;
      Publish(input);
      break;
    default: break;
  }
}

// Input is told only when the count or the layout differs from what it already holds, so calling
// this on every button press is cheap. With no pad open the layout falls back to Xbox, not to
// Generic.
void SdlGamepads::Publish(Input& input) {
  PadLayout layout = PadLayout::Xbox;
  if (auto it = pads_.find(last_); it != pads_.end()) layout = LayoutOf(SDL_GameControllerGetType(it->second));
  if (int(pads_.size()) != input.PadsConnected() || layout != input.Layout())
    input.SetPadsConnected(int(pads_.size()), layout);
}

void SdlGamepads::Update(Input& input) {
  if (!open_ || pads_.empty()) return;
  // Built afresh each frame, so a button let go of on all pads is simply absent; a button held on
  // any pad counts as held.
  PadState state;
  for (auto& [id, pad] : pads_) {
    for (auto [sdl, button] : kButtons)
      if (SDL_GameControllerGetButton(pad, sdl)) state.Set(button, true);
    for (auto [sdl, axis] : kAxes) {
      // SDL's sticks run from -32768 to 32767, so full left comes out as about -1.00003; triggers
      // run from 0 to 1.
      const float v = float(SDL_GameControllerGetAxis(pad, sdl)) / 32767.0f;
      // The strongest push wins, whatever its sign: 0.3 on one pad and -0.8 on another give -0.8,
      // so an idle pad does not cancel the one in use.
      if (std::abs(v) > std::abs(state.Axis(axis))) state.Set(axis, v);
    }
  }
  input.SetPad(state);
  if (auto rumble = input.TakeRumble()) {
    // Expects a strength from 0 to 1, as nothing here clamps it: 0.5 becomes 32768. Both motors of
    // every pad get the same level, and 0.25 seconds becomes 250 ms.
    const Uint16 level = Uint16(std::lround(rumble->strength * 65535.0f));
    const Uint32 ms = Uint32(std::lround(rumble->seconds * 1000.0));
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad, level, level, ms);
  }
}

}  // namespace engine
