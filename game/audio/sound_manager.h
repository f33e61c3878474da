#pragma once
// The long-lived audio service: the music and ambience loops, the celebration
// sound, one-shot effects on one source, and the two mixer groups whose exposed
// parameters ("musicVolume", "gameSound") carry the two stored volumes. Later
// copies destroy themselves at creation, so the first one's music plays on.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

// A mixer group named by the sound manager; audio sources route into it by name.
struct MixerGroup {
  std::string name;
  std::string exposedParameter;
};

class SoundManager : public engine::Behaviour {
 public:
  engine::AudioSource* MainBackgroundLoop = nullptr;
  engine::AudioSource* GamePlayLoop = nullptr;
  engine::AudioSource* WavesSound = nullptr;
  engine::AudioSource* FireSound = nullptr;
  engine::AudioSource* SoundEffects = nullptr;
  std::shared_ptr<const engine::AudioClip> ButtonClick;
  std::shared_ptr<const engine::AudioClip> FailureClip;
  MixerGroup GameSound{"GameSound", "gameSound"};
  MixerGroup MusicVolume{"Music", "musicVolume"};

  static SoundManager* Instance();

  void SetDefaults();
  void SetPreviuosValues();
  void StartMainMenuLoop();
  void StopMainMenuLoop();
  void StartGamePlayLoop();
  void StopGamePlayLoop();
  void StartWavesLoop();
  void StopWavesLoop();
  void ChangeMusicVolume(float value);
  void ChangeSoundVolume(float value);
  void SetBackgroundMusicVolume(float value);
  void SetSoundVolume(float value);
  void SetBackgroundMusicPitch(float value);
  void PlayButtonClickSound();
  void PlaySuccess();
  void StopSuccess();
  void PlayFailure();

  void Awake() override;
  void Start() override;

 private:
  static engine::WeakRef<SoundManager>& Registered();
};

}  // namespace game
