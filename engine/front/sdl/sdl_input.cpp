/*
 * Collects a frame's SDL events into small tables and hands Input the result. Key events mark
 * keys_, which ApplyHeldKeys later reads for the play keys and the tilt. Mouse and finger events
 * only update stored positions and held flags; EndEvents reports those once, after the last event.
 * BeginFrame has to come before the events, since it clears the flags that keep a short press
 * visible.
 */
#include "engine/front/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace engine {

namespace {

bool Held(const Uint8* keys, int count, SDL_Scancode a, SDL_Scancode b) {
  // Scancode 0 is SDL's unknown key, so a code of 0 counts as not held, as does one beyond the
  // table.
  auto down = [&](SDL_Scancode c) { return int(c) > 0 && int(c) < count && keys[c] != 0; };
  return down(a) || down(b);
}

// The arrow keys work beside the bound ones, and left and right held together cancel out to 0.
float Sideways(const Uint8* keys, int count, const Input& input) {
  return (Held(keys, count, SDL_Scancode(input.KeyFor(Control::Right)), SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) -
         (Held(keys, count, SDL_Scancode(input.KeyFor(Control::Left)), SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);
}

}  // namespace

std::optional<Key> SdlInput::NavigationKey(const SDL_Keysym& key) {
  switch (key.scancode) {
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    // Alt+Enter is the fullscreen switch, not a press.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return (key.mod & KMOD_ALT) ? std::nullopt : std::optional<Key>(Key::Confirm);
    default: return std::nullopt;
  }
}

bool SdlInput::IsFullscreenKey(const SDL_Keysym& key) {
  return key.scancode == SDL_SCANCODE_F11 ||
         ((key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER) && (key.mod & KMOD_ALT));
}

bool SdlInput::IsBackKey(SDL_Scancode code) {
  return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK;
}

void SdlInput::ApplyKeys(const Uint8* keys, int count, Input& input, bool keysTilt) {
  const auto held = [&](int code) { return code > 0 && code < count && keys[code] != 0; };
  input.SetKeys(input.HeldPlayKeys(held), keysTilt);
}

void SdlInput::ApplyHeldKeys(Input& input, double realDelta, bool keysTilt) {
  const int count = int(keys_.size());
  ApplyKeys(keys_.data(), count, input, keysTilt);
  const float goal = keysTilt ? Sideways(keys_.data(), count, input) : 0.0f;
  // At 60 frames a second a step is (1/60) / 0.25, about 0.067, so full tilt takes 15 frames. The
  // min and max below stop at the goal instead of overshooting it, and a negative delta moves
  // nothing.
  const float step = float(std::max(realDelta, 0.0) / kTiltSeconds);
  tilt_ = tilt_ < goal ? std::min(goal, tilt_ + step) : std::max(goal, tilt_ - step);
  input.SetTilt(tilt_);
}

void SdlInput::BeginFrame(Input& input) {
  input.BeginFrame();
  downThisFrame_ = false;
  // Must run before the flags are cleared: a finger that tapped within one frame still has
  // downThisFrame set here, survives, is reported as released this frame and is dropped at the
  // next BeginFrame.
  std::erase_if(fingers_, [](const auto& f) { return !f.second.held && !f.second.downThisFrame; });
  for (auto& [id, f] : fingers_) f.downThisFrame = false;
}

void SdlInput::HandleEvent(const SDL_Event& event, const CanvasMapping& mapping, Input& input) {
  auto finger = [&](const SDL_TouchFingerEvent& t) {
    // SDL gives touches as fractions of the window: 0.5 across a window 1280 wide is 640, which is
    // then mapped to the canvas.
    return mapping.WindowToCanvas({t.x * float(mapping.WindowWidth()), t.y * float(mapping.WindowHeight())});
  };
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Scancode code = event.key.keysym.scancode;
      input.KeyWentDown(int(code), event.key.repeat != 0, (event.key.keysym.mod & KMOD_ALT) != 0);
      if (code < SDL_NUM_SCANCODES) keys_[code] = 1;
      break;
    }
    case SDL_KEYUP:
      if (event.key.keysym.scancode < SDL_NUM_SCANCODES) keys_[event.key.keysym.scancode] = 0;
      break;
    case SDL_WINDOWEVENT:
      // Keys let go of while the window was away never come up here.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) std::fill(keys_.begin(), keys_.end(), 0);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
        input.SetFocus(false);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.SetFocus(true);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      position_ = mapping.WindowToCanvas({float(event.motion.x), float(event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
      position_ = mapping.WindowToCanvas({float(event.button.x), float(event.button.y)});
      held_ = true;
      downThisFrame_ = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
      position_ = mapping.WindowToCanvas({float(event.button.x), float(event.button.y)});
      held_ = false;
      break;
    case SDL_FINGERDOWN: {
      Finger& f = fingers_[event.tfinger.fingerId];
      // 0 marks a new entry, as that number belongs to the mouse. A finger id that comes down
      // again before its entry is dropped keeps its pointer number.
      if (f.pointer == 0) f.pointer = nextPointer_++;
      f.position = finger(event.tfinger);
      f.held = f.downThisFrame = true;
      break;
    }
    case SDL_FINGERMOTION:
      // Looked up with find because indexing would create an entry, and a new Finger starts out as
      // held.
      if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) it->second.position = finger(event.tfinger);
      break;
    case SDL_FINGERUP:
      if (auto it = fingers_.find(event.tfinger.fingerId); it != fingers_.end()) {
        it->second.position = finger(event.tfinger);
        // The entry stays in the map so that EndEvents can still report the release.
        it->second.held = false;
      }
      break;
    default:
      break;
  }
}

void SdlInput::EndEvents(Input& input) {
  // A press released within the same frame is shown held now and released on
  // the next frame, where `held_` is already false.
  input.SetPointer(position_, held_ || downThisFrame_);
  for (const auto& [id, f] : fingers_) input.SetPointer(f.pointer, f.position, f.held || f.downThisFrame);
}

}  // namespace engine
