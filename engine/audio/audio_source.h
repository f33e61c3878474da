#pragma once
// A sound that belongs to a scene object. With play-on-awake set it plays each
// time its object becomes active and stops when the object is deactivated or
// destroyed, which is how the game switches its loops: it activates objects.
// One-shots overlap each other and the main clip, all through the source's
// output group, pitch and volume.
//
// The source finds the runtime's AudioMixer service when it plays; without one
// (a test runtime with no sound) every call is silently a no-op.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  // Scene-set values. Clip, loop and play-on-awake take effect at the next Play.
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  const AudioClipPtr& Clip() const { return clip_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Loop() const { return loop_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool PlayOnAwake() const { return playOnAwake_; }
  // Pitch, volume and group also change what is playing now.
  void SetPitch(float pitch);
  float Pitch() const { return pitch_; }
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  void SetOutputGroup(std::string group);
  const std::string& OutputGroup() const { return group_; }

  // Starts the clip from its beginning, replacing the clip that was playing but
  // not the one-shots. Ignored while the object is inactive.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Plays `clip` once over whatever this source already plays; `volumeScale`
  // multiplies the source's volume, `pan` places it from −1 (left) to 1
  // (right). Ignored while the object is inactive.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f, float pan = 0.0f);
  // The main clip, not the one-shots.
  bool IsPlaying() const;
  std::size_t PlayingOneShots() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static AudioMixer* FindMixer();
  // Forgets one-shots that have ended, so the list stays as short as what sounds.
  void PruneOneShots(AudioMixer& mixer) const;

  AudioClipPtr clip_;
  bool loop_ = false;
  bool playOnAwake_ = true;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  std::string group_ = AudioMixer::kMasterGroup;
  VoiceId voice_;
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
