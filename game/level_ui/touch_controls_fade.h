#pragma once
// On a desktop the phone's on-screen controls show only while the pointer is
// what the player plays with: a press of the mouse or a finger on one of
// them brings the group back (the press itself goes to the control, as it
// always did), and the keys or a pad moving the player fade it away again.
// A level starts with them away. The group's children fade over kFadeSeconds
// of real time through an engine::UiOpacity on each, but for those in Keep
// (the key legend, which is the keys' own guide); faded out a control still
// takes presses where it stands, so nothing is ever out of reach. On a phone
// the behaviour is not placed.
#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"

namespace game {

class TouchControlsFade : public engine::Behaviour {
 public:
  static constexpr double kFadeSeconds = 0.25;

  // Children of the group that stay as they are.
  ObjRefs Keep;

  bool Shown() const { return shown_; }
  // The opacity the faded children show with now.
  float Opacity() const { return value_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Apply();

  float value_ = 0;
  bool shown_ = false;
};

}  // namespace game
