#pragma once
// An on-screen button that acts for as long as a pointer holds it (see
// on_screen_control.h): the boat's pedals, arrows and brake, the rescuer's Jump
// and Sprint. It shows itself lit, in its element's Image, while held or while
// the device (a key) asks for the same action.
#include "engine/input/on_screen_control.h"
#include "engine/core/color.h"

namespace engine {

class AssistedAxes;

enum class HoldAction { Ahead, Astern, Left, Right, Brake, Jump, Sprint };

class HoldButton : public OnScreenControl {
 public:
  HoldButton(HoldAction action, Color rest, Color lit) : action_(action), rest_(rest), lit_(lit) {}

  HoldAction Action() const { return action_; }
  bool IsLit() const { return lit_on_; }

  void Contribute(const Input& input, ControlAxes& axes) override;

 private:
  bool DeviceAsks(const DriveAxes& device) const;
  // Held on by an assist's latch (step_assists.h) since its press.
  bool Latched(const AssistedAxes& assisted) const;

  HoldAction action_;
  Color rest_, lit_;
  bool lit_on_ = false;
};

}  // namespace engine
