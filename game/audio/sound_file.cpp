/*
 * Turns sound files into clips in two stages: the text is read and checked in full at once, while
 * the samples are made later from the checked values. SoundLibrary derives each file's name from
 * the clip's, LoadSoundFile reads its text and ParseSoundFile checks it. The readers below throw a
 * JsonFault at the first fault; ParseSoundFile turns it into a null clip and a message, which the
 * library keeps under the clip's name. Shared hands out one library per folder.
 */
#include "game/audio/sound_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/json/json_entry.h"
#include "engine/platform/file_system.h"
#include "game/audio/sound_clips.h"

namespace game {
namespace {

using Json = nlohmann::json;
using engine::JsonQuoted;
using Range = engine::JsonRange;
using Limits = SoundFileLimits;

constexpr engine::JsonLimits kTextLimits{16, 16, "a sound can use"};
constexpr Range kLength{0, Limits::kLongest, true};
constexpr Range kStart{0, Limits::kLongest};
constexpr Range kLevel{0, 1};
constexpr Range kPeak{0, 1, true};
constexpr Range kHz{Limits::kLowestHz, Limits::kHighestHz};
// Starts at 0, unlike kHz, because the edges of a noise band are 0 when left out.
constexpr Range kOpenHz{0, Limits::kHighestHz};
constexpr Range kEnvelopeTime{0, Limits::kLongest};

// Gives every object of a sound file the same text limits, so a reader states only the place and
// the keys it accepts.
class Entry : public engine::JsonEntry {
 public:
  Entry(const Json& j, std::string where, std::initializer_list<const char*> keys)
      : JsonEntry(j, std::move(where), keys, kTextLimits) {}
};

// Nothing is returned after Fail, so this relies on Fail throwing.
engine::Waveform ReadWave(const Entry& e) {
  const std::string w = e.String("wave");
  if (w == "sine") return engine::Waveform::Sine;
  if (w == "triangle") return engine::Waveform::Triangle;
  if (w == "square") return engine::Waveform::Square;
  if (w == "saw") return engine::Waveform::Saw;
  e.Fail("\"wave\" is " + JsonQuoted(w) + ", not sine, triangle, square or saw");
}

// Without an envelope the part gets the synthesiser's default one. Within an envelope each field
// left out keeps its own default, so a file can set the release alone.
engine::Envelope ReadEnvelope(const Entry& part) {
  engine::Envelope env;
  if (!part.Has("envelope")) return env;
  const Entry e(part.Raw("envelope"), part.Where() + ": envelope", {"attack", "decay", "sustain", "release"});
  env.attack = e.Number("attack", kEnvelopeTime, env.attack);
  env.decay = e.Number("decay", kEnvelopeTime, env.decay);
  env.sustain = e.Number("sustain", kLevel, env.sustain);
  env.release = e.Number("release", kEnvelopeTime, env.release);
  return env;
}

// One part read and checked now, added to the synthesiser when the clip's
// samples are made.
using Part = std::function<void(engine::Synth&)>;

Part ReadPart(const Json& j, const std::string& where) {
  // The kind is read from the raw JSON before any Entry exists, because it decides which keys are
  // accepted: "hz" belongs to a tone, "fromHz" and "toHz" to a sweep.
  if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string())
    throw engine::JsonFault{where, "needs a \"kind\": tone, sweep or noise"};
  const std::string kind = j["kind"].get<std::string>();
  if (kind == "tone") {
    const Entry e(j, where, {"kind", "at", "length", "hz", "level", "wave", "envelope"});
    const double at = e.Number("at", kStart, 0), length = e.Number("length", kLength);
    const float hz = e.Number("hz", kHz), level = e.Number("level", kLevel);
    const engine::Waveform wave = ReadWave(e);
    const engine::Envelope env = ReadEnvelope(e);
    // Captures copies, since the JSON and the Entry are gone by the time the samples are made. The
    // same holds for the other two kinds.
    return [=](engine::Synth& s) { s.Tone(at, length, hz, level, wave, env); };
  } else if (kind == "sweep") {
    const Entry e(j, where, {"kind", "at", "length", "fromHz", "toHz", "level", "wave", "envelope"});
    const double at = e.Number("at", kStart, 0), length = e.Number("length", kLength);
    const float fromHz = e.Number("fromHz", kHz), toHz = e.Number("toHz", kHz), level = e.Number("level", kLevel);
    const engine::Waveform wave = ReadWave(e);
    const engine::Envelope env = ReadEnvelope(e);
    return [=](engine::Synth& s) { s.Sweep(at, length, fromHz, toHz, level, wave, env); };
  } else if (kind == "noise") {
    const Entry e(j, where, {"kind", "at", "length", "level", "lowHz", "highHz", "envelope", "seed"});
    const engine::Band band{e.Number("lowHz", kOpenHz, 0), e.Number("highHz", kOpenHz, 0)};
    // Compared only when an upper edge is given: "lowHz" 500 alone passes, while 500 with a
    // "highHz" of 500 or 400 is refused.
    if (band.highHz > 0 && band.lowHz >= band.highHz) e.Fail("\"lowHz\" must be below \"highHz\"");
    // Noise without a seed uses 1 rather than a random one, so the synthesiser is given the same
    // seed at every start.
    const auto seed = std::uint32_t(e.Has("seed") ? e.Int("seed", 0, 1'000'000) : 1);
    const double at = e.Number("at", kStart, 0), length = e.Number("length", kLength);
    const float level = e.Number("level", kLevel);
    const engine::Envelope env = ReadEnvelope(e);
    return [=](engine::Synth& s) { s.Noise(at, length, level, band, env, seed); };
  }
  throw engine::JsonFault{where, "unknown kind " + JsonQuoted(kind) + " (tone, sweep or noise)"};
}

// "parts[2]: envelope", as the other faults name a place.
std::string DuplicateKeyFault(const engine::JsonDuplicateKey& d) {
  std::string where;
  for (const auto& step : d.path) {
    if (const std::string* key = std::get_if<std::string>(&step)) {
      where += (where.empty() ? "" : ": ") + *key;
    } else {
      where += "[" + std::to_string(std::get<std::size_t>(step)) + "]";
    }
  }
  return (where.empty() ? "" : where + ": ") + "key " + JsonQuoted(d.key) +
         " is given twice (one object holds each key once)";
}

}  // namespace

// Each capital is lowered and, except at the start, gets an underscore before it: "BoatHitLand"
// gives "boat_hit_land.json". Two capitals in a row are split as well, so "ABTest" would give
// "a_b_test.json".
std::string SoundFileName(std::string_view clipName) {
  std::string file;
  for (std::size_t i = 0; i < clipName.size(); ++i) {
    const char c = clipName[i];
    // The cast matters: isupper and tolower are undefined for a negative char.
    if (std::isupper(static_cast<unsigned char>(c))) {
      if (i > 0) file += '_';
      file += char(std::tolower(static_cast<unsigned char>(c)));
    } else {
      file += c;
    }
  }
  return file + ".json";
}

engine::AudioClipPtr ParseSoundFile(std::string_view text, const std::string& fileName, const std::string& clipName,
                                    std::string& error) {
  // LoadSoundFile has already bounded the text; this check covers callers that pass text directly,
  // and comes before any parsing.
  if (text.size() > Limits::kFileBytes) {
    error = fileName + ": larger than the " + std::to_string(Limits::kFileBytes / 1024) + " kB a sound file can be";
    return nullptr;
  }
  std::optional<engine::JsonDuplicateKey> duplicate;
  const Json root = engine::ParseJsonOnce(text, duplicate);
  if (root.is_discarded()) {
    error = fileName + ": not valid JSON";
    return nullptr;
  }
  // A repeated key is reported through its own variable, not as invalid JSON, so it needs this
  // separate check before any value is read.
  if (duplicate) {
    error = fileName + ": " + DuplicateKeyFault(*duplicate);
    return nullptr;
  }
  // The readers may throw from any depth. Only JsonFault is caught here, so other exceptions, such
  // as running out of memory, pass through to the caller.
  try {
    const Entry top(root, "", {"length", "peak", "lowPass", "highPass", "parts"});
    const double length = top.Number("length", kLength);
    const Json& parts = top.Array("parts", Limits::kParts);
    if (parts.empty()) top.Fail("\"parts\" must hold at least one tone, sweep or noise");
    std::vector<Part> steps;
    for (std::size_t i = 0; i < parts.size(); ++i) steps.push_back(ReadPart(parts[i], "parts[" + std::to_string(i) + "]"));
    // An absent filter stays nullopt and its step is skipped when the samples are made, so there
    // is no default cut-off.
    const std::optional<float> lowPass = top.Has("lowPass") ? std::optional<float>(top.Number("lowPass", kHz)) : std::nullopt;
    const std::optional<float> highPass =
        top.Has("highPass") ? std::optional<float>(top.Number("highPass", kHz)) : std::nullopt;
    const float peak = top.Number("peak", kPeak);
    error.clear();
    // Every fault is found now; the samples are made the first time the clip
    // is heard (a headless run never hears one), with the frame count the
    // synthesiser gives the same length.
    constexpr int kRate = engine::AudioClip::kDefaultSampleRate;
    // A length shorter than half a sample rounds to 0 and is raised to one frame, so the clip is
    // never empty.
    const auto frames = std::size_t(std::max(1.0, std::round(double(length) * kRate)));
    // The function owns copies of the parts and settings, as it runs after this call has returned.
    return std::make_shared<const engine::AudioClip>(clipName, 1, frames, [=] {
      engine::Synth s(length, false);
      for (const Part& step : steps) step(s);
      if (lowPass) s.LowPass(*lowPass);
      if (highPass) s.HighPass(*highPass);
      // Comes last because adding parts and filtering both change the level; the peak in the file
      // is that of the finished sound.
      s.Normalize(peak);
      return s.Samples();
    }, kRate);
  } catch (const engine::JsonFault& f) {
    // The place is empty for a fault in the top object itself, and the message then goes straight
    // from the file name to the fault.
    error = fileName + ": " + (f.where.empty() ? "" : f.where + ": ") + f.what;
    return nullptr;
  }
}

engine::AudioClipPtr LoadSoundFile(const std::filesystem::path& path, const std::string& clipName,
                                   std::string& error) {
  const std::string name = path.filename().string();
  // Bounded and without blocking: a FIFO in a sound's place must not hold up the start.
  auto text = engine::ReadFileText(path, Limits::kFileBytes);
  if (!text) {
    // Too large a file is stopped in the read, so the message is worded as in ParseSoundFile and
    // reads the same from either.
    if (text.fault == engine::ReadFault::TooLarge)
      error = name + ": larger than the " + std::to_string(Limits::kFileBytes / 1024) + " kB a sound file can be";
    else if (text.fault == engine::ReadFault::Missing)
      error = name + ": cannot be read";
    else
      error = name + ": cannot be read: " + text.reason;
    return nullptr;
  }
  return ParseSoundFile(*text.value, name, clipName, error);
}

SoundLibrary::SoundLibrary(const std::filesystem::path& folder) {
  // One bad file does not stop the rest: each name goes to clips_ or, with its message, to
  // errors_.
  for (std::string_view name : SoundClips::FileEffects()) {
    std::string error;
    if (engine::AudioClipPtr clip = LoadSoundFile(folder / SoundFileName(name), std::string(name), error))
      clips_.emplace(std::string(name), std::move(clip));
    else
      errors_.emplace(std::string(name), "sounds/" + error);
  }
}

const SoundLibrary& SoundLibrary::Shared(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::unique_ptr<SoundLibrary>> libraries;
  // Held while a library is being built, so two threads asking for the same folder at once read
  // its files only once; the second waits.
  std::lock_guard lock(mutex);
  // The path is normalised so that "assets/./sounds" and "assets/sounds" share one library.
  // Entries are never removed, so the returned reference stays valid until the statics are
  // destroyed at exit.
  auto& slot = libraries[folder.lexically_normal()];
  if (!slot) slot = std::make_unique<SoundLibrary>(folder);
  return *slot;
}

engine::AudioClipPtr SoundLibrary::Clip(std::string_view name) const {
  // The map's std::less<> lets a string_view be looked up without building a string.
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

}  // namespace game
