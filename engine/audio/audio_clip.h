#pragma once
// A piece of sound held in memory: float samples, interleaved when stereo.
// Clips are immutable once made and shared by every voice that plays them, so a
// clip outlives the voices even when its owner lets go mid-playback.
//
// A deferred clip knows its length from the start but makes its samples only
// when they are first asked for: a run that never renders sound (headless,
// without a device) never pays for synthesising music it would not hear.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  // `channels` is 1 or 2 (anything else is taken as 1); a trailing partial frame
  // of a stereo buffer is dropped.
  AudioClip(std::string name, int channels, std::vector<float> samples,
            int sampleRate = kDefaultSampleRate);

  using Maker = std::function<std::vector<float>()>;
  // `make` runs once, on whichever thread first needs the samples; what it
  // returns is cut or padded with silence to `frames`.
  AudioClip(std::string name, int channels, std::size_t frames, Maker make,
            int sampleRate = kDefaultSampleRate);

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  const std::vector<float>& Samples() const {
    Prepare();
    return samples_;
  }
  std::size_t Frames() const { return frames_; }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate_; }
  // Makes a deferred clip's samples now; a no-op for any other clip.
  void Prepare() const;
  bool IsPrepared() const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::size_t frames_ = 0;
  bool deferred_ = false;
  mutable std::atomic<bool> prepared_{false};
  mutable Maker make_;
  mutable std::once_flag made_;
  mutable std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
