#pragma once
// The start-up scene's progress bar: fills its image from empty to full over
// `Duration` seconds of game time from its first frame, the wait the start-up
// behaviour holds the menu back for, so it is full as the menu loads.
#include "engine/core/behaviour.h"

namespace engine {
class Image;
}

namespace game {

class LoadingBar : public engine::Behaviour {
 public:
  double Duration = 3.0;
  engine::Image* Bar = nullptr;

  void Start() override;
  void Update() override;

 private:
  double started_ = 0;
};

}  // namespace game
