#include "engine/front/sdl/sdl_audio_output.h"

#include <SDL.h>

#include "engine/audio/audio_mixer.h"

namespace engine {

SdlAudioOutput::~SdlAudioOutput() { Close(); }

bool SdlAudioOutput::Open(int bufferFrames) {
  if (IsOpen()) return true;
  error_.clear();
  // The audio subsystem is reference-counted by SDL, so this works whether or
  // not the window has already called SDL_Init.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = std::string("audio: cannot start SDL audio: ") + SDL_GetError();
    return false;
  }
  subsystemStarted_ = true;

  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames > 0 && bufferFrames <= 8192 ? bufferFrames : kBufferFrames);
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have;
  // No allowed changes: SDL converts for us if the hardware wants another format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error_ = std::string("audio: cannot open the sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    return false;
  }
  // Clips are made as they are played, on the main thread, never in the callback.
  mixer_.SetPrepareOnPlay(true);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Close() {
  if (device_ != 0) {
    // Closing waits for a running callback, so the mixer is never used after this.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
  float* samples = reinterpret_cast<float*>(stream);
  output->mixer_.Render(samples, frames);
}

}  // namespace engine
