#include "game/level/rescue_cheer.h"

#include "engine/core/game_object.h"
#include "engine/media/particle_emitter.h"
#include "game/audio/sound_manager.h"

namespace game {

void RescueCheer::Cheer(engine::Vec3 where, std::string_view sound) {
  PlayEffectAt(sound, where);
  RescueCheer* cheer = Instance;
  if (!cheer || cheer->IsDestroyed()) return;
  cheer->Owner().GetTransform().SetPosition(where);
  // The first emitter is the splash; the sparks come in three bursts, one
  // per colour of theirs.
  bool first = true;
  for (auto& b : cheer->Owner().Behaviours())
    if (auto* emitter = dynamic_cast<engine::ParticleEmitter*>(b.get())) {
      if (first) emitter->Burst(kSplash);
      else
        for (int i = 0; i < 3; ++i) emitter->Burst(kSparks / 3);
      first = false;
    }
}

void PlayEffectAt(std::string_view sound, engine::Vec3 where, std::optional<engine::Message> caption) {
  if (SoundManager* s = SoundManager::Instance) s->PlayEffectAt(sound, where, std::move(caption));
}

void PlayEffect(std::string_view sound) {
  if (SoundManager* s = SoundManager::Instance) s->PlayEffect(sound);
}

}  // namespace game
