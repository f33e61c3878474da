#pragma once
// What the player does this frame, filled in by the front end before the frame
// runs: keys that went down, the pointers, the device's tilt, and the driving
// and walking axes.
//
// The axes come from two places. The device (the keyboard, or whoever stands in
// for the player, such as the autopilot) sets them with SetDrive and SetWalk.
// The on-screen controls (on_screen_control.h) override, at the start of each
// frame, the axes that a control held by a pointer governs; what nobody holds
// on screen stays the device's. A gamepad (gamepad.h) adds its own values to
// the device's, so the keyboard and the pad drive together. The getters give
// the result.
//
// The controllers do not read the getters: at the start of every fixed step the
// result is taken once as that step's StepAxes, and the step filter (a replay's
// recorder or player) sees it there and may replace it. That is the one point
// where input becomes the controllers' axes, so a replay of the StepAxes of
// every step reproduces the run.
//
// Keys here are what a player means, not what was pressed: the front ends turn
// Escape, Enter, the arrows and the pad's buttons into them, and menus read
// them the same way whichever device sent them.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/input/bindings.h"
#include "engine/input/gamepad.h"
#include "engine/input/step_assists.h"
#include "engine/input/step_axes.h"

namespace engine {

enum class Key { Back, Pause, Confirm, Up, Down, Left, Right };
inline constexpr int kKeyCount = 7;

// The device the player used last, for prompts and the key legend.
enum class InputDevice { Keyboard, Pad };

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

// The keys of a keyboard that play the game, by what they do: up, down,
// left and right (W A S D or the arrows unless rebound), shift the sprint
// key, space the jump key and brake the brake key (Shift, Space and Space
// unless rebound), as the window reads them and as a headless scenario
// presses them.
struct PlayKeys {
  bool up = false, down = false, left = false, right = false;
  bool shift = false, space = false, brake = false;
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

// What a frame's keys, pads and window said to the game besides the axes and
// the pointers: the keys that went down (as menus and the game read them,
// from the keyboard or a pad: bit 1 << Key), a focus lost, a pad pulled out,
// and whether the player's last input was a key. A replay keeps them for each
// frame and hands them back, whatever device sent them.
struct InputSignals {
  std::uint8_t keys = 0;
  bool focusLost = false;
  bool padRemoved = false;
  bool keysUsedLast = false;
  bool operator==(const InputSignals&) const = default;
};

class Input : public System {
 public:
  static constexpr int kMouse = 0;

  // The game's actions (bindings.h), each on its default key and button.
  explicit Input(const BindingTable& table = {})
      : table_(table), bindings_(DefaultPad(table)), keys_bound_(DefaultKeys(table)) {}
  const BindingTable& Table() const { return table_; }

  // Called by the front end at the start of each frame: edges clear, and
  // fingers lifted last frame are gone.
  void BeginFrame();

  // The Android back key, which desktops send as Escape, and the pad's back
  // buttons (its Back, and the face button that goes back on its layout).
  bool BackKeyDown() const { return KeyDown(Key::Back); }
  void PressBack() { Press(Key::Back); }
  // A key that went down this frame, from the keyboard or the pad.
  bool KeyDown(Key key) const;
  void Press(Key key) {
    keys_[std::size_t(key)] = true;
    keysLast_ = true;
  }

  // The gamepads: how many are plugged in, their layout, what they hold. A
  // pad pulled out shows PadRemoved() for one frame.
  int PadsConnected() const { return pads_; }
  PadLayout Layout() const { return layout_; }
  void SetPadsConnected(int count, PadLayout layout);
  bool PadRemoved() const { return padRemoved_; }
  const PadState& Pad() const { return pad_; }
  void SetPad(const PadState& pad);
  // A pad button that went down this frame.
  bool PadPressed(PadButton b) const { return pad_.Down(b) && !padBefore_.Down(b); }
  // The pad buttons and the keyboard's keys of the game's actions.
  const PadBindings& Bindings() const { return bindings_; }
  void SetBindings(const PadBindings& b) { bindings_ = b; }
  const KeyBindings& Keys() const { return keys_bound_; }
  void SetKeyBindings(const KeyBindings& k) { keys_bound_ = k; }
  // The key (0: none) and the pad button of the action that drives `c`.
  int KeyFor(Control c) const;
  std::optional<PadButton> PadButtonFor(Control c) const;
  // The key that went down this frame (its HID number), for a page that
  // waits for the player to choose one.
  std::optional<int> TypedKey() const { return typed_; }
  void Type(int code) {
    typed_ = code;
    keysLast_ = true;
  }
  // The pad's own share of the axes (in the control mode in force).
  PadDrive PadAxes() const;

  InputDevice LastDevice() const { return lastDevice_; }
  void SetLastDevice(InputDevice d) {
    lastDevice_ = d;
    keysLast_ = true;
  }
  // Whether the player's last input was a key or a pad button rather than a
  // mouse press or a finger (false before any input): the menus then show
  // their focus as a panel opens, without a key press first.
  bool KeysUsedLast() const { return keysLast_; }

  // This frame's signals, and (for a replay played back, which has no
  // devices) the signals of a recorded frame in place of this one's.
  InputSignals Signals() const;
  void SetSignals(const InputSignals& signals);

  // Whether the window has the player's attention: focused and not
  // minimised. A loss shows FocusLost() for one frame.
  bool HasFocus() const { return focus_; }
  bool FocusLost() const { return focusLost_; }
  void SetFocus(bool focus);

  // Asks the pads to shake: `strength` 0..1 for `seconds`. Reported as a
  // "rumble" event {strength, seconds, enabled}; with rumble turned off
  // nothing shakes. The window takes the request each frame.
  void Rumble(float strength, double seconds);
  bool RumbleEnabled() const { return rumbleOn_; }
  void SetRumbleEnabled(bool on) { rumbleOn_ = on; }
  struct RumbleRequest {
    float strength = 0;
    double seconds = 0;
  };
  std::optional<RumbleRequest> TakeRumble();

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
  // A key of the keyboard went down (its HID number; `repeat` while held, as
  // a key repeats; `alt` with Alt held), as the window and a scenario's
  // "key NAME" hand it in: it is typed, and it means what it always means:
  // Escape (and Android back) the back key, the arrows and Enter the menus'
  // navigation (Alt+Enter is the window's fullscreen), the key bound to
  // Pause the pause.
  void KeyWentDown(int code, bool repeat = false, bool alt = false);
  // The play keys that the keys `held` (by HID number) stand for under the
  // bindings: the arrows always walk and drive, each action its key (and
  // either Shift while Shift sprints).
  PlayKeys HeldPlayKeys(const std::function<bool(int code)>& held) const;

  // The device's axes as those keys give them: ahead/astern and steer (none
  // when the keys tilt the device instead), the brake on Space; the walk up
  // the screen (world +z) and sideways, no faster on a diagonal.
  void SetKeys(const PlayKeys& keys, bool keysTilt = false);

  // Replaces what the on-screen controls ask for (once a frame, by them).
  void SetControls(const ControlAxes& controls) { controls_ = controls; }
  const ControlAxes& Controls() const { return controls_; }

  // The result.
  float Throttle() const;
  float Steer() const;
  bool Brake() const { return device_.brake || controls_.brake || PadAxes().brake; }
  Vec2 Move() const;
  bool Sprint() const { return device_.sprint || controls_.sprint || PadAxes().sprint; }
  bool Jump() const { return device_.jump || controls_.jump || PadAxes().jump; }

  // The axes of the fixed step under way, as the filter left them.
  const StepAxes& Step() const { return step_; }
  // Sees, and may change, each step's axes before any controller reads them.
  using StepFilter = std::function<void(StepAxes&)>;
  void SetStepFilter(StepFilter filter) { filter_ = std::move(filter); }
  // The latches and the automatic throttle (step_assists.h), applied to each
  // step's axes before the filter sees them.
  AssistedAxes& Assisted() { return assisted_; }
  const AssistedAxes& Assisted() const { return assisted_; }
  void BeforeFixedStep() override;

 private:
  std::array<bool, kKeyCount> keys_{};
  int pads_ = 0;
  PadLayout layout_ = PadLayout::Xbox;
  bool padRemoved_ = false;
  PadState pad_, padBefore_;
  BindingTable table_;
  PadBindings bindings_;
  KeyBindings keys_bound_;
  std::optional<int> typed_;
  InputDevice lastDevice_ = InputDevice::Keyboard;
  bool keysLast_ = false;
  bool focus_ = true;
  bool focusLost_ = false;
  bool rumbleOn_ = true;
  std::optional<RumbleRequest> rumble_;
  std::vector<Pointer> pointers_{Pointer{}};
  float tilt_ = 0;
  DriveAxes device_;
  ControlAxes controls_;
  StepAxes step_;
  StepFilter filter_;
  AssistedAxes assisted_;
};

// The input service of the current runtime.
Input& GetInput();

}  // namespace engine
