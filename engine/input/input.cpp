#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace engine {

void Input::BeginFrame() {
  backDown_ = false;
  std::erase_if(pointers_, [](const Pointer& p) { return p.id != kMouse && !p.held; });
  for (Pointer& p : pointers_) p.pressed = p.released = false;
}

void Input::SetPointer(int id, Vec2 position, bool held) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) {
    pointers_.push_back(Pointer{id, position, false, false, false});
    it = pointers_.end() - 1;
  }
  it->pressed = held && !it->held;
  it->released = !held && it->held;
  it->position = position;
  it->held = held;
}

void Input::SetTilt(float tilt) { tilt_ = std::clamp(tilt, -1.0f, 1.0f); }

Input& GetInput() { return *Runtime::Current().FindService<Input>(); }

void Input::SetKeys(const PlayKeys& keys, bool keysTilt) {
  const float forward = (keys.up ? 1.0f : 0.0f) - (keys.down ? 1.0f : 0.0f);
  const float sideways = (keys.right ? 1.0f : 0.0f) - (keys.left ? 1.0f : 0.0f);
  SetDrive(forward, keysTilt ? 0.0f : sideways, keys.space);
  Vec2 move{sideways, forward};
  if (float len = move.Length(); len > 1.0f) move = move * (1.0f / len);
  SetWalk(move, keys.shift, keys.space);
}

}  // namespace engine
