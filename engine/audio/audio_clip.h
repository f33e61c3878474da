#pragma once
// A piece of sound held in memory: float samples, interleaved when stereo.
// Clips are immutable once made and shared by every voice that plays them, so a
// clip outlives the voices even when its owner lets go mid-playback.
#include <cstddef>
#include <memory>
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

  const std::string& Name() const { return name_; }
  int SampleRate() const { return sampleRate_; }
  int Channels() const { return channels_; }
  const std::vector<float>& Samples() const { return samples_; }
  std::size_t Frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  double Seconds() const { return static_cast<double>(Frames()) / sampleRate_; }

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
