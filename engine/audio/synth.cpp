/*
 * Builds sounds in code: a Synth owns one mono buffer, the tone and noise calls add into it, the
 * filters, Swell and Normalize reshape what is there, and ToClip copies it out. Order matters,
 * since a reshaping call affects only what was written before it. Tones and noise go through
 * Write, which wraps around the buffer in a loop and cuts at its ends otherwise. Filters, too,
 * treat a loop as circular, so that it repeats without a seam.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Square and saw made naively alias badly at melody pitches; the polynomial
// band-limited step smooths each jump over two samples.
double PolyBlep(double phase, double dt) {
  if (phase < dt) {
    double t = phase / dt;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - dt) {
    double t = (phase - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Oscillator(Waveform wave, double phase, double dt) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * phase);
    case Waveform::Triangle:
      return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Waveform::Square: {
      double v = phase < 0.5 ? 1.0 : -1.0;
      // The square also falls at half a cycle, so the same correction is applied with the phase
      // shifted and the sign reversed.
      double half = phase + 0.5;
      if (half >= 1.0) half -= 1.0;
      return v + PolyBlep(phase, dt) - PolyBlep(half, dt);
    }
    case Waveform::Saw:
      return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
  }
  return 0.0;
}

// Second-order Butterworth sections (the audio cookbook's low- and high-pass).
class Biquad {
 public:
  static Biquad LowPass(double hz, int sampleRate) { return Make(hz, sampleRate, false); }
  static Biquad HighPass(double hz, int sampleRate) { return Make(hz, sampleRate, true); }
  // Carries its history in z1_ and z2_, so samples must arrive in order. z1_ has to be updated
  // first because it needs the previous z2_.
  double Process(double x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  static Biquad Make(double hz, int sampleRate, bool high) {
    // Keeps the cutoff under half the sample rate, where the formulas stop working; at 44100 Hz
    // the highest is 19845 Hz.
    double f = std::clamp(hz, 1.0, 0.45 * sampleRate);
    double w0 = kTwoPi * f / sampleRate;
    double cosW = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * std::sqrt(0.5));
    double a0 = 1.0 + alpha;
    Biquad q;
    if (high) {
      q.b0_ = (1.0 + cosW) / 2.0 / a0;
      q.b1_ = -(1.0 + cosW) / a0;
    } else {
      q.b0_ = (1.0 - cosW) / 2.0 / a0;
      q.b1_ = (1.0 - cosW) / a0;
    }
    q.b2_ = q.b0_;
    q.a1_ = -2.0 * cosW / a0;
    q.a2_ = (1.0 - alpha) / a0;
    return q;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

class BandFilter {
 public:
  // An edge of 0 or less leaves that side of the band open.
  BandFilter(Band band, int sampleRate) : band_(band) {
    if (band.lowHz > 0) high_ = Biquad::HighPass(band.lowHz, sampleRate);
    if (band.highHz > 0) low_ = Biquad::LowPass(band.highHz, sampleRate);
  }
  double Process(double x) {
    if (band_.lowHz > 0) x = high_.Process(x);
    if (band_.highHz > 0) x = low_.Process(x);
    return x;
  }

 private:
  Band band_;
  Biquad high_, low_;
};

// xorshift32: tiny, fast and the same on every platform, unlike std:: engines
// paired with distributions.
class WhiteNoise {
 public:
  // A state of zero would stay zero through every shift and xor, so seed 0 is replaced.
  explicit WhiteNoise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  std::uint32_t state_;
};

// Runs `filter` over the buffer. In a loop the first pass only settles the
// filter on the buffer's own end, so the output is the steady response to the
// repeating sound and its end flows into its start.
template <typename Filter>
void FilterBuffer(std::vector<float>& samples, Filter filter, bool circular) {
  if (circular) {
    for (float s : samples) filter.Process(s);
  }
  for (float& s : samples) s = static_cast<float>(filter.Process(s));
}

}  // namespace

Synth::Synth(double seconds, bool loop, int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate), loop_(loop) {
  double frames = std::max(0.0, std::round(seconds * sampleRate_));
  // At least one frame, even for zero or negative lengths, so Write never takes a remainder by
  // zero.
  samples_.assign(static_cast<std::size_t>(std::max(1.0, frames)), 0.0f);
}

float Synth::NoteHz(float midiNote) {
  // Note 69 is 440 Hz and every 12 notes double it: 81 gives 880 and 60 about 261.6.
  return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f);
}

double Synth::Seconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }

std::int64_t Synth::FrameAt(double seconds) const {
  return static_cast<std::int64_t>(std::llround(seconds * sampleRate_));
}

template <typename Source>
void Synth::Write(std::int64_t first, std::int64_t count, Source&& source) {
  const auto size = static_cast<std::int64_t>(samples_.size());
  std::int64_t index = first;
  if (loop_) {
    // A start before zero counts back from the loop's end: in 100 frames, -10 becomes 90. Ten
    // frames from 95 fill 95 to 99 and then 0 to 4.
    index %= size;
    if (index < 0) index += size;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    // Called for every i, in order: sources carry oscillator and filter state.
    float value = source(i);
    if (loop_) {
      samples_[static_cast<std::size_t>(index)] += value;
      if (++index == size) index = 0;
    } else {
      if (index >= size) return;
      if (index >= 0) samples_[static_cast<std::size_t>(index)] += value;
      ++index;
    }
  }
}

// The release fades from the level held at `length`, not from sustain, so a note cut off during
// its attack doesn't jump. With attack 0.1 and length 0.05 it fades from 0.5, and halfway through
// the release it is at 0.125. A zero attack or decay skips its branch and so its division.
float Synth::EnvelopeAt(const Envelope& env, double t, double length) const {
  auto held = [&env](double u) {
    if (u < env.attack) return u / env.attack;
    if (u < env.attack + env.decay) return 1.0 - (1.0 - env.sustain) * (u - env.attack) / env.decay;
    return static_cast<double>(env.sustain);
  };
  if (t < length) return static_cast<float>(held(t));
  if (env.release <= 0) return 0.0f;
  double fade = 1.0 - (t - length) / env.release;
  // A squared fade sounds like a natural decay rather than a ramp.
  return fade > 0 ? static_cast<float>(held(length) * fade * fade) : 0.0f;
}

void Synth::Tone(double start, double length, float hz, float level, Waveform wave,
                 const Envelope& env) {
  Sweep(start, length, hz, hz, level, wave, env);
}

void Synth::Chord(double start, double length, std::initializer_list<float> hz, float level,
                  Waveform wave, const Envelope& env) {
  if (hz.size() == 0) return;
  // Sharing the level keeps the chord's sum within it even when the peaks coincide: 0.6 over three
  // notes is 0.2 each.
  float each = level / static_cast<float>(hz.size());
  for (float f : hz) Tone(start, length, f, each, wave, env);
}

void Synth::Sweep(double start, double length, float fromHz, float toHz, float level,
                  Waveform wave, const Envelope& env) {
  // The glide takes the ratio of the two frequencies to a power, so both must be positive.
  if (length <= 0 || fromHz <= 0 || toHz <= 0) return;
  const std::int64_t first = FrameAt(start);
  const std::int64_t count = FrameAt(length + std::max(0.0f, env.release));
  const std::int64_t glide = FrameAt(length);
  // The same exponential glide as toHz/fromHz raised to t/length, one factor a sample.
  const double perFrame = std::pow(static_cast<double>(toHz) / fromHz, 1.0 / std::max<std::int64_t>(glide, 1));
  double dt = static_cast<double>(fromHz) / sampleRate_;
  double phase = 0;
  Write(first, count, [&](std::int64_t i) {
    double t = static_cast<double>(i) / sampleRate_;
    float v = level * EnvelopeAt(env, t, length) * static_cast<float>(Oscillator(wave, phase, dt));
    // Phase is accumulated rather than computed from time, so the wave stays continuous while the
    // pitch moves. After the glide, dt rests at the target pitch for the release.
    phase += dt;
    if (phase >= 1.0) phase -= 1.0;
    if (i < glide) dt *= perFrame;
    return v;
  });
}

void Synth::Noise(double start, double length, float level, Band band, const Envelope& env,
                  std::uint32_t seed) {
  if (length <= 0) return;
  WhiteNoise noise(seed);
  BandFilter filter(band, sampleRate_);
  // A settled filter has no start-up thump of its own.
  for (int i = 0; i < 2048; ++i) filter.Process(noise.Next());
  const std::int64_t first = FrameAt(start);
  const std::int64_t count = FrameAt(length + std::max(0.0f, env.release));
  Write(first, count, [&](std::int64_t i) {
    double t = static_cast<double>(i) / sampleRate_;
    return level * EnvelopeAt(env, t, length) * static_cast<float>(filter.Process(noise.Next()));
  });
}

// The noise is filtered in its own buffer before being added, leaving sounds already written
// untouched.
void Synth::NoiseBed(float level, Band band, std::uint32_t seed) {
  WhiteNoise noise(seed);
  std::vector<float> bed(samples_.size());
  for (float& s : bed) s = static_cast<float>(noise.Next());
  FilterBuffer(bed, BandFilter(band, sampleRate_), loop_);
  for (std::size_t i = 0; i < bed.size(); ++i) samples_[i] += level * bed[i];
}

void Synth::LowPass(float hz) { FilterBuffer(samples_, Biquad::LowPass(hz, sampleRate_), loop_); }

void Synth::HighPass(float hz) { FilterBuffer(samples_, Biquad::HighPass(hz, sampleRate_), loop_); }

// Whole cycles bring the gain back to its starting value at the end, so a loop has no step there.
// With phase 0 and depth 0.4 it starts at 1 and dips to 0.6 mid-cycle.
void Synth::Swell(int cycles, float depth, float phase) {
  const double n = static_cast<double>(samples_.size());
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    double c = std::cos(kTwoPi * (cycles * static_cast<double>(i) / n + phase));
    samples_[i] *= static_cast<float>(1.0 - depth * (0.5 - 0.5 * c));
  }
}

void Synth::Normalize(float peak) {
  float max = 0;
  for (float s : samples_) max = std::max(max, std::abs(s));
  // A silent buffer has no peak to scale by and is left as it is.
  if (max <= 0) return;
  float scale = peak / max;
  for (float& s : samples_) s *= scale;
}

AudioClipPtr Synth::ToClip(std::string name) const {
  return std::make_shared<const AudioClip>(std::move(name), 1, samples_, sampleRate_);
}

}  // namespace engine
