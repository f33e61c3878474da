// links: rb_front_sdl
#include "engine/front/sdl/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace engine {
namespace {

TEST(SdlAudioOutputTest, DevicePullsTheMixThroughTheCallback) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer mixer;
  SdlAudioOutput output(mixer);
  ASSERT_TRUE(output.Open()) << output.Error();
  EXPECT_TRUE(output.IsOpen());
  EXPECT_TRUE(output.Open());  // a second open keeps the same device

  auto clip = std::make_shared<const AudioClip>("blip", 1, std::vector<float>(2048, 0.1f));
  VoiceId id = mixer.Play({clip, AudioMixer::kMasterGroup, false, 1.0f, 1.0f});
  // The dummy device consumes buffers in real time on its own thread; this only
  // waits for it to get through 2048 frames, with a bound far above the ~50 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (mixer.IsPlaying(id) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_FALSE(mixer.IsPlaying(id));
  output.Close();
  EXPECT_FALSE(output.IsOpen());
}

TEST(SdlAudioOutputTest, MissingDeviceFailsWithSdlsReason) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioMixer mixer;
  SdlAudioOutput output(mixer);
  EXPECT_FALSE(output.Open());
  EXPECT_FALSE(output.IsOpen());
  EXPECT_NE(output.Error().find("audio"), std::string::npos) << output.Error();
  EXPECT_GT(output.Error().size(), std::string("audio: cannot start SDL audio: ").size()) << output.Error();
}

}  // namespace
}  // namespace engine
