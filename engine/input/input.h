#pragma once
// What the player does this frame, filled in by the front end before the frame
// runs: keys that went down, the pointer, and the driving and walking axes that
// the keyboard or the on-screen controls produce.
#include "engine/core/math.h"

namespace engine {

enum class Key { Back, Pause, Confirm };

class Input {
 public:
  // Called by the front end at the start of each frame.
  void BeginFrame() {
    backDown_ = false;
    pointerPressed_ = false;
    pointerReleased_ = false;
  }

  // The Android back key, which desktops send as Escape.
  bool BackKeyDown() const { return backDown_; }
  void PressBack() { backDown_ = true; }

  // Pointer in canvas units (1280 × 720, origin at the centre, y up).
  Vec2 PointerPosition() const { return pointer_; }
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerPressed() const { return pointerPressed_; }
  bool PointerReleased() const { return pointerReleased_; }
  void SetPointer(Vec2 p, bool held) {
    pointerPressed_ = held && !pointerHeld_;
    pointerReleased_ = !held && pointerHeld_;
    pointer_ = p;
    pointerHeld_ = held;
  }

  // Driving: throttle −1..1 (reverse to full ahead), steer −1..1 (left to right).
  float Throttle() const { return throttle_; }
  float Steer() const { return steer_; }
  bool Brake() const { return brake_; }
  void SetDrive(float throttle, float steer, bool brake) {
    throttle_ = throttle;
    steer_ = steer;
    brake_ = brake;
  }

  // Walking: a direction in the x–z plane with length up to 1.
  Vec2 Move() const { return move_; }
  bool Sprint() const { return sprint_; }
  bool Jump() const { return jump_; }
  void SetWalk(Vec2 move, bool sprint, bool jump) {
    move_ = move;
    sprint_ = sprint;
    jump_ = jump;
  }

 private:
  bool backDown_ = false;
  Vec2 pointer_{};
  bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
  float throttle_ = 0, steer_ = 0;
  bool brake_ = false;
  Vec2 move_{};
  bool sprint_ = false, jump_ = false;
};

// The input service of the current runtime.
Input& GetInput();

}  // namespace engine
