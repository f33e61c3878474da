#pragma once
// The guidance arrow: hovers above the rescuer or the boat, faces the current
// target, and walks the level's targets front to back, switching each on, and
// the end zone after the last.
#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"

namespace game {

class ArrowFollowTarget : public engine::Behaviour {
 public:
  static ArrowFollowTarget* Instance;

  ObjRef Target;
  ObjRef PositionToFollow;
  ObjRef ThirdPersonPosition;
  ObjRef Boat1Position;
  ObjRef Boat2Position;
  ObjRef Boat3Position;
  int TargetIndex = 0;
  int TotalTargets = 0;
  bool IsBoatActive = false;

  void UpdateArrowTarget();
  void SetArrowPositionOnBoat();
  void SetArrowPositionOnThirdPerson();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

// Turns its object to face the selected boat once enabled (by a "Look" zone).
class LookAt : public engine::Behaviour {
 public:
  ObjRef Target;
  bool IsBoatIn = false;

  void Start() override;
  void Update() override;
};

// Makes an interface element pulse gently and endlessly on real time.
class BubbleFastMine : public engine::Behaviour {
 public:
  int id1 = 0;
  int id2 = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void bubbleEffect1();
  void bubbleEffect2();
};

}  // namespace game
