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
// Every one-shot played is reported as a "sound" event {clip, group}, with
// `position` [x, y, z] when it happens at a place in the world.
//
// The effects of play (a swimmer reached, a hold filling, the level won ...)
// are clips in `Effects`, by name (SoundClips::FileEffects), played through the
// same effects source. One played at a place is panned by where the place lies
// across the view and turned down the further off screen it is.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

#include "engine/core/behaviour.h"
#include "engine/core/inspectable.h"
#include "engine/core/weak_ref.h"
#include "game/audio/sound_captions.h"
#include "game/core/instance.h"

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

// The gain of the danger warning for a danger `closeness` of the way in from
// the edge of its reach (0) to touching (1): louder as it closes in.
float HazardWarningGain(float closeness);

class SoundManager : public engine::Behaviour, public engine::Inspectable {
 public:
  // The settings sliders' range. A stored volume outside it (a store edited or
  // written by another version) is clamped when applied, so what plays is what
  // the slider shows: +25 dB would otherwise play while the slider sat at 0.
  static constexpr float kVolumeMin = -80.0f;
  static constexpr float kVolumeMax = 0.0f;
  static float ClampedVolume(float value);
  engine::AudioSource* MainBackgroundLoop = nullptr;
  engine::AudioSource* GamePlayLoop = nullptr;
  engine::AudioSource* WavesSound = nullptr;
  engine::AudioSource* FireSound = nullptr;
  engine::AudioSource* SoundEffects = nullptr;
  std::shared_ptr<const engine::AudioClip> ButtonClick;
  std::shared_ptr<const engine::AudioClip> FailureClip;
  MixerGroup GameSound{"GameSound", "gameSound"};
  MixerGroup MusicVolume{"Music", "musicVolume"};
  std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> Effects;

  // The game's mixer: the groups above under the master, each level exposed
  // under its parameter name.
  [[nodiscard]] static std::unique_ptr<engine::AudioMixer> MakeMixer();

  static inline ServiceInstance<SoundManager, Lookup::FindLoaded> Instance;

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

  // One of `Effects`, heard as from the view's centre; an unknown name or a
  // clip whose file failed plays nothing. `caption` says more than the
  // clip's own (sound_captions.h), when given.
  void PlayEffect(std::string_view name, std::optional<engine::Message> caption = std::nullopt);
  // The same, heard from `where` in the world.
  void PlayEffectAt(std::string_view name, engine::Vec3 where, std::optional<engine::Message> caption = std::nullopt);
  // A warning heard from `where`: panned as any, but never turned down for
  // lying off screen (that is when it matters), at `gain` (0..1).
  void PlayWarningAt(std::string_view name, engine::Vec3 where, float gain);

  // Hears the caption of every effect that has one as it starts playing,
  // whether or not the mixer lets it be heard; none stops it.
  using CaptionListener = std::function<void(const SoundCaption&)>;
  void SetCaptionListener(CaptionListener listener) { captionListener_ = std::move(listener); }

  void Awake() override;
  void Start() override;
  // The two mixer levels and the loops that play, for state dumps.
  void Describe(engine::Json& state) const override;

 private:
  void PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip,
                std::optional<engine::Vec3> where = std::nullopt, std::optional<engine::Message> caption = std::nullopt,
                std::optional<float> gain = std::nullopt);
  CaptionListener captionListener_;
  bool musicMuted_ = false;
  float mutedVolume_ = 1.0f;
};

// How a sound at a place is heard from a view centred on `listener` and
// `viewWidth` metres across: pan −1 (left) .. 1 (right), volume 0..1.
struct WorldSoundPlacement {
  float pan = 0;
  float volume = 1;
};
WorldSoundPlacement PlaceWorldSound(engine::Vec2 listener, float viewWidth, engine::Vec2 at);

}  // namespace game
