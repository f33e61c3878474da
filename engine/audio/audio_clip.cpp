#include "engine/audio/audio_clip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {
  if (channels_ == 2 && samples_.size() % 2 != 0) samples_.pop_back();
}

}  // namespace engine
