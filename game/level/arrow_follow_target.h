#pragma once
// The guidance arrow: hovers above the rescuer or the boat, faces the current
// target, and walks the level's targets front to back, switching each on, and
// the end zone after the last.
#include <array>

#include "engine/core/behaviour.h"
#include "game/core/data_provider.h"
#include "game/core/object_ref.h"
#include "game/core/instance.h"

namespace game {

class ArrowFollowTarget : public engine::Behaviour {
 public:
  static inline SceneInstance<ArrowFollowTarget> Instance;
  // Where the arrow hovers over its follow point, in world axes.
  static constexpr engine::Vec3 kBoatOffset{-0.5f, 2.0f, 0};
  static constexpr engine::Vec3 kThirdPersonOffset{0, 2.2f, 0};

  ObjRef Target;
  ObjRef PositionToFollow;
  ObjRef ThirdPersonPosition;
  ObjRef Boat1Position;
  ObjRef Boat2Position;
  ObjRef Boat3Position;
  // The three numbered follow points above, by boat index (the selected boat's Id − 1).
  static constexpr std::array<ObjRef ArrowFollowTarget::*, kBoatCount> kBoatPositions{
      &ArrowFollowTarget::Boat1Position, &ArrowFollowTarget::Boat2Position, &ArrowFollowTarget::Boat3Position};
  int TargetIndex = 0;
  int TotalTargets = 0;
  bool IsBoatActive = false;

  void UpdateArrowTarget();
  void SetArrowPositionOnBoat();
  void SetArrowPositionOnThirdPerson();

  void Awake() override;
  void Start() override;
  void Update() override;
};

// Turns its object to face the selected boat once enabled (by a "Look" zone).
// Starts disabled.
class LookAt : public engine::Behaviour {
 public:
  LookAt();
  ObjRef Target;
  bool IsBoatIn = false;

  void Start() override;
  void Update() override;
};

// Makes an interface element pulse gently and endlessly on real time.
class BubbleFastMine : public engine::Behaviour {
 public:
  static constexpr float kShrink = 0.98f;
  // 1 / 0.98 as a 32-bit float, so a pulse comes back to its size.
  static constexpr float kGrow = 1.0204082f;
  static constexpr float kStepSeconds = 0.2f;

  int id1 = 0;
  int id2 = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void bubbleEffect1();
  void bubbleEffect2();
};

}  // namespace game
