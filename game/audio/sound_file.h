#pragma once
// The game's one-shot effects are files, one per sound (assets/sounds/NAME.json,
// format in the README beside them): a length, a peak and a list of notes,
// sweeps and noise bursts that the synthesiser adds up, then an optional
// low-pass and high-pass. A sound designer changes a file and hears it at the
// next start, without touching code. Files are read strictly: an unknown key,
// a missing one, a key given twice, a value of the wrong kind or out of range
// is refused with a message naming the file and the field, and the sound is
// then not played. A file is read as every other file is (bounded, never
// waiting on a FIFO in its place).
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace game {

struct SoundFileLimits {
  static constexpr std::size_t kFileBytes = 16 * 1024;
  static constexpr double kLongest = 4.0;  // seconds: a one-shot, not music
  static constexpr int kParts = 64;
  static constexpr double kLowestHz = 20, kHighestHz = 20000;
};

// The clip a sound file describes, named `clipName`; on a fault, null and
// `error` says where ("hold_tick.json: parts[2]: \"hz\" must be ...").
engine::AudioClipPtr ParseSoundFile(std::string_view text, const std::string& fileName, const std::string& clipName,
                                    std::string& error);
engine::AudioClipPtr LoadSoundFile(const std::filesystem::path& path, const std::string& clipName,
                                   std::string& error);

// The file a clip is read from: "HoldTick" is hold_tick.json.
std::string SoundFileName(std::string_view clipName);

// Every effect the game plays from a file, read once per folder and shared by
// the process. A file that fails leaves its clip out; the fault is kept.
class SoundLibrary {
 public:
  explicit SoundLibrary(const std::filesystem::path& folder);
  static const SoundLibrary& Shared(const std::filesystem::path& folder);

  // Null when the clip's file could not be read.
  engine::AudioClipPtr Clip(std::string_view name) const;
  // Clip name to fault, for the files that failed.
  const std::map<std::string, std::string, std::less<>>& Errors() const { return errors_; }

 private:
  std::map<std::string, engine::AudioClipPtr, std::less<>> clips_;
  std::map<std::string, std::string, std::less<>> errors_;
};

}  // namespace game
