#pragma once
// The desktop's sound device. SDL calls back on its own audio thread for every
// buffer, and the callback simply asks the mixer to render into it; the mixer
// is built for exactly that hand-over.
#include <cstdint>
#include <string>

namespace engine {

class AudioMixer;

class SdlAudioOutput {
 public:
  static constexpr int kBufferFrames = 1024;

  explicit SdlAudioOutput(AudioMixer& mixer) : mixer_(mixer) {}
  ~SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // Opens the default device at 44100 Hz, float stereo, and starts playback.
  // A machine without sound is no fault of the game: false, with SDL's reason in
  // Error(), and the game runs on silent.
  bool Open(int bufferFrames = kBufferFrames);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  const std::string& Error() const { return error_; }

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  AudioMixer& mixer_;
  std::uint32_t device_ = 0;
  bool subsystemStarted_ = false;
  std::string error_;
};

}  // namespace engine
