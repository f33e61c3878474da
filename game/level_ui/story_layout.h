#pragma once
// Where the typed story sits: while the level opens, the large box between
// the controls (Opening); when the boat types its own story later, with the
// player already driving, a low strip above the key legend and between the
// controls (Driving), so that the water ahead of the boat stays in view. The
// layout is chosen each time the box is switched on, by whether PlayUI has
// revealed its display yet.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {
class Text;
}

namespace game {

class StoryLayout : public engine::Behaviour {
 public:
  struct Layout {
    engine::Vec2 at, size, textSize;
    float fontSize = 24;
  };
  Layout Opening, Driving;
  engine::Text* Words = nullptr;

  bool IsDriving() const { return driving_; }

  void OnEnable() override;

 private:
  bool driving_ = false;
};

}  // namespace game
