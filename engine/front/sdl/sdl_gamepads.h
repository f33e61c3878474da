#pragma once
// Gamepads through SDL's game controller layer, turned into the Input service's
// pad (gamepad.h). Every pad SDL has a mapping for plays with no set-up: its
// built-in ones, then those of the player's mapping file (kMappingFile in the
// data folder, one SDL mapping a line), then those of the SDL_GAMECONTROLLERCONFIG
// environment variable, loaded last so that they win over the file's.
//
// Pads come and go while the game runs: SDL names a pad by its device index
// when it is added and by its instance id when it is removed, so the open
// pads are kept by instance id. Buttons are read by their place on the pad
// (SDL's button labels are turned off): the layout from SDL's controller type
// says what they are called.
#include <filesystem>
#include <map>
#include <cstdint>
#include <string>

#include <SDL.h>

#include "engine/input/gamepad.h"

namespace engine {

class Input;
class Log;

// A mapping file of the usual kind (SDL's community one) holds about 2,000
// mappings in well under a megabyte. SDL adds each in time that grows with
// those it holds, so a larger file only costs start-up time.
inline constexpr std::uintmax_t kMostMappingBytes = 2u << 20;
inline constexpr int kMostMappings = 5000;
// Distinct reasons for refused lines named one by one; the rest are counted together.
inline constexpr std::size_t kMostFaultKinds = 4;

class SdlGamepads {
 public:
  static constexpr const char* kMappingFile = "gamecontrollerdb.txt";

  SdlGamepads() = default;
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  // Starts the controller layer and loads the mappings; a missing file is
  // fine, one larger than kMostMappingBytes or no regular file is refused.
  // At most kMostMappings lines are taken; broken ones are skipped, and
  // those refused for one reason are one warning with their count and the
  // first one's line. False (logged) when SDL cannot
  // start its controller layer: the game then plays without pads.
  bool Open(const std::filesystem::path& mappingFile, Log& log);

  // The pad events of a frame (added, removed, a button or stick moved).
  void HandleEvent(const SDL_Event& event, Input& input);
  // Once a frame after the events: what the pads hold, and any rumble asked.
  void Update(Input& input);

  int Count() const { return int(pads_.size()); }
  static PadLayout LayoutOf(SDL_GameControllerType type);

 private:
  void Publish(Input& input);

  bool open_ = false;
  Log* log_ = nullptr;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  // The pad used last: its layout is the one shown.
  SDL_JoystickID last_ = -1;
};

}  // namespace engine
