/*
 * Applies two stored volumes to the mixer, switches looping sources on and off, and funnels
 * one-shot effects through a single source. The one-shot calls end in PlayOnce, which places the
 * sound, plays it, emits an event and then hands a caption to the listener, in that order. The
 * mixer is looked up afresh for each use, so a volume change made while none is registered is
 * simply dropped. Muting works on the menu loop's own source volume and leaves the mixer
 * parameters as they are.
 */
#include "game/audio/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/view_camera.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"

namespace game {

namespace {

engine::AudioMixer* Mixer() { return Rt().FindService<engine::AudioMixer>(); }

void SetParameter(const MixerGroup& group, float value) {
  if (engine::AudioMixer* mixer = Mixer()) mixer->SetFloat(group.exposedParameter, value);
}

void SetSourceActive(engine::AudioSource* source, bool active) {
  if (source) source->Owner().SetActive(active);
}

}  // namespace

std::unique_ptr<engine::AudioMixer> SoundManager::MakeMixer() {
  auto mixer = std::make_unique<engine::AudioMixer>();
  // The names are the fields' own defaults, so the mixer and the service agree.
  const SoundManager defaults;
  for (const MixerGroup& group : {defaults.MusicVolume, defaults.GameSound}) {
    // The exposed parameter refers to its group by name, so the group is added first.
    mixer->AddGroup(group.name);
    mixer->ExposeParameter(group.exposedParameter, group.name);
  }
  return mixer;
}

void SoundManager::Awake() { Instance.Claim(*this); }

void SoundManager::Start() { SetDefaults(); }

float SoundManager::ClampedVolume(float value) {
  // NaN, which the store can hold, is what the slider makes of it: its lowest value.
  if (std::isnan(value)) return kVolumeMin;
  // std::clamp would hand NaN straight back, since comparisons with it are false, so the test
  // above has to come first. A stored -95 comes out as -80.
  return std::clamp(value, kVolumeMin, kVolumeMax);
}

void SoundManager::SetDefaults() {
  SetParameter(MusicVolume, ClampedVolume(Prefs().GetFloat(PrefKeys::BG_MUSIC_VOLUME, 0.0f)));
  SetParameter(GameSound, ClampedVolume(Prefs().GetFloat(PrefKeys::SOUND_VOLUME, 0.0f)));
}

// Change* touches only the mixer, so reading the store again drops an unsaved preview.
void SoundManager::SetPreviuosValues() { SetDefaults(); }

void SoundManager::StartMainMenuLoop() { SetSourceActive(MainBackgroundLoop, true); }
void SoundManager::StopMainMenuLoop() { SetSourceActive(MainBackgroundLoop, false); }
void SoundManager::StartGamePlayLoop() { SetSourceActive(GamePlayLoop, true); }
void SoundManager::StopGamePlayLoop() { SetSourceActive(GamePlayLoop, false); }
void SoundManager::StartWavesLoop() { SetSourceActive(WavesSound, true); }
void SoundManager::StopWavesLoop() { SetSourceActive(WavesSound, false); }

void SoundManager::ChangeMusicVolume(float value) { SetParameter(MusicVolume, value); }
void SoundManager::ChangeSoundVolume(float value) { SetParameter(GameSound, value); }

// Stored as given; the range is enforced when SetDefaults reads it back.
void SoundManager::SetBackgroundMusicVolume(float value) { Prefs().SetFloat(PrefKeys::BG_MUSIC_VOLUME, value); }
void SoundManager::SetSoundVolume(float value) { Prefs().SetFloat(PrefKeys::SOUND_VOLUME, value); }

void SoundManager::SetBackgroundMusicPitch(float value) {
  if (MainBackgroundLoop) MainBackgroundLoop->SetPitch(value);
}

void SoundManager::PlayButtonClickSound() { PlayOnce(ButtonClick); }
void SoundManager::PlayFailure() { PlayOnce(FailureClip); }

void SoundManager::PlayEffect(std::string_view name, std::optional<engine::Message> caption) {
  if (auto it = Effects.find(name); it != Effects.end()) PlayOnce(it->second, std::nullopt, std::move(caption));
}

void SoundManager::PlayEffectAt(std::string_view name, engine::Vec3 where, std::optional<engine::Message> caption) {
  if (auto it = Effects.find(name); it != Effects.end()) PlayOnce(it->second, where, std::move(caption));
}

float HazardWarningGain(float closeness) {
  constexpr float kAtTheEdge = 0.58f;
  // Halfway in, 0.58 + 0.42 * 0.5 gives 0.79; the clamp keeps the result within 0.58 to 1.
  return kAtTheEdge + (1.0f - kAtTheEdge) * std::clamp(closeness, 0.0f, 1.0f);
}

void SoundManager::PlayWarningAt(std::string_view name, engine::Vec3 where, float gain) {
  // The explicit gain replaces the distance volume but not the pan, and the empty caption leaves
  // the clip's own to be used.
  if (auto it = Effects.find(name); it != Effects.end()) PlayOnce(it->second, where, std::nullopt, gain);
}

void SoundManager::PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip, std::optional<engine::Vec3> where,
                            std::optional<engine::Message> caption, std::optional<float> gain) {
  // Returning here also skips the event and the caption, so neither reports a sound that was not
  // started.
  if (!clip || !SoundEffects || !SoundEffects->IsActiveAndEnabled()) return;
  WorldSoundPlacement placed;
  // With no camera the placement keeps its defaults, centred at full volume, though the event
  // still carries the position.
  if (where)
    if (engine::ViewCamera* camera = engine::FindViewCamera(Rt()))
      placed = PlaceWorldSound(engine::GroundPointOf(camera->Owner().GetTransform()), camera->ViewWidth(),
                               {where->x, where->z});
  // Must follow the placement, which would otherwise overwrite the gain.
  if (gain) placed.volume = std::clamp(*gain, 0.0f, 1.0f);
  SoundEffects->PlayOneShot(clip, placed.volume, placed.pan);
  engine::Json event{{"clip", clip->Name()}, {"group", SoundEffects->OutputGroup()}};
  if (where) event["position"] = {where->x, where->y, where->z};
  Rt().GetEvents().Emit("sound", event);
  if (!captionListener_) return;
  // A caller's caption wins over the one looked up by clip name; if neither exists, the listener
  // is not called.
  std::optional<engine::Message> text = caption ? std::move(caption) : CaptionOf(clip->Name());
  if (text) captionListener_({std::move(*text), where ? SideOfPan(placed.pan) : CaptionSide::None, clip->Seconds()});
}

WorldSoundPlacement PlaceWorldSound(engine::Vec2 listener, float viewWidth, engine::Vec2 at) {
  // Never quite one-sided, never quite gone: a sound the player should react
  // to off screen still reaches both ears.
  constexpr float kWidestPan = 0.8f, kFarthestVolume = 0.3f;
  // The floor of 1 keeps the divisions below valid for a zero view width.
  const float half = std::max(viewWidth * 0.5f, 1.0f);
  const engine::Vec2 d = at - listener;
  WorldSoundPlacement p;
  // In a view 40 wide, half is 20, so a sound 10 to the right pans to 0.5 * 0.8 = 0.4.
  p.pan = std::clamp(d.x / half, -1.0f, 1.0f) * kWidestPan;
  // Distance past the half width, in whole view widths. With a width of 40, a sound 40 away gives
  // 20 / 40 = 0.5 and volume 0.65; from 60 away it stays at 0.3.
  const float beyond = std::max(d.Length() - half, 0.0f) / (2 * half);
  p.volume = std::max(1.0f - beyond * (1.0f - kFarthestVolume), kFarthestVolume);
  return p;
}

void SoundManager::Describe(engine::Json& state) const {
  engine::Json playing = engine::Json::array();
  const std::pair<const char*, engine::AudioSource*> loops[] = {{"MainBackgroundLoop", MainBackgroundLoop},
                                                                {"GamePlayLoop", GamePlayLoop},
                                                                {"WavesSound", WavesSound},
                                                                {"FireSound", FireSound}};
  for (const auto& [name, source] : loops)
    if (source && source->IsPlaying()) playing.push_back(name);
  engine::Json levels = engine::Json::object();
  engine::Json meter = engine::Json::object();
  // Without a mixer, levels and meter are reported as empty objects.
  if (engine::AudioMixer* mixer = Mixer()) {
    for (const MixerGroup* group : {&MusicVolume, &GameSound}) {
      float value = 0;
      if (mixer->GetFloat(group->exposedParameter, value)) levels[group->exposedParameter] = value;
    }
    const engine::AudioMixer::MeterReading m = mixer->Meter();
    meter = {{"peak", m.peak},
             {"rms", m.rms},
             {"seconds", m.seconds},
             {"limited_frames", m.limitedFrames},
             {"full_scale_samples", m.fullScaleSamples}};
  }
  state["sound"] = {{"levels", levels}, {"playing", playing}, {"meter", meter}, {"music_muted", musicMuted_}};
}

void SoundManager::SetMusicMuted(bool muted) {
  // A repeated mute must stop here, or it would save the silenced volume of 0 and unmuting would
  // restore silence. With no loop the flag stays unchanged too, so a later call can still take
  // effect.
  if (muted == musicMuted_ || !MainBackgroundLoop) return;
  musicMuted_ = muted;
  if (muted) {
    mutedVolume_ = MainBackgroundLoop->Volume();
    MainBackgroundLoop->SetVolume(0);
  } else {
    MainBackgroundLoop->SetVolume(mutedVolume_);
  }
}

// Unlike PlayFailure this activates a source's object, so it raises no "sound" event or caption
// and lasts until StopSuccess or the clip's end.
void SoundManager::PlaySuccess() { SetSourceActive(FireSound, true); }
void SoundManager::StopSuccess() { SetSourceActive(FireSound, false); }

}  // namespace game
