// Placeholder until the audio service lands; keeps callers linking.
#include "game/audio/sound_manager.h"

#include "game/core/services.h"

namespace game {

engine::WeakRef<SoundManager>& SoundManager::Registered() {
  static engine::WeakRef<SoundManager> registered;
  return registered;
}
SoundManager* SoundManager::Instance() {
  if (!Registered()) {
    SoundManager* found = Rt().FindObjectOfType<SoundManager>();
    if (!found) return nullptr;
    Registered() = found;
    Rt().DontDestroyOnLoad(found->Owner());
  }
  return Registered().Get();
}
void SoundManager::Awake() {
  if (!Registered()) {
    Registered() = this;
    Rt().DontDestroyOnLoad(Owner());
  } else if (Registered().Get() != this) {
    Rt().Destroy(Owner());
  }
}
void SoundManager::Start() { SetDefaults(); }
void SoundManager::SetDefaults() {}
void SoundManager::SetPreviuosValues() {}
void SoundManager::StartMainMenuLoop() {}
void SoundManager::StopMainMenuLoop() {}
void SoundManager::StartGamePlayLoop() {}
void SoundManager::StopGamePlayLoop() {}
void SoundManager::StartWavesLoop() {}
void SoundManager::StopWavesLoop() {}
void SoundManager::ChangeMusicVolume(float) {}
void SoundManager::ChangeSoundVolume(float) {}
void SoundManager::SetBackgroundMusicVolume(float) {}
void SoundManager::SetSoundVolume(float) {}
void SoundManager::SetBackgroundMusicPitch(float) {}
void SoundManager::PlayButtonClickSound() {}
void SoundManager::PlaySuccess() {}
void SoundManager::StopSuccess() {}
void SoundManager::PlayFailure() {}

}  // namespace game
