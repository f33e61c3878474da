/*
 * Shows and sounds the moment of a rescue. Cheer does the one-time part: it plays the sound, moves
 * the object to the spot and fires the emitters. It then sets ringAge_ to 0, which makes Update
 * animate the ring until its time is up.
 */
#include "game/level/rescue_cheer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/media/particle_emitter.h"
#include "engine/ui/world_picture.h"
#include "game/audio/sound_manager.h"

namespace game {

void RescueCheer::Cheer(engine::Vec3 where, std::string_view sound) {
  PlayEffectAt(sound, where);
  RescueCheer* cheer = Instance;
  if (!cheer || cheer->IsDestroyed()) return;
  cheer->Owner().GetTransform().SetPosition(where);
  // A new cheer during a running one restarts the ring at the new spot.
  cheer->ringAge_ = 0;
  for (engine::GameObject* child : cheer->Owner().Children())
    if (child->GetComponent<engine::WorldPicture>()) child->SetActive(true);
  // The first emitter is the splash; the sparks come in three bursts, one
  // per colour of theirs.
  bool first = true;
  // The order of the behaviours decides which emitter is the splash, so it must come before the
  // sparks.
  for (auto& b : cheer->Owner().Behaviours())
    if (auto* emitter = dynamic_cast<engine::ParticleEmitter*>(b.get())) {
      if (first) emitter->Burst(kSplash);
      else
        for (int i = 0; i < 3; ++i) emitter->Burst(kSparks / 3);
      first = false;
    }
}

void RescueCheer::Update() {
  if (ringAge_ < 0) return;
  ringAge_ += Rt().GetClock().DeltaTime();
  const float t = float(std::min(ringAge_ / kRingSeconds, 1.0));
  // Fast out, slowing: a splash's ring.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  // Halfway, t = 0.5 gives eased = 0.75 and a side of 0.8 × (1.5 + 7.5 × 0.75) = 5.7 metres, at
  // opacity 0.5.
  const float side = kPersonSize * (kRingFrom + (kRingTo - kRingFrom) * eased);
  for (engine::GameObject* child : Owner().Children())
    if (auto* ring = child->GetComponent<engine::WorldPicture>()) {
      ring->SetSize({side, side});
      ring->SetOpacity(1.0f - t);
      if (t >= 1) child->SetActive(false);
    }
  // A negative age means idle, so Update returns at once until the next Cheer.
  if (t >= 1) ringAge_ = -1;
}

void PlayEffectAt(std::string_view sound, engine::Vec3 where, std::optional<engine::Message> caption) {
  if (SoundManager* s = SoundManager::Instance) s->PlayEffectAt(sound, where, std::move(caption));
}

void PlayEffect(std::string_view sound) {
  if (SoundManager* s = SoundManager::Instance) s->PlayEffect(sound);
}

}  // namespace game
