// The mix heard through a whole level: nothing at full scale, and the boat's
// engine and the water sit under the music instead of drowning it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_mixer.h"
#include "game/level/level_manager.h"
#include "support/piloted_game.h"

namespace {

// Gathers squares over many blocks and takes the root once, so the result is the loudness of the
// whole phase; with no samples it is 0.
struct PhaseLoudness {
  double sumSquares = 0;
  std::size_t samples = 0;
  void Add(const std::vector<float>& block) {
    for (float s : block) sumSquares += double(s) * s;
    samples += block.size();
  }
  double Rms() const { return samples ? std::sqrt(sumSquares / double(samples)) : 0; }
};

TEST(SoundMix, ABoatLevelNeverReachesFullScaleAndTheBoatSitsUnderTheMusic) {
  constexpr double kFps = 20;
  testing_support::PilotedGame game(kFps);
  auto* mixer = game.Rt().FindService<engine::AudioMixer>();
  ASSERT_NE(mixer, nullptr);
  // One game frame's worth of stereo sound: at 44,100 Hz and 20 frames a second, 2,205 frames or
  // 4,410 floats.
  std::vector<float> block(2 * std::size_t(engine::AudioMixer::kSampleRate / kFps));
  PhaseLoudness onFoot, inBoat;
  const game::LevelResult result = game.Play(15, 1, [&] {
    // Rendered before the early return, so the meter also covers frames in which neither phase is
    // active.
    mixer->Render(block.data(), block.size() / 2);
    const game::LevelManager* director = game::LevelManager::Instance;
    if (!director || !director->BoatControls || !director->ThirdPersonControls) return;
    if (director->BoatControls->ActiveInHierarchy()) inBoat.Add(block);
    else if (director->ThirdPersonControls->ActiveInHierarchy()) onFoot.Add(block);
  });
  ASSERT_EQ(result.outcome, game::LevelResult::Outcome::Complete);
  const engine::AudioMixer::MeterReading meter = mixer->Meter();
  EXPECT_EQ(meter.fullScaleSamples, 0u);
  EXPECT_LE(meter.peak, engine::AudioMixer::kLimiterCeiling);
  // An empty phase has a loudness of 0, which for the boat would pass the last check without a
  // sound heard.
  ASSERT_GT(onFoot.samples, 0u);
  ASSERT_GT(inBoat.samples, 0u);
  std::printf("rms on foot %.3f, in the boat %.3f, limited frames %llu\n", onFoot.Rms(), inBoat.Rms(),
              static_cast<unsigned long long>(meter.limitedFrames));
  // A factor of 1.5 lets the boat phase be about 3.5 dB louder than walking.
  EXPECT_LT(inBoat.Rms(), 1.5 * onFoot.Rms());
}

}  // namespace
