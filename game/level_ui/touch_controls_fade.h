#pragma once
// On a desktop the phone's on-screen controls show only while the pointer is
// what the player plays with: a press of the mouse or a finger on one of
// them brings the group back (the press itself goes to the control, as it
// always did), and the keys or a pad moving the player fade it away again.
// A level starts with them away. The group fades over kFadeSeconds of real
// time through an engine::UiOpacity on its object; faded out it still takes
// presses where its controls stand, so nothing is ever out of reach. On a
// phone the behaviour is not placed.
#include "engine/core/behaviour.h"

namespace engine {
class UiOpacity;
}

namespace game {

class TouchControlsFade : public engine::Behaviour {
 public:
  static constexpr double kFadeSeconds = 0.25;

  bool Shown() const { return shown_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::UiOpacity* opacity_ = nullptr;
  bool shown_ = false;
};

}  // namespace game
