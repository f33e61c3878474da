#pragma once
// Marks the solid colliders of its object as land: boats run aground on it, the
// rescuer walks over it (and swims wherever there is none).
#include "engine/core/behaviour.h"

namespace engine {

class LandArea : public Behaviour {
 public:
  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }
  void OnDestroy() override { Changed(); }

 private:
  void Changed();
};

}  // namespace engine
