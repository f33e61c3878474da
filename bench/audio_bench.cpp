// One second of the busiest mix the game can make: every loop at once plus two
// effects, rendered in the sound device's 1024-frame blocks. The device needs a
// second of audio every second; the goal is under 2 ms of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "game/audio/sound_clips.h"

namespace {

using game::SoundClips;

void MixOneSecondOfEverything(benchmark::State& state) {
  const float enginePitch = static_cast<float>(state.range(0)) / 100.0f;
  engine::AudioMixer mixer;
  mixer.AddGroup("Music");
  mixer.AddGroup("GameSound");
  mixer.ExposeParameter("musicVolume", "Music");
  mixer.ExposeParameter("gameSound", "GameSound");
  mixer.SetFloat("musicVolume", -6.0f);
  mixer.SetFloat("gameSound", -3.0f);

  struct Loop {
    std::string_view clip;
    const char* group;
    float pitch;
  };
  const Loop loops[] = {
      {SoundClips::kMenuMusic, "Music", 1.0f},     {SoundClips::kGamePlayMusic, "Music", 1.0f},
      {SoundClips::kWaves, "GameSound", 1.0f},     {SoundClips::kFireworks, "GameSound", 1.0f},
      {SoundClips::kBoatEngine, "GameSound", enginePitch}, {SoundClips::kWater, "GameSound", 1.0f},
      {SoundClips::kSwimming, "GameSound", 1.0f},
  };
  for (const Loop& l : loops) {
    (void)mixer.Play({SoundClips::Get(l.clip), l.group, true, l.pitch, 0.8f});
  }
  engine::AudioClipPtr click = SoundClips::Get(SoundClips::kButtonClick);
  engine::AudioClipPtr failure = SoundClips::Get(SoundClips::kFailure);

  constexpr std::size_t kBlock = 1024;
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    engine::VoiceId a = mixer.Play({click, "GameSound", false, 1.0f, 1.0f});
    engine::VoiceId b = mixer.Play({failure, "GameSound", false, 1.0f, 1.0f});
    for (std::size_t done = 0; done < engine::AudioMixer::kSampleRate; done += kBlock) {
      mixer.Render(out.data(), std::min<std::size_t>(kBlock, engine::AudioMixer::kSampleRate - done));
      benchmark::DoNotOptimize(out.data());
    }
    mixer.Stop(a);
    mixer.Stop(b);
  }
  state.counters["voices"] = static_cast<double>(std::size(loops) + 2);
}

// 100: every clip at its own pitch; 130: the boat's engine revved up, the
// interpolating path.
BENCHMARK(MixOneSecondOfEverything)->Arg(100)->Arg(130)->Unit(benchmark::kMillisecond);

}  // namespace
