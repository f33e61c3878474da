/*
 * Connects a scene object to the mixer by holding voice ids, not sound data. One id stands for the
 * main clip and a list holds the one-shots. Settings are stored first and then passed to whatever
 * is playing, so they persist even without a mixer. Ids may outlive their voices, because the
 * mixer ignores those that have ended.
 */
#include "engine/audio/audio_source.h"

#include <utility>

#include "engine/core/runtime.h"

namespace engine {

AudioMixer* AudioSource::FindMixer() {
  return Runtime::HasCurrent() ? Runtime::Current().FindService<AudioMixer>() : nullptr;
}

// Callable from const methods because the list is mutable: dropping ended ids doesn't change what
// the source plays.
void AudioSource::PruneOneShots(AudioMixer& mixer) const {
  std::erase_if(oneShots_, [&mixer](const OneShot& s) { return !mixer.IsPlaying(s.voice); });
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  AudioMixer* mixer = FindMixer();
  if (!mixer) return;
  mixer->SetPitch(voice_, pitch);
  for (const OneShot& s : oneShots_) mixer->SetPitch(s.voice, pitch);
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  AudioMixer* mixer = FindMixer();
  if (!mixer) return;
  mixer->SetVolume(voice_, volume);
  // The scale given at PlayOneShot is kept, so a one-shot started at 0.5 under a source volume of
  // 0.8 plays at 0.4.
  for (const OneShot& s : oneShots_) mixer->SetVolume(s.voice, volume * s.volumeScale);
}

void AudioSource::SetOutputGroup(std::string group) {
  group_ = std::move(group);
  AudioMixer* mixer = FindMixer();
  if (!mixer) return;
  mixer->SetGroup(voice_, group_);
  for (const OneShot& s : oneShots_) mixer->SetGroup(s.voice, group_);
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  AudioMixer* mixer = FindMixer();
  if (!mixer) return;
  // Without this the old voice would play on with no id left to reach it.
  mixer->Stop(voice_);
  voice_ = mixer->Play({clip_, group_, loop_, pitch_, volume_});
}

void AudioSource::Stop() {
  AudioMixer* mixer = FindMixer();
  if (!mixer) return;
  mixer->Stop(voice_);
  voice_ = {};
  for (const OneShot& s : oneShots_) mixer->Stop(s.voice);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale, float pan) {
  if (!IsActiveAndEnabled() || !clip) return;
  AudioMixer* mixer = FindMixer();
  if (!mixer) return;
  PruneOneShots(*mixer);
  VoiceId id = mixer->Play({std::move(clip), group_, false, pitch_, volume_ * volumeScale, pan});
  // A clip with no frames yields an invalid id, which is not worth tracking.
  if (id) oneShots_.push_back({id, volumeScale});
}

bool AudioSource::IsPlaying() const {
  AudioMixer* mixer = FindMixer();
  return mixer != nullptr && mixer->IsPlaying(voice_);
}

std::size_t AudioSource::PlayingOneShots() const {
  AudioMixer* mixer = FindMixer();
  if (!mixer) return 0;
  PruneOneShots(*mixer);
  return oneShots_.size();
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
