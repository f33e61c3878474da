#pragma once
// The software mixer. Voices play clips into groups; each group attenuates by its
// own level in decibels and by those of its parents up to "Master". Exposed
// parameters give a group's level a public name ("musicVolume"), which is how the
// settings screen reaches it: the number it sets is the attenuation itself.
//
// Threads: the main thread plays, stops and sets parameters while an audio thread
// calls Render. Every call holds one short lock; Render copies the voices under it,
// mixes without it and writes the play positions back, so neither side ever
// waits for the other's real work. Render may equally be called on the main
// thread, which is how headless runs and tests hear the game.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

// 0 dB is full level, -80 dB and anything lower (NaN too) is exact silence, and
// boosts stop at +20 dB.
float DecibelsToGain(float decibels);

struct VoiceId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
  AudioClipPtr clip;
  std::string group = "Master";  // an unknown group plays through "Master"
  bool loop = false;
  float pitch = 1.0f;   // playback speed; 2 is an octave up. Kept within [1/64, 16].
  float volume = 1.0f;  // linear, not below 0
  // −1 hard left .. 1 hard right, as a balance: the far side is turned down
  // and the near one kept, so a centred voice (every voice not placed in the
  // world) sounds exactly as it would without panning.
  float pan = 0.0f;
};

class AudioMixer {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr const char* kMasterGroup = "Master";
  static constexpr float kSilenceDecibels = -80.0f;
  static constexpr float kMaxDecibels = 20.0f;
  // A mixer that nobody renders (a headless run without audio) still sees every
  // click, so voices are capped: past the cap a new voice replaces the oldest
  // one-shot, or the oldest loop when only loops play.
  static constexpr std::size_t kMaxVoices = 64;

  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // False when the name is taken or the parent does not exist.
  bool AddGroup(const std::string& name, const std::string& parent = kMasterGroup);
  bool HasGroup(std::string_view name) const;

  // Binds `name` to the level of `group` (rebinding an existing name moves it);
  // false when the group does not exist.
  bool ExposeParameter(const std::string& name, std::string_view group);
  // False for a name that was never exposed. The value is kept as given, so
  // GetFloat returns exactly what was set; only the gain derived from it is clamped.
  bool SetFloat(std::string_view name, float decibels);
  bool GetFloat(std::string_view name, float& out) const;

  // An empty clip gives an invalid id and plays nothing.
  [[nodiscard]] VoiceId Play(const VoiceParams& params);
  // Calls with an id that has ended, or never existed, are ignored.
  void Stop(VoiceId id);
  void StopAll();
  void SetPitch(VoiceId id, float pitch);
  void SetVolume(VoiceId id, float volume);
  void SetGroup(VoiceId id, std::string_view group);
  void SetPan(VoiceId id, float pan);
  // True from Play until Stop, or until a one-shot's last frame has been rendered.
  bool IsPlaying(VoiceId id) const;
  std::size_t VoiceCount() const;

  // Overwrites `frames` stereo frames at kSampleRate. The master output goes
  // through a limiter (instant attack, smooth release) whose ceiling stays
  // below full scale, so loud moments get quieter instead of clipping.
  void Render(float* interleavedStereo, std::size_t frames);

  static constexpr float kLimiterCeiling = 0.891f;  // -1 dBFS
  static constexpr float kLimiterReleaseSeconds = 0.15f;

  // What the output did over the last second rendered (peak and RMS, linear,
  // of the limited signal), with counts since the mixer was made.
  struct MeterReading {
    float peak = 0;
    float rms = 0;
    double seconds = 0;               // how much of the last second was rendered
    std::uint64_t limitedFrames = 0;  // frames the limiter had to turn down
    std::uint64_t fullScaleSamples = 0;  // output samples at full scale: always 0
  };
  MeterReading Meter() const;

  // When a device renders on its own thread, a deferred clip is made on the
  // thread that plays it, before the audio thread ever needs it.
  void SetPrepareOnPlay(bool on);

 private:
  void Limit(float* interleavedStereo, std::size_t frames);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
