// links: rb_engine_audio
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Counts one per cycle over the samples in [from, to). A sample of exactly 0 belongs to the rising
// side, so a crossing that touches it is not counted twice.
int RisingZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

// The largest magnitude in [from, to), or 0 for an empty range.
float Peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0;
  for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(SynthTest, NoteHzFollowsEqualTemperament) {
  EXPECT_FLOAT_EQ(Synth::NoteHz(69), 440.0f);
  EXPECT_FLOAT_EQ(Synth::NoteHz(81), 880.0f);
  // Nine semitones below 440 Hz: 440 × 2^(-9/12) = 261.63.
  EXPECT_NEAR(Synth::NoteHz(60), 261.63f, 0.01f);
}

TEST(SynthTest, ToneSoundsAtItsPitchForItsLengthAndRelease) {
  for (Waveform wave : {Waveform::Sine, Waveform::Triangle, Waveform::Square, Waveform::Saw}) {
    SCOPED_TRACE(static_cast<int>(wave));
    Synth s(1.0, false);
    s.Tone(0.1, 0.5, 440.0f, 0.5f, wave, Envelope{0.01f, 0.05f, 0.8f, 0.2f});
    const std::vector<float>& v = s.Samples();
    // 0.1 s .. 0.6 s is the held part: 220 cycles of 440 Hz.
    EXPECT_NEAR(RisingZeroCrossings(v, 4410, 26460), 220, 2);
    EXPECT_EQ(Peak(v, 0, 4400), 0.0f);
    // The sustain level is 0.8 × 0.5 = 0.4, and the attack peaks near 0.5.
    EXPECT_GT(Peak(v, 4410, 26460), 0.35f);
    EXPECT_LE(Peak(v, 0, v.size()), 0.6f);
    // Start, length and release add up to 0.1 + 0.5 + 0.2 = 0.8 s, which is sample 35280.
    EXPECT_EQ(Peak(v, 35300, v.size()), 0.0f);  // silent once 0.8 s have passed
  }
}

TEST(SynthTest, SweepGlidesFromOnePitchToTheOther) {
  Synth s(1.0, false);
  s.Sweep(0.0, 1.0, 200.0f, 800.0f, 0.5f, Waveform::Sine, Envelope{0.0f, 0.0f, 1.0f, 0.0f});
  const std::vector<float>& v = s.Samples();
  // 4410 samples are a tenth of a second, so the count is about a tenth of the average pitch.
  EXPECT_NEAR(RisingZeroCrossings(v, 0, 4410), 21, 2);          // ~210 Hz early on
  EXPECT_NEAR(RisingZeroCrossings(v, 39690, 44100), 75, 3);     // ~750 Hz at the end
}

TEST(SynthTest, LoopingBufferCarriesALateNoteRoundToTheStart) {
  Synth loop(1.0, true);
  Synth once(1.0, false);
  // The note ends at 1.2 s in a buffer of 1 s. The last 0.2 s, about 8820 samples, wrap to the
  // start when looping and are cut off otherwise.
  for (Synth* s : {&loop, &once}) s->Tone(0.9, 0.3, 300.0f, 0.5f, Waveform::Sine, Envelope{});
  EXPECT_GT(Peak(loop.Samples(), 0, 8000), 0.2f);
  EXPECT_EQ(Peak(once.Samples(), 0, 8000), 0.0f);
}

TEST(SynthTest, FilteredLoopingNoiseHasNoSeam) {
  Synth s(0.5, true);
  s.NoiseBed(1.0f, Band{100.0f, 800.0f}, 3);
  s.LowPass(500.0f);
  s.Swell(3, 0.6f);
  // Comes last, because the filter and the swell both change the peak it sets.
  s.Normalize(0.5f);
  const std::vector<float>& v = s.Samples();
  EXPECT_FLOAT_EQ(Peak(v, 0, v.size()), 0.5f);
  float maxStep = 0;
  for (std::size_t i = 1; i < v.size(); ++i) maxStep = std::max(maxStep, std::abs(v[i] - v[i - 1]));
  // The step from the last sample back to the first may be no larger than the largest step inside
  // the buffer.
  EXPECT_LE(std::abs(v.front() - v.back()), maxStep);
  // Low-passed noise moves little from one sample to the next; a seam would not.
  EXPECT_LT(maxStep, 0.1f);
}

TEST(SynthTest, NoiseIsRepeatableBySeed) {
  auto make = [](std::uint32_t seed) {
    Synth s(0.1, false);
    s.Noise(0.0, 0.05, 0.5f, Band{1000.0f, 0.0f}, Envelope{}, seed);
    return s.Samples();
  };
  EXPECT_EQ(make(7), make(7));
  EXPECT_NE(make(7), make(8));
}

TEST(SynthTest, ClipCarriesTheBuffer) {
  Synth s(0.25, false);
  s.Tone(0.0, 0.1, 440.0f, 0.5f, Waveform::Sine, Envelope{});
  AudioClipPtr clip = s.ToClip("beep");
  EXPECT_EQ(clip->Name(), "beep");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 44100);
  // 0.25 s × 44100 = 11025.
  EXPECT_EQ(clip->Frames(), 11025u);
  EXPECT_EQ(clip->Samples(), s.Samples());
}

}  // namespace
}  // namespace engine
