#pragma once
// What the player does this frame, filled in by the front end before the frame
// runs: keys that went down, the pointers, the device's tilt, and the driving
// and walking axes.
//
// The axes come from two places. The device (the keyboard, or whoever stands in
// for the player, such as the autopilot) sets them with SetDrive and SetWalk.
// The on-screen controls (on_screen_control.h) override, at the start of each
// frame, the axes that a control held by a pointer governs; what nobody holds
// on screen stays the device's. The getters give the result.
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class Key { Back, Pause, Confirm };

// A mouse or a finger, in canvas units (1280 × 720, origin at the centre, y up).
struct Pointer {
  int id = 0;
  Vec2 position{};
  bool held = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // came up this frame
};

// Driving and walking values, as the device gives them.
struct DriveAxes {
  float throttle = 0;  // −1..1, reverse to full ahead
  float steer = 0;     // −1..1, left to right
  bool brake = false;
  Vec2 move{};  // a direction in the x–z plane, length up to 1
  bool sprint = false;
  bool jump = false;
};

// The keys of a keyboard that play the game (W A S D or the arrows, Shift,
// Space), as the window reads them and as a headless scenario presses them.
struct PlayKeys {
  bool up = false, down = false, left = false, right = false;
  bool shift = false, space = false;
};

// What the on-screen controls held this frame ask for; unset axes are left to
// the device.
struct ControlAxes {
  std::optional<float> throttle;
  std::optional<float> steer;
  std::optional<Vec2> move;
  bool brake = false;
  bool sprint = false;
  bool jump = false;
};

class Input {
 public:
  static constexpr int kMouse = 0;

  // Called by the front end at the start of each frame: edges clear, and
  // fingers lifted last frame are gone.
  void BeginFrame();

  // The Android back key, which desktops send as Escape.
  bool BackKeyDown() const { return backDown_; }
  void PressBack() { backDown_ = true; }

  // Every pointer: the mouse (always there, id kMouse) and each finger down or
  // lifted this frame. Setting one works out its press and release edges.
  const std::vector<Pointer>& Pointers() const { return pointers_; }
  void SetPointer(int id, Vec2 position, bool held);
  // The mouse.
  Vec2 PointerPosition() const { return pointers_[0].position; }
  bool PointerHeld() const { return pointers_[0].held; }
  bool PointerPressed() const { return pointers_[0].pressed; }
  bool PointerReleased() const { return pointers_[0].released; }
  void SetPointer(Vec2 p, bool held) { SetPointer(kMouse, p, held); }

  // The device's sideways tilt: −1 tilted fully left .. 1 fully right.
  float Tilt() const { return tilt_; }
  void SetTilt(float tilt);

  // The device's axes.
  void SetDrive(float throttle, float steer, bool brake) {
    device_.throttle = throttle;
    device_.steer = steer;
    device_.brake = brake;
  }
  void SetWalk(Vec2 move, bool sprint, bool jump) {
    device_.move = move;
    device_.sprint = sprint;
    device_.jump = jump;
  }
  const DriveAxes& Device() const { return device_; }
  // The device's axes as those keys give them: ahead/astern and steer (none
  // when the keys tilt the device instead), the brake on Space; the walk up
  // the screen (world +z) and sideways, no faster on a diagonal.
  void SetKeys(const PlayKeys& keys, bool keysTilt = false);

  // Replaces what the on-screen controls ask for (once a frame, by them).
  void SetControls(const ControlAxes& controls) { controls_ = controls; }
  const ControlAxes& Controls() const { return controls_; }

  // The result.
  float Throttle() const { return controls_.throttle.value_or(device_.throttle); }
  float Steer() const { return controls_.steer.value_or(device_.steer); }
  bool Brake() const { return device_.brake || controls_.brake; }
  Vec2 Move() const { return controls_.move.value_or(device_.move); }
  bool Sprint() const { return device_.sprint || controls_.sprint; }
  bool Jump() const { return device_.jump || controls_.jump; }

 private:
  bool backDown_ = false;
  std::vector<Pointer> pointers_{Pointer{}};
  float tilt_ = 0;
  DriveAxes device_;
  ControlAxes controls_;
};

// The input service of the current runtime.
Input& GetInput();

}  // namespace engine
