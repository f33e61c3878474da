#pragma once
// Moves the rescuer. Sits beside a RigidBody (a dynamic Walker body) and runs a
// WalkerModel on it, fed each fixed step from the Input service's step axes
// while the object is active: walking or sprinting on land, swimming slower
// wherever there is no land, hopping on request. The hop lifts the object and
// sets it down again; the plane position stays the body's.
//
// The swimming effects live in a child that SwimmingEffects marks: its sources
// play and its particle emitter throws spray while the rescuer swims, and stop
// on land. A WorldPicture beside the
// controller is played as "swim", "walk" or "idle".
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/controllers/walker_model.h"
#include "engine/core/behaviour.h"

namespace engine {

class GameObject;

// Marks the container of the rescuer's swimming effects; the game names the
// container and its sounds.
class SwimmingEffects : public Behaviour {
 public:
  struct Sound {
    std::string name;
    AudioClipPtr clip;  // null makes a silent source
  };

  // Makes the container `name` under `rescuer` with one looping source per
  // sound, each on a child of the sound's name, silent until the rescuer swims.
  static GameObject& Create(GameObject& rescuer, std::string name, const std::vector<Sound>& sounds);
};

class CharacterController : public Behaviour {
 public:
  explicit CharacterController(const WalkerTuning& tuning);

  const WalkerTuning& Tuning() const { return tuning_; }
  void SetTuning(const WalkerTuning& tuning);

  // As of the last fixed step.
  bool IsSwimming() const { return model_ && model_->IsSwimming(); }
  float Speed() const { return model_ ? model_->Speed() : 0.0f; }
  float Height() const { return model_ ? model_->Height() : 0.0f; }

  void OnEnable() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  WalkerModel* Model();
  void SetSwimmingEffects(bool on);

  WalkerTuning tuning_;
  std::unique_ptr<WalkerModel> model_;
  float liftApplied_ = 0;
  // Unknown after an activation, so the effects are set again on the first step.
  int effectsOn_ = -1;
  // Below this speed (units a second) a walker on land stands idle.
  static constexpr float kIdleSpeed = 0.3f;
};

}  // namespace engine
