/*
 * Joins a boat object to its BoatModel and its sounds. FixedUpdate gets the model for the body the
 * object has now, gives it the input and steps it, while Update reads the resulting speed to set
 * pitch and volume. Start looks the sources up once, so the BoatAudio children have to exist by
 * then.
 */
#include "engine/controllers/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/controllers/boat_audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

VehicleController::VehicleController(const BoatTuning& tuning, const BoatSoundCurve& sound)
    : tuning_(tuning), sound_(sound) {}

void VehicleController::SetTuning(const BoatTuning& tuning) {
  tuning_ = tuning;
  if (model_) model_->SetTuning(tuning_);
}

BoatModel* VehicleController::Model() {
  RigidBody* rb = Owner().GetComponent<RigidBody>();
  if (!rb || rb->Body().IsNull()) {
    // With no model, ForwardSpeed() gives 0 and the sounds fall back to their idle values.
    model_.reset();
    return nullptr;
  }
  // A changed body type or category gives the object a new body.
  if (!model_ || model_->Body() != rb->Body())
    model_ = std::make_unique<BoatModel>(rb->World(), rb->Body(), tuning_);
  return model_.get();
}

float VehicleController::ForwardSpeed() const { return model_ ? model_->ForwardSpeed() : 0.0f; }

BoatInput VehicleController::CurrentInput() const { return model_ ? model_->Input() : BoatInput{}; }

void VehicleController::Start() {
  BoatAudio audio = BoatAudio::Find(Owner());
  engineSound_ = audio.engine;
  waterSound_ = audio.water;
}

void VehicleController::FixedUpdate() {
  BoatModel* model = Model();
  if (!model) return;
  // Stays neutral without an Input service, so the boat coasts to rest.
  BoatInput in;
  if (Input* input = Runtime::Current().FindService<Input>())
    in = {.throttle = input->Step().throttle, .steer = input->Step().steer, .brake = input->Step().brake};
  model->SetInput(in);
  model->FixedUpdate(float(Clock::kFixedStep));
}

void VehicleController::Update() {
  // The absolute value makes going astern sound like going ahead, and the floor of 0.1 avoids
  // dividing by zero when maxSpeed is unset. At half the top speed, a pitch range of 0.8 to 1.6
  // gives 1.2.
  const float share = std::clamp(std::fabs(ForwardSpeed()) / std::max(tuning_.maxSpeed, 0.1f), 0.0f, 1.0f);
  if (AudioSource* engine = engineSound_.Get())
    engine->SetPitch(sound_.idlePitch + (sound_.topPitch - sound_.idlePitch) * share);
  if (AudioSource* water = waterSound_.Get())
    water->SetVolume(sound_.idleWaterVolume + (sound_.topWaterVolume - sound_.idleWaterVolume) * share);
}

}  // namespace engine
