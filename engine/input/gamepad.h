#pragma once
// A gamepad as the game reads it: buttons by their place on the pad (the face
// button at the bottom is South whatever it is labelled), sticks and triggers
// as numbers, and the layout, which says what the buttons are called and
// which face button confirms. Several pads plugged in at once read as one:
// a button is down when it is down on any of them, an axis is the one pushed
// furthest.
//
// The actions the pad stands for are worked out here, not by the game:
//   left stick, d-pad      walk and swim; steer the boat in every control mode
//   right / left trigger   throttle ahead / astern, as far as they are pulled
//   left stick up/down     throttle too in the joystick mode, where the
//                          on-screen joystick's up is throttle
//   d-pad up/down          throttle, as the up and down keys are
//   jump, sprint, brake    the buttons the game's bindings put them on
//                          (bindings.h)
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/input/mobile_control_mode.h"

namespace engine {

enum class PadButton {
  South,
  East,
  West,
  North,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};
inline constexpr int kPadButtonCount = 15;

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadAxisCount = 6;

// What the pad's buttons are labelled: the glyphs shown, and which face button
// is confirm (Nintendo pads put it on the right, where the others put back).
enum class PadLayout { Xbox, PlayStation, Nintendo, Generic };

struct PadState {
  std::array<bool, kPadButtonCount> buttons{};
  // Sticks −1..1 (x right, y down, as pads report them); triggers 0..1.
  std::array<float, kPadAxisCount> axes{};

  bool Down(PadButton b) const { return buttons[std::size_t(b)]; }
  float Axis(PadAxis a) const { return axes[std::size_t(a)]; }
  void Set(PadButton b, bool down) { buttons[std::size_t(b)] = down; }
  void Set(PadAxis a, float value);
};

// The buttons that jump, sprint and brake, wherever the bindings put them
// (none: that one is not on the pad).
struct PadActionButtons {
  std::optional<PadButton> jump, sprint, brake;
};

// A stick pushed less than this far counts as at rest; beyond it the travel is
// spread over 0..1 again, so a worn stick neither drifts nor loses its reach.
inline constexpr float kStickDeadZone = 0.2f;
// Navigation takes a stick pushed past this as a press of that direction.
inline constexpr float kStickNavigate = 0.6f;
// Triggers rest a little above 0 on some pads.
inline constexpr float kTriggerDeadZone = 0.05f;

// The pad's values for the driving and walking axes in `mode`.
struct PadDrive {
  float throttle = 0;
  float steer = 0;
  bool brake = false;
  Vec2 move{};  // screen up is +y, as the walking axes take it
  bool sprint = false;
  bool jump = false;
};
PadDrive MapPad(const PadState& pad, const PadActionButtons& buttons, MobileControlMode mode);

// The face button that confirms and the one that goes back on that layout.
PadButton ConfirmButton(PadLayout layout);
PadButton BackButton(PadLayout layout);

// Names used by scenarios, settings and messages: "south", "dpad-up",
// "left-x", "right-trigger", ...
std::string_view ToString(PadButton b);
std::string_view ToString(PadAxis a);
std::string_view ToString(PadLayout l);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
std::optional<PadLayout> PadLayoutFromName(std::string_view name);
// What the button is called on the pad ("A", "Cross", "B" on Nintendo's right
// button, "Menu", ...), for prompts and the controls page.
std::string_view Label(PadButton b, PadLayout layout);

}  // namespace engine
