#pragma once
// Drives a boat. Sits beside a RigidBody (a dynamic Boat body) and runs a
// BoatModel on it, fed each fixed step from the Input service's step axes: throttle, steer
// and brake (the on-screen controls' say included) while the
// object is active. The tuning sets how the boat feels (the game gives each of
// its boats its own). Each frame the engine's pitch and the water's
// volume (BoatAudio) follow the speed.
#include <memory>

#include "engine/controllers/boat_model.h"
#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"

namespace engine {

class AudioSource;

// How the boat's sounds follow its speed, from rest to the top speed; the
// game gives its own.
struct BoatSoundCurve {
  float idlePitch = 0;
  float topPitch = 0;
  float idleWaterVolume = 0;
  float topWaterVolume = 0;
};

class VehicleController : public Behaviour {
 public:
  VehicleController(const BoatTuning& tuning, const BoatSoundCurve& sound);

  const BoatTuning& Tuning() const { return tuning_; }
  void SetTuning(const BoatTuning& tuning);
  const BoatSoundCurve& SoundCurve() const { return sound_; }
  void SetSoundCurve(const BoatSoundCurve& sound) { sound_ = sound; }

  // Speed along the bow as of the last fixed step; negative going astern.
  float ForwardSpeed() const;
  // What the model was last given.
  BoatInput CurrentInput() const;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  BoatModel* Model();

  BoatTuning tuning_;
  BoatSoundCurve sound_;
  std::unique_ptr<BoatModel> model_;
  WeakRef<AudioSource> engineSound_;
  WeakRef<AudioSource> waterSound_;
};

}  // namespace engine
