#pragma once
// The anchors of one level, inside that level's content: start points, the
// opening camera, the arrow's targets in the order the player meets them, the
// boat's passengers, the beach figures and the end zone.
#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"
#include "game/core/instance.h"

namespace game {

class LevelsData : public engine::Behaviour {
 public:
  static inline SceneInstance<LevelsData> Instance;

  ObjRef StartCamera;
  ObjRefs ArrowTargets;
  ObjRefs Passengers;
  ObjRefs DummyCharactersOnBeach;
  ObjRef ThirdPersonStartPoint;
  ObjRef BoatStartPoint;
  ObjRef EndPoint;

  void Awake() override;
};

}  // namespace game
