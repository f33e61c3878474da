#pragma once
// The window's keyboard, mouse and touch screen, turned into the Input service's
// terms.
//   Escape, Android back       back key
//   W/Up, S/Down               throttle ahead/reverse; walk up/down the screen
//   A/Left, D/Right            steer; walk left/right; in the Tilt control mode
//                              they tilt the "device" instead of steering, easing
//                              over kTiltSeconds to full tilt and back
//   Shift                      sprint        Space   jump and brake
//   arrows, Enter              the menus' navigation keys (ui_navigation.h)
//   P                          pause         F11, Alt+Enter   fullscreen (the window's)
// Losing the window's focus or minimising it tells the Input service so.
// The mouse is the Input service's pointer 0 and each finger on a touch screen
// a pointer of its own (SDL's mouse made from touches is turned off, so a finger
// counts once). Pointers are in canvas units (see canvas_mapping.h). A press
// and release that fall into one frame still show the press to that frame: the
// release is held back to the next one. Held keys are taken from the key
// events, so keys pushed as events count like typed ones.
#include <map>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/front/sdl/canvas_mapping.h"

namespace engine {

class Input;
enum class Key;

class SdlInput {
 public:
  static constexpr double kTiltSeconds = 0.25;

  static bool IsBackKey(SDL_Scancode code);
  static std::optional<Key> NavigationKey(const SDL_Keysym& key);
  static bool IsFullscreenKey(const SDL_Keysym& key);

  // Sets the driving and walking axes from the held keys; `keys` is indexed by
  // scancode, as SDL_GetKeyboardState gives it. With `keysTilt` the steering
  // keys leave the steer alone (they tilt the device, see ApplyHeldKeys).
  static void ApplyKeys(const Uint8* keys, int count, Input& input, bool keysTilt = false);

  // A frame's input: BeginFrame, HandleEvent for each of its events, then
  // EndEvents, which hands the pointers to the Input service once, so that
  // their press and release edges stay right however many events came.
  void BeginFrame(Input& input);
  void HandleEvent(const SDL_Event& event, const CanvasMapping& mapping, Input& input);
  void EndEvents(Input& input);
  // The keys held by now, with the tilt eased over `realDelta`.
  void ApplyHeldKeys(Input& input, double realDelta, bool keysTilt);

  // Whether the left button is physically down.
  bool ButtonHeld() const { return held_; }

 private:
  struct Finger {
    int pointer = 0;
    Vec2 position{};
    bool held = true;
    bool downThisFrame = true;
  };

  Vec2 position_{};
  bool held_ = false;
  bool downThisFrame_ = false;
  std::map<SDL_FingerID, Finger> fingers_;
  int nextPointer_ = 1;
  std::vector<Uint8> keys_ = std::vector<Uint8>(SDL_NUM_SCANCODES, 0);
  float tilt_ = 0;
};

}  // namespace engine
