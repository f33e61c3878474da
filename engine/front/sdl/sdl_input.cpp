#include "engine/front/sdl/sdl_input.h"

#include <cmath>

#include "engine/input/input.h"

namespace engine {

namespace {

bool Held(const Uint8* keys, int count, SDL_Scancode a, SDL_Scancode b) {
  auto down = [&](SDL_Scancode c) { return int(c) < count && keys[c] != 0; };
  return down(a) || down(b);
}

}  // namespace

bool SdlInput::IsBackKey(SDL_Scancode code) {
  return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK;
}

void SdlInput::ApplyKeys(const Uint8* keys, int count, Input& input) {
  const float up = Held(keys, count, SDL_SCANCODE_W, SDL_SCANCODE_UP) ? 1.0f : 0.0f;
  const float down = Held(keys, count, SDL_SCANCODE_S, SDL_SCANCODE_DOWN) ? 1.0f : 0.0f;
  const float left = Held(keys, count, SDL_SCANCODE_A, SDL_SCANCODE_LEFT) ? 1.0f : 0.0f;
  const float right = Held(keys, count, SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f;
  const bool shift = Held(keys, count, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
  const bool space = Held(keys, count, SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE);

  input.SetDrive(up - down, right - left, space);
  // Screen up is world +z in the top-down view; diagonals walk no faster.
  Vec2 move{right - left, up - down};
  if (float len = move.Length(); len > 1.0f) move = move * (1.0f / len);
  input.SetWalk(move, shift, space);
}

void SdlInput::BeginFrame(Input& input) {
  input.BeginFrame();
  downThisFrame_ = false;
}

void SdlInput::HandleEvent(const SDL_Event& event, const CanvasMapping& mapping, Input& input) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (!event.key.repeat && IsBackKey(event.key.keysym.scancode)) input.PressBack();
      break;
    case SDL_MOUSEMOTION:
      position_ = mapping.WindowToCanvas({float(event.motion.x), float(event.motion.y)});
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      position_ = mapping.WindowToCanvas({float(event.button.x), float(event.button.y)});
      held_ = true;
      downThisFrame_ = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      position_ = mapping.WindowToCanvas({float(event.button.x), float(event.button.y)});
      held_ = false;
      break;
    default:
      break;
  }
}

void SdlInput::EndEvents(Input& input) {
  // A press released within the same frame is shown held now and released on
  // the next frame, where `held_` is already false.
  input.SetPointer(position_, held_ || downThisFrame_);
}

}  // namespace engine
