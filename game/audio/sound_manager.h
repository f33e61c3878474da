#pragma once
// The long-lived audio service: the music and ambience loops, the celebration
// sound, one-shot effects on one source, and the two mixer groups whose exposed
// parameters ("musicVolume", "gameSound") carry the two stored volumes. Later
// copies destroy themselves at creation, so the first one's music plays on.
//
// The loops and the celebration are switched by activating their objects: each
// source plays by itself while its object is active. A volume is one number from
// slider to store to mixer, in decibels: 0 is full level (what a fresh install
// gets), -80 and below is silence. Change* previews on the mixer and stores
// nothing; Set*Volume stores without flushing and leaves the mixer alone.
//
// Every one-shot played is reported as a "sound" event {clip, group}.
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/inspectable.h"
#include "engine/core/weak_ref.h"

namespace engine {
class AudioSource;
class AudioClip;
class AudioMixer;
}  // namespace engine

namespace game {

// A mixer group named by the sound manager; audio sources route into it by name.
struct MixerGroup {
  std::string name;
  std::string exposedParameter;
};

class SoundManager : public engine::Behaviour, public engine::Inspectable {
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

  // The game's mixer: the groups above under the master, each level exposed
  // under its parameter name.
  [[nodiscard]] static std::unique_ptr<engine::AudioMixer> MakeMixer();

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
  // The menu's music goes quiet while the window is away and comes back as it
  // was; nothing is stored. Reported in the state as "music_muted".
  void SetMusicMuted(bool muted);
  bool MusicMuted() const { return musicMuted_; }

  void Awake() override;
  void Start() override;
  // The two mixer levels and the loops that play, for state dumps.
  void Describe(engine::Json& state) const override;

 private:
  static engine::WeakRef<SoundManager>& Registered();
  void PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip);
  bool musicMuted_ = false;
  float mutedVolume_ = 1.0f;
};

}  // namespace game
