// links: rb_game_audio
#include "game/audio/sound_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/audio/sound_clips.h"
#include "game/audio/sound_manager.h"

namespace game {
namespace {

const std::filesystem::path kSounds = std::filesystem::path(RB_ASSETS_DIR) / "sounds";

// Negative swings count as much as positive ones, and samples of all channels are taken together.
float Peak(const engine::AudioClip& clip) {
  float peak = 0;
  for (float s : clip.Samples()) peak = std::max(peak, std::abs(s));
  return peak;
}

// Every effect the game plays ships as a file that reads, is short, starts at
// once, ends in silence and leaves room for others; no two sound alike.
TEST(SoundFileTest, EveryShippedEffectIsShortAudibleAndItsOwn) {
  const SoundLibrary library(kSounds);
  // The streamed text is evaluated only when the check fails, so begin() is not dereferenced on an
  // empty error map.
  EXPECT_TRUE(library.Errors().empty()) << library.Errors().begin()->second;
  // Holds each effect's sample count with the place of its loudest sample in steps of 441: a peak
  // at sample 1000 falls in step 2. Two effects may share a length as long as the step differs.
  std::set<std::pair<std::size_t, int>> shapes;
  for (std::string_view name : SoundClips::FileEffects()) {
    SCOPED_TRACE(name);
    engine::AudioClipPtr clip = library.Clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), name);
    EXPECT_LE(clip->Seconds(), 2.0);
    const float peak = Peak(*clip);
    EXPECT_GT(peak, 0.2f);
    EXPECT_LE(peak, 0.6f);
    const std::vector<float>& s = clip->Samples();
    float start = 0, end = 0;
    // The loop indexes without a bound check, so an effect must hold at least 441 samples.
    for (std::size_t i = 0; i < 441; ++i) start = std::max(start, std::abs(s[i]));  // first 10 ms
    for (std::size_t i = s.size() - 44; i < s.size(); ++i) end = std::max(end, std::abs(s[i]));
    EXPECT_GT(start, 0.02f);
    EXPECT_LT(end, 0.02f);
    // Length and where the loudest sample falls tell them apart.
    const auto loudest = std::max_element(s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
    // insert reports false for a pair already in the set, so the later of two look-alikes fails,
    // with its own name in the trace.
    EXPECT_TRUE(shapes.insert({s.size(), int(loudest - s.begin()) / 441}).second);
  }
  EXPECT_EQ(SoundFileName("HoldTick"), "hold_tick.json");
}

// The whole message is compared, not a part of it, so a change of wording in the parser has to be
// made in this table too.
TEST(SoundFileTest, FaultsNameTheFileAndTheField) {
  // A valid part, spliced into several texts so that the field under test is the one thing wrong
  // with them.
  const std::string tone = R"({"kind": "tone", "length": 0.1, "hz": 440, "level": 0.5, "wave": "sine"})";
  struct Case {
    std::string text, error;
  } cases[] = {
      {"{", "t.json: not valid JSON"},
      {R"({"peak": 0.5, "parts": [)" + tone + "]}", "t.json: missing \"length\""},
      {R"({"length": 9, "peak": 0.5, "parts": [)" + tone + "]}",
       "t.json: \"length\" must be a number above 0 and at most 4"},
      {R"({"length": 1, "peak": 0.5, "volume": 1, "parts": [)" + tone + "]}", "t.json: unknown key \"volume\""},
      {R"({"length": 1, "peak": 0.5, "parts": []})", "t.json: \"parts\" must hold at least one tone, sweep or noise"},
      {R"({"length": 1, "peak": 0.5, "parts": [{"kind": "drum"}]})",
       "t.json: parts[0]: unknown kind \"drum\" (tone, sweep or noise)"},
      {R"({"length": 1, "peak": 0.5, "parts": [{"kind": "tone", "length": 0.1, "hz": 5, "level": 0.5, "wave": "sine"}]})",
       "t.json: parts[0]: \"hz\" must be a number from 20 to 20000"},
      {R"({"length": 1, "peak": 0.5, "parts": [{"kind": "tone", "length": 0.1, "hz": 440, "level": 0.5, "wave": "organ"}]})",
       "t.json: parts[0]: \"wave\" is \"organ\", not sine, triangle, square or saw"},
      {R"({"length": 1, "peak": 0.5, "parts": [{"kind": "noise", "length": 0.1, "level": 0.5, "envelope": {"attack": -1}}]})",
       "t.json: parts[0]: envelope: \"attack\" must be a number from 0 to 4"},
      {R"({"length": 1, "peak": 0.5, "parts": [{"kind": "noise", "length": 0.1, "level": 0.5, "lowHz": 900, "highHz": 300}]})",
       "t.json: parts[0]: \"lowHz\" must be below \"highHz\""},
      {std::string(SoundFileLimits::kFileBytes + 1, ' '), "t.json: larger than the 16 kB a sound file can be"},
      {R"({"length": 1, "peak": 0.5, "peak": 0.9, "parts": [)" + tone + "]}",
       "t.json: key \"peak\" is given twice (one object holds each key once)"},
      {R"({"length": 1, "peak": 0.5, "parts": [)" + tone + R"(, {"kind": "noise", "length": 0.1, "level": 0.5, )"
       R"("envelope": {"attack": 0.1, "attack": 0.2}}]})",
       "t.json: parts[1]: envelope: key \"attack\" is given twice (one object holds each key once)"},
  };
  // The oversized text is nothing but spaces, which is not JSON either, yet the size message is
  // expected: the size has to be checked before the text is parsed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    std::string error;
    EXPECT_EQ(ParseSoundFile(c.text, "t.json", "T", error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  // The same tone in a complete text parses and leaves the error empty, so the refusals above come
  // from the altered fields and not from the tone.
  std::string error;
  EXPECT_NE(ParseSoundFile(R"({"length": 0.2, "peak": 0.5, "parts": [)" + tone + "]}", "t.json", "T", error), nullptr);
  EXPECT_EQ(error, "");
}

TEST(SoundFileTest, AFolderWithoutTheFilesKeepsEachFault) {
  const SoundLibrary library(std::filesystem::path(RB_FIXTURES_DIR) / "no-such-folder");
  EXPECT_EQ(library.Clip("HoldTick"), nullptr);
  // The message starts with "sounds/" although the folder given has another name, so it reads the
  // same wherever the library looks.
  EXPECT_EQ(library.Errors().at("HoldTick"), "sounds/hold_tick.json: cannot be read");
}

// A FIFO, a folder or a device in a sound's place is refused at once: a
// blocking read of a FIFO would hold the game's start for good.
TEST(SoundFileTest, WhatIsNoFileInASoundsPlaceIsRefusedWithoutWaiting) {
  // The process id keeps test processes that run side by side out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("rb_sounds_" + std::to_string(getpid()));
  // Leftovers of a run with the same id must go first, because copy fails on files that already
  // exist.
  std::filesystem::remove_all(dir);
  std::filesystem::copy(kSounds, dir);
  // The name has to be free before mkfifo, which fails on an existing path; the same goes for the
  // folder made below.
  std::filesystem::remove(dir / "hold_tick.json");
  ASSERT_EQ(::mkfifo((dir / "hold_tick.json").c_str(), 0644), 0);
  std::filesystem::remove(dir / "level_won.json");
  std::filesystem::create_directory(dir / "level_won.json");
  const SoundLibrary library(dir);
  // The folder can go before the checks because the library has done its reading in the
  // constructor; clips and errors are then answered from memory.
  std::filesystem::remove_all(dir);
  EXPECT_EQ(library.Clip("HoldTick"), nullptr);
  EXPECT_EQ(library.Errors().at("HoldTick"), "sounds/hold_tick.json: cannot be read: not a regular file (a FIFO)");
  EXPECT_EQ(library.Errors().at("LevelWon"), "sounds/level_won.json: cannot be read: not a regular file (a folder)");
  // Two faults and no more: one bad entry does not stop the other effects from loading.
  EXPECT_EQ(library.Errors().size(), 2u);
}

TEST(SoundFileTest, AWorldSoundIsPannedAndFadedByWhereItLiesInTheView) {
  struct Case {
    engine::Vec2 at;
    float pan, volume;
  } cases[] = {
      {{0, 0}, 0, 1},         // at the centre
      {{-25, 0}, -0.4f, 1},   // left, inside a 100 m view
      {{50, 0}, 0.8f, 1},     // at the right edge
      {{100, 0}, 0.8f, 0.65f},  // half a view beyond the edge
      {{0, -900}, 0, 0.3f},   // far away: quiet, never gone
  };
  for (const Case& c : cases) {
    // Pan grows with the sideways distance over half the view's width, times 0.8: 25 m left gives
    // -25 / 50 * 0.8 = -0.4. It stays at 0.8 beyond the edge, where the volume starts to fall
    // instead.
    const WorldSoundPlacement p = PlaceWorldSound({0, 0}, 100, c.at);
    EXPECT_NEAR(p.pan, c.pan, 1e-4f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(p.volume, c.volume, 1e-4f) << c.at.x << "," << c.at.y;
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The loudest `window` seconds of a clip, as RMS.
double LoudestRms(const engine::AudioClip& clip, double window) {
  // Slides a window of n frames over the clip with a running sum, so the cost does not grow with
  // the window. A clip shorter than the window gives 0.
  const auto& s = clip.Samples();
  const int ch = std::max(1, clip.Channels());
  const std::size_t frames = s.size() / std::size_t(ch);
  // At least one frame, since the sum is divided by n; 0.4 s at 44100 Hz makes 17640.
  const std::size_t n = std::max<std::size_t>(1, std::size_t(window * clip.SampleRate()));
  double best = 0, sum = 0;
  // The mean over the channels, so the same sound in mono and in stereo measures alike.
  auto power = [&](std::size_t f) {
    double p = 0;
    for (int c = 0; c < ch; ++c) p += double(s[f * std::size_t(ch) + std::size_t(c)]) * s[f * std::size_t(ch) + std::size_t(c)];
    return p / ch;
  };
  for (std::size_t f = 0; f < frames; ++f) {
    sum += power(f);
    // With n = 3, frame 3 comes in and frame 0 drops out, leaving frames 1 to 3.
    if (f >= n) sum -= power(f - n);
    // Only full windows count; with n = 3 the first is complete at f = 2.
    if (f + 1 >= n) best = std::max(best, sum / double(n));
  }
  return std::sqrt(best);
}

// The danger warning is heard over the music, by 6 dB and more at the edge of
// its reach and louder as the danger closes in.
TEST(SoundFileTest, TheHazardWarningStandsAboveTheMusic) {
  const SoundLibrary& library = SoundLibrary::Shared(std::filesystem::path(RB_ASSETS_DIR) / "sounds");
  const engine::AudioClipPtr warning = library.Clip(SoundClips::kHazardWarning);
  const engine::AudioClipPtr music = SoundClips::Get(SoundClips::kGamePlayMusic);
  ASSERT_TRUE(warning && music);
  const double musicDb = 20 * std::log10(LoudestRms(*music, 0.4));
  // Lower than any level reached here, so the first pass has nothing to beat.
  double last = -1e9;
  for (float closeness : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(closeness);
    // The gain is applied before the logarithm, so doubling it adds about 6 dB, which is also the
    // margin asked for over the music.
    const double warningDb = 20 * std::log10(LoudestRms(*warning, 0.4) * HazardWarningGain(closeness));
    EXPECT_GE(warningDb - musicDb, 6.0);
    EXPECT_GT(warningDb, last);
    last = warningDb;
  }
}

}  // namespace
}  // namespace game
