#pragma once
// The anchors of one level, inside that level's content: start points, the
// opening camera, the arrow's targets in the order the player meets them, the
// boat's passengers, the beach figures and the end zone.
#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"

namespace game {

class LevelsData : public engine::Behaviour {
 public:
  static LevelsData* Instance;

  ObjRef StartCamera;
  ObjRefs ArrowTargets;
  ObjRefs Passengers;
  ObjRefs DummyCharactersOnBeach;
  ObjRef ThirdPersonStartPoint;
  ObjRef BoatStartPoint;
  ObjRef EndPoint;

  void Awake() override;
  void OnDestroy() override;
  ~LevelsData() override;
};

}  // namespace game
