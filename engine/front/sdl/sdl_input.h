#pragma once
// The window's keyboard and mouse, turned into the Input service's terms.
//   Escape, Android back       back key
//   W/Up, S/Down               throttle ahead/reverse; walk up/down the screen
//   A/Left, D/Right            steer; walk left/right
//   Shift                      sprint        Space   jump and brake
// The pointer is in canvas units (see canvas_mapping.h). A click whose press and
// release fall into one frame still shows the press to that frame: the release
// is held back to the next one.
#include <SDL.h>

#include "engine/front/sdl/canvas_mapping.h"

namespace engine {

class Input;

class SdlInput {
 public:
  static bool IsBackKey(SDL_Scancode code);

  // Sets the driving and walking axes from the held keys; `keys` is indexed by
  // scancode, as SDL_GetKeyboardState gives it.
  static void ApplyKeys(const Uint8* keys, int count, Input& input);

  // A frame's input: BeginFrame, HandleEvent for each of its events, then
  // EndEvents, which hands the pointer to the Input service once, so that its
  // press and release edges stay right however many events came.
  void BeginFrame(Input& input);
  void HandleEvent(const SDL_Event& event, const CanvasMapping& mapping, Input& input);
  void EndEvents(Input& input);

  // Whether the left button is physically down.
  bool ButtonHeld() const { return held_; }

 private:
  Vec2 position_{};
  bool held_ = false;
  bool downThisFrame_ = false;
};

}  // namespace engine
