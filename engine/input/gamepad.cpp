/*
 * Turns a pad's raw state into driving and walking values, and its buttons, axes and layouts into
 * names and labels. PadState::Set limits the values as they come in; MapPad then takes off the
 * dead zones, adds the d-pad and applies the game's button bindings. Everything but that setter is
 * a function of its arguments alone, so the same pad state and mode always give the same drive.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Indexed by the enum's value in both directions, so the order here must follow PadButton. A name
// left out would still compile and leave an empty one at the end.
constexpr std::array<std::string_view, kPadButtonCount> kButtonNames{
    "south",      "east",        "west",          "north",          "back",    "guide",     "start",     "left-stick",
    "right-stick", "left-shoulder", "right-shoulder", "dpad-up", "dpad-down", "dpad-left", "dpad-right"};
constexpr std::array<std::string_view, kPadAxisCount> kAxisNames{"left-x",  "left-y",       "right-x",
                                                                 "right-y", "left-trigger", "right-trigger"};

float Clamp1(float v) { return std::clamp(v, -1.0f, 1.0f); }

// The stick's travel beyond the dead zone, spread over 0..1 along its own
// direction, so that diagonals keep their angle.
Vec2 Stick(float x, float y) {
  const Vec2 v{x, y};
  const float len = v.Length();
  // Also keeps a zero length from reaching the division below.
  if (len <= kStickDeadZone) return {};
  // With a dead zone of 0.2, a stick at 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. A corner push longer
  // than 1 is held to length 1.
  const float reach = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone));
  return v * (reach / len);
}

// The same spreading for one direction: 0.525 gives 0.475 / 0.95 = 0.5, and a full pull still
// gives 1.
float Trigger(float v) {
  if (v <= kTriggerDeadZone) return 0;
  return std::min(1.0f, (v - kTriggerDeadZone) / (1.0f - kTriggerDeadZone));
}

}  // namespace

void PadState::Set(PadAxis a, float value) {
  const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
  axes[std::size_t(a)] = trigger ? std::clamp(value, 0.0f, 1.0f) : Clamp1(value);
}

PadDrive MapPad(const PadState& pad, const PadActionButtons& buttons, MobileControlMode mode) {
  const Vec2 stick = Stick(pad.Axis(PadAxis::LeftX), pad.Axis(PadAxis::LeftY));
  // Opposite directions held together cancel to 0.
  const float dpadX = (pad.Down(PadButton::DpadRight) ? 1.0f : 0.0f) - (pad.Down(PadButton::DpadLeft) ? 1.0f : 0.0f);
  const float dpadY = (pad.Down(PadButton::DpadUp) ? 1.0f : 0.0f) - (pad.Down(PadButton::DpadDown) ? 1.0f : 0.0f);
  // Pads report a stick pushed up as negative y; the walking axes have up +y.
  Vec2 move{Clamp1(stick.x + dpadX), Clamp1(-stick.y + dpadY)};
  // Only shortens: d-pad up and right together give about 0.71 each way, so diagonals are no
  // faster, while a half-pushed stick stays at half. Steering takes the shortened x as well.
  if (const float len = move.Length(); len > 1.0f) move = move * (1.0f / len);

  PadDrive out;
  out.move = move;
  out.steer = move.x;
  float throttle = Trigger(pad.Axis(PadAxis::RightTrigger)) - Trigger(pad.Axis(PadAxis::LeftTrigger)) + dpadY;
  // Uses the stick and not move.y, which already holds the d-pad and would count it twice.
  if (mode == MobileControlMode::Joystick) throttle += -stick.y;
  out.throttle = Clamp1(throttle);
  // An action without a button reads as not pressed; the test must come before the dereference.
  out.jump = buttons.jump && pad.Down(*buttons.jump);
  out.sprint = buttons.sprint && pad.Down(*buttons.sprint);
  out.brake = buttons.brake && pad.Down(*buttons.brake);
  return out;
}

PadButton ConfirmButton(PadLayout layout) { return layout == PadLayout::Nintendo ? PadButton::East : PadButton::South; }
PadButton BackButton(PadLayout layout) { return layout == PadLayout::Nintendo ? PadButton::South : PadButton::East; }

std::string_view ToString(PadButton b) { return kButtonNames[std::size_t(b)]; }
std::string_view ToString(PadAxis a) { return kAxisNames[std::size_t(a)]; }

std::string_view ToString(PadLayout l) {
  switch (l) {
    case PadLayout::Xbox: return "xbox";
    case PadLayout::PlayStation: return "playstation";
    case PadLayout::Nintendo: return "nintendo";
    case PadLayout::Generic: return "generic";
  }
  // Reached only by a value outside the enum.
  return "generic";
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
  for (int i = 0; i < kPadButtonCount; ++i)
    if (kButtonNames[std::size_t(i)] == name) return PadButton(i);
  return std::nullopt;
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
  for (int i = 0; i < kPadAxisCount; ++i)
    if (kAxisNames[std::size_t(i)] == name) return PadAxis(i);
  return std::nullopt;
}

std::optional<PadLayout> PadLayoutFromName(std::string_view name) {
  // Layouts have no name table or count, so a new one must be added to this list as well as to
  // ToString, or its name won't be found.
  for (PadLayout l : {PadLayout::Xbox, PadLayout::PlayStation, PadLayout::Nintendo, PadLayout::Generic})
    if (ToString(l) == name) return l;
  return std::nullopt;
}

std::string_view Label(PadButton b, PadLayout layout) {
  using L = std::array<std::string_view, kPadButtonCount>;
  static constexpr L kXbox{"A", "B", "X", "Y", "View", "Xbox", "Menu", "LS", "RS", "LB", "RB", "Up", "Down", "Left",
                           "Right"};
  static constexpr L kPlayStation{"Cross", "Circle", "Square", "Triangle", "Create", "PS",   "Options", "L3",
                                  "R3",    "L1",     "R1",     "Up",       "Down",   "Left", "Right"};
  static constexpr L kNintendo{"B", "A", "Y", "X", "-", "Home", "+", "LS", "RS", "L", "R", "Up", "Down", "Left",
                               "Right"};
  // Generic pads take the Xbox labels. South reads "A" there, "Cross" on PlayStation and "B" on
  // Nintendo, whose confirm button East reads "A".
  const L& labels = layout == PadLayout::PlayStation ? kPlayStation : layout == PadLayout::Nintendo ? kNintendo : kXbox;
  return labels[std::size_t(b)];
}

}  // namespace engine
