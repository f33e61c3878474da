#pragma once
// The payoff where a person is saved: a splash and a burst of coloured sparks
// thrown at the spot, a ring that swells out from it (from kRingFrom to
// kRingTo times a person's size over kRingSeconds, fading) and the moment's
// sound heard from there. One object of the play scene carries it with its
// two emitters and its ring (the builder dresses them);
// the rescuer and the boat call Cheer when a rescue happens. It only shows and
// sounds: the rescue itself stays theirs.
#include <optional>
#include <string_view>

#include "engine/i18n/message.h"

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/core/instance.h"

namespace game {

class RescueCheer : public engine::Behaviour {
 public:
  static inline SceneInstance<RescueCheer> Instance;

  static constexpr int kSplash = 40;
  static constexpr int kSparks = 60;
  static constexpr float kPersonSize = 0.8f;  // metres, as the figures are drawn
  static constexpr float kRingFrom = 1.5f, kRingTo = 9.0f;
  static constexpr double kRingSeconds = 0.9;

  // Bursts both emitters at `where` and plays the effect `sound` there. Does
  // nothing but the sound when there is no cheer in the scene.
  static void Cheer(engine::Vec3 where, std::string_view sound);

  void Awake() override { Instance = this; }
  void Update() override;

 private:
  double ringAge_ = -1;
};

// The effect `sound` at `where` through the sound manager, when there is one.
// `caption` says more than the sound's own caption, when given.
void PlayEffectAt(std::string_view sound, engine::Vec3 where, std::optional<engine::Message> caption = std::nullopt);
void PlayEffect(std::string_view sound);

}  // namespace game
