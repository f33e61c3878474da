/*
 * Builds sound clips either from finished samples or from a maker that runs on the first Prepare,
 * once for all threads that share the clip.
 */
#include "engine/audio/audio_clip.h"

#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      channels_(channels == 2 ? 2 : 1),
      samples_(std::move(samples)) {
  if (channels_ == 2 && samples_.size() % 2 != 0) samples_.pop_back();
  frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

AudioClip::AudioClip(std::string name, int channels, std::size_t frames, Maker make, int sampleRate)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      channels_(channels == 2 ? 2 : 1),
      frames_(frames),
      deferred_(true),
      make_(std::move(make)) {}

void AudioClip::Prepare() const {
  std::call_once(made_, [this] {
    if (make_) {
      samples_ = make_();
      make_ = nullptr;
      // Frames() was fixed before the maker ran, so the buffer must match it: 100 stereo frames
      // need 200 floats.
      samples_.resize(frames_ * static_cast<std::size_t>(channels_), 0.0f);
    }
    prepared_.store(true, std::memory_order_release);
  });
}

// The acquire pairs with the release in Prepare, so a thread that reads true there also sees the
// finished samples.
bool AudioClip::IsPrepared() const { return prepared_.load(std::memory_order_acquire) || !deferred_; }

}  // namespace engine
