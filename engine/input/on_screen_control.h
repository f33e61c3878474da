#pragma once
// A control drawn on the touch screen (a hold button, a joystick, a steering
// wheel) that turns pointers into the Input service's axes. It sits on an
// interface element with a UiRect and takes pointers through the interface's
// own hit test, so whatever covers it (a panel, an ad) keeps presses from it.
//
// At the start of every frame, before the fixed steps, in every front end:
//   each pointer that went down since the last frame goes to the control its
//   hit reaches (the element hit or its nearest parent with a control), which
//   keeps it until it comes up or the control goes away: one pointer per
//   control, one control per pointer, so several fingers (or the mouse and a
//   finger) hold several controls at once;
//   then every active control says what it asks of the axes (Contribute), and
//   the sum of those is the Input service's control values.
// A control also shows what the device asks of its axes while no pointer holds
// it, so that a key held on the keyboard lights the control it stands for.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {

class OnScreenControl : public Behaviour {
 public:
  bool IsHeld() const { return pointer_ >= 0; }
  // The canvas point of the pointer holding it, while held.
  Vec2 PointerAt() const { return at_; }

  // What this control asks of the axes this frame; `input` holds the device's
  // values for showing them.
  virtual void Contribute(const Input& input, ControlAxes& axes) = 0;

  // A control that overrides these calls them too.
  void OnEnable() override;
  void OnDisable() override;
  ~OnScreenControl() override;

  // The dispatch above; the engine runs it once a frame.
  static void UpdateAll(Input& input);

 protected:
  virtual void OnPointerDown(Vec2 /*canvasPoint*/) {}
  virtual void OnPointerDrag(Vec2 /*canvasPoint*/) {}
  virtual void OnPointerUp() {}
  // Seconds of real time since the last frame, for springs.
  static float RealDelta();

 private:
  friend struct OnScreenControls;
  void Take(int pointer, Vec2 at);
  void Drop();

  int pointer_ = -1;
  Vec2 at_{};
};

// The control a pointer going down at `canvasPoint` would take, or nullptr; the
// headless driver asks the same when a scenario holds a control.
OnScreenControl* OnScreenControlAt(Vec2 canvasPoint);

// Adds `value` to an optional axis, clamped to −1..1.
void AddAxis(std::optional<float>& axis, float value);

}  // namespace engine
