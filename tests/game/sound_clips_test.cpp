// links: rb_game_audio
#include "game/audio/sound_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

struct ClipCase {
  std::string_view name;
  bool loop;
  double minSeconds;
  double maxSeconds;
};

constexpr ClipCase kClips[] = {
    {"MenuMusic", true, 7.0, 9.0},
    {"GamePlayMusic", true, 6.0, 10.0},
    {"Waves", true, 4.0, 12.0},
    {"Fireworks", true, 2.5, 3.5},
    {"ButtonClick", false, 0.03, 0.05},
    {"Failure", false, 0.8, 1.2},
    {"BoatEngine", true, 0.5, 4.0},
    {"Water", true, 1.0, 5.0},
    {"Swimming", true, 1.0, 5.0},
};

TEST(SoundClipsTest, EveryClipHasItsShapeAndLevel) {
  EXPECT_EQ(SoundClips::Names().size(), std::size(kClips));
  for (const ClipCase& c : kClips) {
    SCOPED_TRACE(c.name);
    engine::AudioClipPtr clip = SoundClips::Get(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(SoundClips::IsLoop(c.name), c.loop);
    EXPECT_GE(clip->Seconds(), c.minSeconds);
    EXPECT_LE(clip->Seconds(), c.maxSeconds);
    float peak = 0;
    for (float s : clip->Samples()) {
      ASSERT_TRUE(std::isfinite(s));
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 0.8f);  // headroom for several sounds at once
  }
}

// The boat, the water and the waves play together under the music, so each
// stays well below it and together they peak no higher than the music alone.
TEST(SoundClipsTest, AmbienceSitsUnderTheMusic) {
  auto peakOf = [](std::string_view name) {
    float peak = 0;
    for (float s : SoundClips::Get(name)->Samples()) peak = std::max(peak, std::abs(s));
    return peak;
  };
  const float music = peakOf("GamePlayMusic");
  float together = 0;
  for (std::string_view name : {"BoatEngine", "Water", "Waves"}) {
    SCOPED_TRACE(name);
    EXPECT_LT(peakOf(name), 0.5f * music);
    together += peakOf(name);
  }
  EXPECT_LE(together, music * 1.1f);
}

// Wrapping from the last sample to the first must be no bigger a step than the
// sound takes anywhere else, or the loop clicks once per turn.
TEST(SoundClipsTest, LoopsEndWhereTheyBegin) {
  for (const ClipCase& c : kClips) {
    if (!c.loop) continue;
    SCOPED_TRACE(c.name);
    const std::vector<float>& s = SoundClips::Get(c.name)->Samples();
    float maxStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), maxStep);
    // The sound carries on across the seam rather than fading out and back in.
    float nearEnds = 0;
    for (std::size_t i = 0; i < 441; ++i) {
      nearEnds = std::max({nearEnds, std::abs(s[i]), std::abs(s[s.size() - 1 - i])});
    }
    EXPECT_GT(nearEnds, 0.01f);
  }
}

TEST(SoundClipsTest, OneShotsStartAtOnceAndEndInSilence) {
  for (const ClipCase& c : kClips) {
    if (c.loop) continue;
    SCOPED_TRACE(c.name);
    const std::vector<float>& s = SoundClips::Get(c.name)->Samples();
    float start = 0, end = 0;
    for (std::size_t i = 0; i < 220; ++i) start = std::max(start, std::abs(s[i]));  // first 5 ms
    for (std::size_t i = s.size() - 44; i < s.size(); ++i) end = std::max(end, std::abs(s[i]));  // last 1 ms
    EXPECT_GT(start, 0.05f);
    EXPECT_LT(end, 0.01f);
  }
}

TEST(SoundClipsTest, ClipsAreMadeOnceAndShared) {
  EXPECT_EQ(SoundClips::Get("ButtonClick"), SoundClips::Get("ButtonClick"));
  EXPECT_EQ(SoundClips::Get("NoSuchClip"), nullptr);
  EXPECT_FALSE(SoundClips::IsLoop("NoSuchClip"));
}

}  // namespace
}  // namespace game
