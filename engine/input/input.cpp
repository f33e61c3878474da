/*
 * Merges keyboard, pad, pointer and on-screen input into one state per frame, and samples it into
 * axes for each fixed step. BeginFrame has to run before the frame's setters, because it clears
 * the one-frame flags and keeps the old pad state that presses are measured against. The getters
 * combine the sources when called, so a value set later in the frame shows at once. Signals and
 * SetSignals carry the frame's flags out and back in for a replay.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/runtime.h"

namespace engine {

void Input::BeginFrame() {
  keys_.fill(false);
  typed_.reset();
  // A button still down next frame is then equal in both states and no longer counts as pressed.
  padBefore_ = pad_;
  padRemoved_ = false;
  focusLost_ = false;
  // The mouse is never erased, because the mouse getters read the first element.
  std::erase_if(pointers_, [](const Pointer& p) { return p.id != kMouse && !p.held; });
  for (Pointer& p : pointers_) p.pressed = p.released = false;
}

void Input::SetPointer(int id, Vec2 position, bool held) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) {
    // A new pointer starts as not held, so a first call with held true counts as a press.
    pointers_.push_back(Pointer{id, position, false, false, false});
    it = pointers_.end() - 1;
  }
  // Both edges compare with the old held value, which is why it is overwritten last.
  it->pressed = held && !it->held;
  if (it->pressed) keysLast_ = false;
  it->released = !held && it->held;
  it->position = position;
  it->held = held;
}

void Input::BeforeFixedStep() {
  step_ = {Throttle(), Steer(), Brake(), Move(), Sprint(), Jump()};
  assisted_.Apply(step_);
  if (filter_) filter_(step_);
}

void Input::SetTilt(float tilt) { tilt_ = std::clamp(tilt, -1.0f, 1.0f); }

bool Input::KeyDown(Key key) const {
  if (keys_[std::size_t(key)]) return true;
  if (pads_ == 0) return false;
  // A stick pushed past the mark this frame presses that way once.
  auto pushed = [&](PadAxis a, float sign) {
    // The sign folds both directions into one test: LeftY moving from 0 to −1 becomes 0 to 1 for
    // Up.
    return pad_.Axis(a) * sign >= kStickNavigate && padBefore_.Axis(a) * sign < kStickNavigate;
  };
  switch (key) {
    case Key::Back: return PadPressed(PadButton::Back) || PadPressed(BackButton(layout_));
    case Key::Confirm: return PadPressed(ConfirmButton(layout_));
    case Key::Pause: {
      const auto pause = PadButtonFor(Control::Pause);
      return pause && PadPressed(*pause);
    }
    case Key::Up: return PadPressed(PadButton::DpadUp) || pushed(PadAxis::LeftY, -1);
    case Key::Down: return PadPressed(PadButton::DpadDown) || pushed(PadAxis::LeftY, 1);
    case Key::Left: return PadPressed(PadButton::DpadLeft) || pushed(PadAxis::LeftX, -1);
    case Key::Right: return PadPressed(PadButton::DpadRight) || pushed(PadAxis::LeftX, 1);
  }
  return false;
}

void Input::SetPadsConnected(int count, PadLayout layout) {
  count = std::max(count, 0);
  // Compared before pads_ is overwritten. Going from two pads to one also raises the flag, but the
  // pad state is cleared only at zero.
  if (count < pads_) padRemoved_ = true;
  pads_ = count;
  layout_ = layout;
  // What a pad held when it went away must not stay held.
  if (count == 0) pad_ = padBefore_ = PadState{};
}

void Input::SetPad(const PadState& pad) {
  // Pad state is dropped while the count is zero, so SetPadsConnected has to come first.
  if (pads_ == 0) return;
  if (pad.buttons != pad_.buttons) SetLastDevice(InputDevice::Pad);
  for (int i = 0; i < kPadAxisCount; ++i)
    if (std::abs(pad.axes[std::size_t(i)]) >= kStickNavigate && std::abs(pad_.axes[std::size_t(i)]) < kStickNavigate)
      SetLastDevice(InputDevice::Pad);
  pad_ = pad;
}

PadDrive Input::PadAxes() const {
  if (pads_ == 0) return {};
  // The mode lives on the runtime, so without one, or before a mode is chosen, arrow buttons
  // apply.
  const auto mode = Runtime::HasCurrent() ? GetMobileControlMode() : std::nullopt;
  const PadActionButtons buttons{PadButtonFor(Control::Jump), PadButtonFor(Control::Sprint),
                                 PadButtonFor(Control::Brake)};
  return MapPad(pad_, buttons, mode.value_or(MobileControlMode::ArrowButtons));
}

int Input::KeyFor(Control c) const {
  const auto a = table_.Driving(c);
  return a ? keys_bound_.Of(*a) : 0;
}

std::optional<PadButton> Input::PadButtonFor(Control c) const {
  const auto a = table_.Driving(c);
  return a ? bindings_.Of(*a) : std::nullopt;
}

float Input::Throttle() const {
  // An on-screen value replaces the sum, even when it is 0. Otherwise a key's 1 plus a stick's 0.5
  // gives 1.5, clamped to 1.
  return controls_.throttle.value_or(std::clamp(device_.throttle + PadAxes().throttle, -1.0f, 1.0f));
}

float Input::Steer() const {
  return controls_.steer.value_or(std::clamp(device_.steer + PadAxes().steer, -1.0f, 1.0f));
}

Vec2 Input::Move() const {
  if (controls_.move) return *controls_.move;
  Vec2 m = device_.move + PadAxes().move;
  // Only shortens: (1, 1) becomes about (0.71, 0.71), while a half-pushed stick keeps its length.
  if (const float len = m.Length(); len > 1.0f) m = m * (1.0f / len);
  return m;
}

InputSignals Input::Signals() const {
  InputSignals s;
  // KeyDown folds pad presses in, so they are recorded as keys. Up has index 3 and sets bit value
  // 8.
  for (int k = 0; k < kKeyCount; ++k)
    if (KeyDown(Key(k))) s.keys = std::uint8_t(s.keys | (1u << k));
  s.focusLost = focusLost_;
  s.padRemoved = padRemoved_;
  s.keysUsedLast = keysLast_;
  return s;
}

void Input::SetSignals(const InputSignals& s) {
  for (int k = 0; k < kKeyCount; ++k) keys_[std::size_t(k)] = (s.keys >> k) & 1u;
  focusLost_ = s.focusLost;
  padRemoved_ = s.padRemoved;
  keysLast_ = s.keysUsedLast;
}

void Input::SetFocus(bool focus) {
  // Only the change from focused to unfocused counts, and regaining focus in the same frame leaves
  // the flag set.
  if (focus_ && !focus) focusLost_ = true;
  focus_ = focus;
}

void Input::Rumble(float strength, double seconds) {
  strength = std::clamp(strength, 0.0f, 1.0f);
  // The event goes out before the checks below, so it is reported even with rumble off or no pad.
  if (Runtime::HasCurrent())
    Runtime::Current().GetEvents().Emit("rumble", {{"strength", strength}, {"seconds", seconds}, {"enabled", rumbleOn_}});
  if (!rumbleOn_ || pads_ == 0) return;
  // The strongest request waiting wins along with its own duration: 0.3 then 0.8 leaves 0.8, and
  // an equal one changes nothing.
  if (!rumble_ || rumble_->strength < strength) rumble_ = RumbleRequest{strength, seconds};
}

std::optional<Input::RumbleRequest> Input::TakeRumble() { return std::exchange(rumble_, std::nullopt); }

Input& GetInput() { return *Runtime::Current().FindService<Input>(); }

void Input::KeyWentDown(int code, bool repeat, bool alt) {
  SetLastDevice(InputDevice::Keyboard);
  // Back ignores repeats, so holding Escape goes back once, unlike the arrows and Enter below.
  if (!repeat && (code == keys::Escape || code == keys::AndroidBack)) PressBack();
  // Menus step on with a held arrow, as text fields do.
  switch (code) {
    case keys::Up: Press(Key::Up); break;
    case keys::Down: Press(Key::Down); break;
    case keys::Left: Press(Key::Left); break;
    case keys::Right: Press(Key::Right); break;
    case keys::Enter:
    case keys::KeypadEnter:
      if (!alt) Press(Key::Confirm);
      break;
    default: break;
  }
  if (repeat) return;
  Type(code);
  if (code == KeyFor(Control::Pause)) Press(Key::Pause);
}

PlayKeys Input::HeldPlayKeys(const std::function<bool(int)>& held) const {
  auto down = [&](Control c) {
    const int code = KeyFor(c);
    return code > 0 && held(code);
  };
  const int sprint = KeyFor(Control::Sprint);
  // Either Shift maps to the other one. Any other key is its own twin, and an unbound 0 is stopped
  // by the twin > 0 test.
  const int twin = sprint == keys::LeftShift ? keys::RightShift : sprint == keys::RightShift ? keys::LeftShift : sprint;
  PlayKeys k;
  k.up = down(Control::Ahead) || held(keys::Up);
  k.down = down(Control::Astern) || held(keys::Down);
  k.left = down(Control::Left) || held(keys::Left);
  k.right = down(Control::Right) || held(keys::Right);
  k.shift = down(Control::Sprint) || (twin > 0 && held(twin));
  k.space = down(Control::Jump);
  k.brake = down(Control::Brake);
  return k;
}

void Input::SetKeys(const PlayKeys& keys, bool keysTilt) {
  const float forward = (keys.up ? 1.0f : 0.0f) - (keys.down ? 1.0f : 0.0f);
  const float sideways = (keys.right ? 1.0f : 0.0f) - (keys.left ? 1.0f : 0.0f);
  // Tilting zeroes only the steer; the walk below still uses sideways. Opposite keys cancel to 0.
  SetDrive(forward, keysTilt ? 0.0f : sideways, keys.brake);
  Vec2 move{sideways, forward};
  if (float len = move.Length(); len > 1.0f) move = move * (1.0f / len);
  SetWalk(move, keys.shift, keys.space);
}

}  // namespace engine
