/*
 * Feeds the input to a WalkerModel each fixed step and carries the results over to the object: the
 * hop into the transform's y, swimming into sounds and spray, and the motion into the picture.
 * Model() has to come first in a step, since it ties the model to the body the object has now.
 * liftApplied_ and effectsOn_ remember what was last passed on, so the transform and the effects
 * are touched only on a change.
 */
#include "engine/controllers/character_controller.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/media/particle_emitter.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/world_picture.h"

namespace engine {

GameObject& SwimmingEffects::Create(GameObject& rescuer, std::string name, const std::vector<Sound>& sounds) {
  GameObject& container = rescuer.GetScene().CreateObject(std::move(name), &rescuer);
  container.AddComponent<SwimmingEffects>();
  for (const Sound& sound : sounds) {
    GameObject& obj = container.GetScene().CreateObject(sound.name, &container);
    auto& source = obj.AddComponent<AudioSource>();
    source.SetClip(sound.clip);
    source.SetLoop(true);
    source.SetPlayOnAwake(false);
  }
  return container;
}

CharacterController::CharacterController(const WalkerTuning& tuning) : tuning_(tuning) {}

void CharacterController::SetTuning(const WalkerTuning& tuning) {
  tuning_ = tuning;
  if (model_) model_->SetTuning(tuning_);
}

WalkerModel* CharacterController::Model() {
  RigidBody* rb = Owner().GetComponent<RigidBody>();
  if (!rb || rb->Body().IsNull()) {
    model_.reset();
    return nullptr;
  }
  // A WalkerModel keeps the body id it was made with, so a new body needs a new model. A hop under
  // way is dropped with the old one, and the lift correction in FixedUpdate then sets the object
  // down.
  if (!model_ || model_->Body() != rb->Body())
    model_ = std::make_unique<WalkerModel>(rb->World(), rb->Body(), tuning_);
  return model_.get();
}

void CharacterController::OnEnable() { effectsOn_ = -1; }

void CharacterController::OnDisable() {
  // A rescuer switched off mid-hop comes back standing.
  if (liftApplied_ != 0) {
    Transform& t = GetTransform();
    Vec3 p = t.Position();
    t.SetPosition({p.x, p.y - liftApplied_, p.z});
    liftApplied_ = 0;
  }
  SetSwimmingEffects(false);
}

void CharacterController::FixedUpdate() {
  WalkerModel* model = Model();
  if (!model) return;
  // Without an Input service the walker gets a neutral input and comes to rest rather than keeping
  // its last direction.
  WalkerInput in;
  if (Input* input = Runtime::Current().FindService<Input>())
    in = {.move = input->Step().move, .sprint = input->Step().sprint, .jump = input->Step().jump};
  model->SetInput(in);
  model->FixedUpdate(float(Clock::kFixedStep));

  // Only the change of lift is applied, so a hand-placed height is kept.
  const float lift = model->Height();
  // For an object placed at y 2, a lift going from 0.3 to 0.5 moves it from 2.3 to 2.5, and
  // landing takes the whole lift off again.
  if (lift != liftApplied_) {
    Transform& t = GetTransform();
    Vec3 p = t.Position();
    t.SetPosition({p.x, p.y + lift - liftApplied_, p.z});
    liftApplied_ = lift;
  }
  const bool swimming = model->IsSwimming();
  if (effectsOn_ != int(swimming)) SetSwimmingEffects(swimming);
  // Swimming is tested before speed, so a rescuer floating still shows "swim", not "idle".
  if (auto* picture = Owner().GetComponent<WorldPicture>())
    picture->Play(swimming ? "swim" : model->Speed() > kIdleSpeed ? "walk" : "idle");
}

void CharacterController::SetSwimmingEffects(bool on) {
  // Stored before the lookup, so a rescuer without a marked container is not searched again every
  // step.
  effectsOn_ = int(on);
  auto* effects = Owner().GetComponentInChildren<SwimmingEffects>(true);
  if (!effects) return;
  GameObject* container = &effects->Owner();
  if (auto* spray = container->GetComponent<ParticleEmitter>()) spray->SetEmitting(on);
  for (GameObject* child : container->Children()) {
    auto* source = child->GetComponent<AudioSource>();
    if (!source) continue;
    if (on && !source->IsPlaying()) source->Play();
    if (!on) source->Stop();
  }
}

}  // namespace engine
