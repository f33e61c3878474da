#pragma once
// Clips made in code. A Synth is a mono buffer of a fixed length that notes,
// sweeps and noise bursts are added into, then shaped as a whole and turned into
// a clip. A looping Synth is circular: whatever sounds past the end carries on
// from the start, filters run round the buffer and swells complete whole cycles,
// so the clip's end meets its start without a click.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw };

// Times in seconds. A note of length L rises over `attack`, falls over `decay` to
// `sustain` (a fraction of its level) and fades over `release` after L ends, so it
// sounds for L + release.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;
};

// Band limits for noise, in Hz; 0 leaves that side open.
struct Band {
  float lowHz = 0.0f;
  float highHz = 0.0f;
};

class Synth {
 public:
  Synth(double seconds, bool loop, int sampleRate = AudioClip::kDefaultSampleRate);

  // Frequency of a MIDI note number: 69 is A4 at 440 Hz, 60 is middle C.
  static float NoteHz(float midiNote);

  void Tone(double start, double length, float hz, float level, Waveform wave,
            const Envelope& env);
  // The notes share `level` between them.
  void Chord(double start, double length, std::initializer_list<float> hz, float level,
             Waveform wave, const Envelope& env);
  // The pitch glides exponentially from `fromHz` to `toHz` over the length.
  void Sweep(double start, double length, float fromHz, float toHz, float level,
             Waveform wave, const Envelope& env);
  // A burst of band-limited white noise under the envelope; the seed makes it
  // repeatable.
  void Noise(double start, double length, float level, Band band, const Envelope& env,
             std::uint32_t seed);
  // Noise over the whole buffer with no start or end of its own: the bed for
  // looping ambience.
  void NoiseBed(float level, Band band, std::uint32_t seed);

  // Whole-buffer shaping.
  void LowPass(float hz);
  void HighPass(float hz);
  // Multiplies the level by a slow rise and fall: `cycles` whole cycles over the
  // buffer, dipping to 1 - depth; phase is in cycles.
  void Swell(int cycles, float depth, float phase = 0.0f);
  // Scales to the given peak; a silent buffer stays silent.
  void Normalize(float peak);

  double Seconds() const;
  int SampleRate() const { return sampleRate_; }
  bool Loops() const { return loop_; }
  const std::vector<float>& Samples() const { return samples_; }
  [[nodiscard]] AudioClipPtr ToClip(std::string name) const;

 private:
  // Adds source(i) at frame first + i for i below count, wrapping in a loop and
  // dropping what falls outside the buffer otherwise.
  template <typename Source>
  void Write(std::int64_t first, std::int64_t count, Source&& source);
  std::int64_t FrameAt(double seconds) const;
  float EnvelopeAt(const Envelope& env, double t, double length) const;

  std::vector<float> samples_;
  int sampleRate_;
  bool loop_;
};

}  // namespace engine
