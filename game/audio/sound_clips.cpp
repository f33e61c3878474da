/*
 * Builds the game's synthesised clips from a table of recipes and shares them by name. A recipe
 * joins a name to a loop flag, a length and a maker, which layers tones and noise in a Synth,
 * normalises the sum and returns a clip. Get finds the recipe and on the first request stores a
 * clip that knows its name and frame count; the maker runs later, when the samples are needed.
 * Times inside the makers are seconds from the clip's start and are written to fit the length in
 * the table, so the two must change together.
 */
#include "game/audio/sound_clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "engine/audio/synth.h"
#include "engine/core/random.h"

namespace game {
namespace {

using engine::Band;
using engine::Envelope;
using engine::Synth;
using engine::Waveform;

float Hz(float midiNote) { return Synth::NoteHz(midiNote); }

// Four chords of two seconds each; the last one's release rings into the first
// bar, which is what makes the tune loop without a seam.
engine::AudioClipPtr MakeMenuMusic(double seconds) {
  // The true matches the recipe's loop flag and lets sound running past the end carry on at the
  // start.
  Synth s(seconds, true);
  // MIDI notes: 60, 64, 67 is C major, then come A minor, F major and G major.
  constexpr std::array<std::array<float, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
  constexpr std::array<std::array<float, 4>, 4> melody{{{72, 76, 79, 76}, {72, 69, 76, 72}, {69, 72, 77, 72}, {71, 74, 79, 74}}};
  const Envelope pad{0.5f, 0.6f, 0.8f, 0.8f};
  const Envelope bass{0.05f, 0.8f, 0.5f, 0.4f};
  const Envelope pluck{0.01f, 0.35f, 0.25f, 0.35f};
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    double t = 2.0 * static_cast<double>(bar);
    const auto& c = chords[bar];
    s.Chord(t, 2.0, {Hz(c[0]), Hz(c[1]), Hz(c[2])}, 0.45f, Waveform::Triangle, pad);
    s.Tone(t, 1.8, Hz(c[0] - 24), 0.3f, Waveform::Sine, bass);
    for (std::size_t beat = 0; beat < melody[bar].size(); ++beat) {
      s.Tone(t + 0.5 * static_cast<double>(beat), 0.3, Hz(melody[bar][beat]), 0.18f, Waveform::Sine, pluck);
    }
  }
  s.Normalize(0.5f);
  return s.ToClip(std::string(SoundClips::kMenuMusic));
}

// I–V–vi–IV in G at 120 beats a minute: kick, off-beat hats, a plucked bass, an
// eighth-note arpeggio and a square lead softened by a low-pass.
engine::AudioClipPtr MakeGamePlayMusic(double seconds) {
  Synth s(seconds, true);
  constexpr std::array<std::array<float, 3>, 4> chords{{{55, 59, 62}, {50, 54, 57}, {52, 55, 59}, {48, 52, 55}}};
  constexpr std::array<std::array<float, 4>, 4> lead{{{74, 71, 74, 79}, {78, 74, 69, 74}, {76, 71, 67, 71}, {72, 76, 79, 78}}};
  constexpr std::array<int, 8> arpeggio{0, 1, 2, 1, 0, 1, 2, 1};
  const Envelope kick{0.001f, 0.1f, 0.0f, 0.02f};
  const Envelope hat{0.001f, 0.03f, 0.0f, 0.01f};
  const Envelope bass{0.005f, 0.2f, 0.4f, 0.08f};
  const Envelope arp{0.003f, 0.12f, 0.2f, 0.08f};
  const Envelope leadEnv{0.02f, 0.2f, 0.6f, 0.15f};
  const double beat = 0.5;
  for (std::size_t bar = 0; bar < chords.size(); ++bar) {
    const double t = 2.0 * static_cast<double>(bar);
    const auto& c = chords[bar];
    for (int b = 0; b < 4; ++b) {
      double at = t + beat * b;
      if (b % 2 == 0) s.Sweep(at, 0.12, 130.0f, 45.0f, 0.5f, Waveform::Sine, kick);
      // The hat falls half a beat after the main beat; seeds run from 1 to 16, a different one for
      // each hit.
      s.Noise(at + beat / 2, 0.03, 0.12f, Band{7000.0f, 0.0f}, hat, static_cast<std::uint32_t>(bar * 4 + b + 1));
      s.Tone(at, 0.35, Hz(c[0] - 12), 0.3f, Waveform::Square, bass);
      s.Tone(at, 0.45, Hz(lead[bar][b]), 0.1f, Waveform::Square, leadEnv);
    }
    for (int e = 0; e < 8; ++e) {
      // The pattern picks chord notes by index, raised an octave: the first bar starts 67, 71, 74,
      // 71.
      float note = c[static_cast<std::size_t>(arpeggio[static_cast<std::size_t>(e)])] + 12;
      s.Tone(t + 0.25 * e, 0.18, Hz(note), 0.12f, Waveform::Triangle, arp);
    }
  }
  s.LowPass(7000.0f);
  s.Normalize(0.5f);
  return s.ToClip(std::string(SoundClips::kGamePlayMusic));
}

// A low roar that swells twice per loop (crests at 2.5 s and 7.5 s), with a hiss
// of breaking foam on each crest.
engine::AudioClipPtr MakeWaves(double seconds) {
  Synth s(seconds, true);
  s.NoiseBed(1.0f, Band{60.0f, 700.0f}, 11);
  s.Swell(2, 0.8f, 0.5f);
  const Envelope foam{0.5f, 0.3f, 0.7f, 1.6f};
  s.Noise(2.5 - 0.4, 0.9, 0.25f, Band{1500.0f, 6000.0f}, foam, 12);
  s.Noise(7.5 - 0.4, 0.9, 0.22f, Band{1500.0f, 6000.0f}, foam, 13);
  s.Normalize(0.2f);
  return s.ToClip(std::string(SoundClips::kWaves));
}

// A rising brass call, a held major chord, two booms and a scatter of crackles.
engine::AudioClipPtr MakeFireworks(double seconds) {
  Synth s(seconds, true);
  const Envelope brass{0.02f, 0.1f, 0.8f, 0.1f};
  constexpr std::array<float, 4> call{67, 72, 76, 79};
  for (std::size_t i = 0; i < call.size(); ++i) {
    double len = i + 1 == call.size() ? 0.5 : 0.13;
    s.Tone(0.15 * static_cast<double>(i), len, Hz(call[i]), 0.25f, Waveform::Saw, brass);
  }
  s.Chord(1.1, 1.1, {Hz(72), Hz(76), Hz(79), Hz(84)}, 0.5f, Waveform::Saw, Envelope{0.05f, 0.3f, 0.6f, 0.6f});
  // Filtered at this point, only the brass is dulled; the booms and crackles added below keep
  // their full range.
  s.LowPass(4000.0f);
  const Envelope boom{0.002f, 0.1f, 0.4f, 0.6f};
  for (double at : {0.05, 1.5}) {
    s.Noise(at, 0.08, 0.6f, Band{0.0f, 180.0f}, boom, static_cast<std::uint32_t>(at * 100 + 7));
    s.Sweep(at, 0.15, 90.0f, 35.0f, 0.5f, Waveform::Sine, boom);
  }
  // The fixed seed repeats the same scatter on each run. Start, length and level are drawn in that
  // order, so an extra draw would change the crackles after it.
  engine::Random random(2024);
  for (int i = 0; i < 60; ++i) {
    double at = random.Range(0.0f, 3.0f);
    float len = random.Range(0.003f, 0.015f);
    s.Noise(at, len, random.Range(0.1f, 0.4f), Band{2500.0f, 0.0f}, Envelope{0.0005f, len, 0.0f, 0.01f},
            static_cast<std::uint32_t>(100 + i));
  }
  s.Normalize(0.4f);
  return s.ToClip(std::string(SoundClips::kFireworks));
}

engine::AudioClipPtr MakeButtonClick(double seconds) {
  Synth s(seconds, false);
  // Attack and decay fill the 0.025 s of the tones, and the 0.015 s release ends them at 0.04 s,
  // the length in the table.
  const Envelope tick{0.001f, 0.024f, 0.0f, 0.015f};
  s.Tone(0.0, 0.025, 1800.0f, 0.5f, Waveform::Sine, tick);
  s.Tone(0.0, 0.025, 900.0f, 0.3f, Waveform::Triangle, tick);
  s.Noise(0.0, 0.004, 0.3f, Band{2000.0f, 0.0f}, Envelope{0.0005f, 0.003f, 0.0f, 0.003f}, 5);
  s.Normalize(0.4f);
  return s.ToClip(std::string(SoundClips::kButtonClick));
}

// Two falling sweeps a fifth apart, the classic "you lost" slide.
engine::AudioClipPtr MakeFailure(double seconds) {
  Synth s(seconds, false);
  const Envelope fall{0.01f, 0.2f, 0.7f, 0.15f};
  // Both sweeps drop two octaves in the same time, 440 to 110 and 293.7 to 73.4, so the fifth
  // between them holds all the way.
  s.Sweep(0.0, 0.85, 440.0f, 110.0f, 0.5f, Waveform::Triangle, fall);
  s.Sweep(0.0, 0.85, 293.7f, 73.4f, 0.15f, Waveform::Square, fall);
  s.LowPass(3000.0f);
  s.Normalize(0.5f);
  return s.ToClip(std::string(SoundClips::kFailure));
}

// Every partial completes whole cycles in the two-second loop, so the rumble
// repeats exactly; the boat raises its pitch with speed.
engine::AudioClipPtr MakeBoatEngine(double seconds) {
  Synth s(seconds, true);
  // Full level from the first sample to the last: an attack or release would be heard as a dip at
  // the loop point.
  const Envelope held{0.0f, 0.0f, 1.0f, 0.0f};
  s.Tone(0.0, 2.0, 50.0f, 0.5f, Waveform::Saw, held);
  s.Tone(0.0, 2.0, 25.0f, 0.3f, Waveform::Square, held);
  s.Tone(0.0, 2.0, 100.0f, 0.15f, Waveform::Sine, held);
  s.NoiseBed(0.4f, Band{30.0f, 300.0f}, 21);
  s.LowPass(400.0f);
  s.Swell(20, 0.3f);
  s.Normalize(0.18f);
  return s.ToClip(std::string(SoundClips::kBoatEngine));
}

engine::AudioClipPtr MakeWater(double seconds) {
  Synth s(seconds, true);
  s.NoiseBed(1.0f, Band{300.0f, 3000.0f}, 31);
  s.Swell(3, 0.5f);
  // Three and seven swells share no common factor, so together they repeat only once per loop.
  s.Swell(7, 0.4f, 0.3f);
  engine::Random random(77);
  for (int i = 0; i < 8; ++i) {
    s.Noise(random.Range(0.0f, 3.0f), 0.06, 0.5f, Band{500.0f, 5000.0f}, Envelope{0.01f, 0.05f, 0.3f, 0.2f},
            static_cast<std::uint32_t>(40 + i));
  }
  s.Normalize(0.15f);
  return s.ToClip(std::string(SoundClips::kWater));
}

// Four strokes a loop, alternate arms a little apart in level.
engine::AudioClipPtr MakeSwimming(double seconds) {
  Synth s(seconds, true);
  s.NoiseBed(0.08f, Band{200.0f, 1500.0f}, 51);
  const Envelope stroke{0.03f, 0.08f, 0.35f, 0.3f};
  for (int i = 0; i < 4; ++i) {
    float level = i % 2 == 0 ? 0.5f : 0.4f;
    // Strokes at 0, 0.6, 1.2 and 1.8 s leave the same 0.6 s step before the 2.4 s loop restarts.
    s.Noise(0.6 * i, 0.1, level, Band{400.0f, 4000.0f}, stroke, static_cast<std::uint32_t>(60 + i));
  }
  s.Normalize(0.2f);
  return s.ToClip(std::string(SoundClips::kSwimming));
}

struct ClipRecipe {
  std::string_view name;
  bool loop;
  double seconds;  // known before the clip is made, so a deferred clip has its length
  engine::AudioClipPtr (*make)(double seconds);
};

// Names must be unique, since FindRecipe returns the first match; the order here is the order
// Names reports.
constexpr std::array<ClipRecipe, 9> kRecipes{{
    {SoundClips::kMenuMusic, true, 8.0, MakeMenuMusic},
    {SoundClips::kGamePlayMusic, true, 8.0, MakeGamePlayMusic},
    {SoundClips::kWaves, true, 10.0, MakeWaves},
    {SoundClips::kFireworks, true, 3.0, MakeFireworks},
    {SoundClips::kButtonClick, false, 0.04, MakeButtonClick},
    {SoundClips::kFailure, false, 1.0, MakeFailure},
    {SoundClips::kBoatEngine, true, 2.0, MakeBoatEngine},
    {SoundClips::kWater, true, 3.0, MakeWater},
    {SoundClips::kSwimming, true, 2.4, MakeSwimming},
}};

// The pointer stays valid for the whole run because it points into the constant table, which lets
// Get capture it in a deferred maker.
const ClipRecipe* FindRecipe(std::string_view name) {
  for (const ClipRecipe& r : kRecipes) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

}  // namespace

engine::AudioClipPtr SoundClips::Get(std::string_view name) {
  const ClipRecipe* recipe = FindRecipe(name);
  if (recipe == nullptr) return nullptr;
  static std::mutex mutex;
  static std::map<std::string_view, engine::AudioClipPtr> made;
  std::lock_guard lock(mutex);
  // Keyed by the table's own name, not the caller's view, whose text may be gone after the call. A
  // first request creates an empty entry here.
  engine::AudioClipPtr& clip = made[recipe->name];
  if (!clip) {
    // Uses the same seconds the maker gets, since the count announced here has to agree with the
    // samples made later.
    const auto frames = static_cast<std::size_t>(
        std::max(1.0, std::round(recipe->seconds * engine::AudioClip::kDefaultSampleRate)));
    // The lock covers storing the clip, not synthesising it, so asking for music does not hold up
    // other callers.
    clip = std::make_shared<const engine::AudioClip>(std::string(recipe->name), 1, frames,
                                                      [recipe] { return recipe->make(recipe->seconds)->Samples(); });
  }
  return clip;
}

bool SoundClips::IsLoop(std::string_view name) {
  const ClipRecipe* recipe = FindRecipe(name);
  return recipe != nullptr && recipe->loop;
}

const std::vector<std::string_view>& SoundClips::Names() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const ClipRecipe& r : kRecipes) all.push_back(r.name);
    return all;
  }();
  return names;
}

// SoundLibrary reads a file for each name listed here, so a new file effect must be added to this
// list; Get returns null for these names.
const std::vector<std::string_view>& SoundClips::FileEffects() {
  static const std::vector<std::string_view> names = {kSwimmerReached, kPeopleAboard, kHoldTick,
                                                      kHoldComplete,   kBoatHitLand,  kCountdownTick,
                                                      kLevelWon,       kHazardWarning};
  return names;
}

}  // namespace game
