// links: rb_engine_audio
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Drives an AudioMixer without an audio device: clips with known samples go in through Play,
// Render is called by hand, and the interleaved stereo output is compared with values worked out
// from gain, pan, pitch and clip length. Playback advances by the number of frames rendered, not
// by the clock, so a test can stop one frame short of a clip's end and then step over it. The
// fixture gives each test a new mixer with two groups and three exposed parameters, so settings do
// not carry over. The last test drops this lockstep and renders on a second thread while the main
// thread changes voices and parameters.
AudioClipPtr Constant(float level, std::size_t frames, int sampleRate = AudioMixer::kSampleRate) {
  return std::make_shared<const AudioClip>("constant", 1, std::vector<float>(frames, level), sampleRate);
}

// Every frame differs, so a skipped, repeated or misplaced frame shows.
AudioClipPtr Ramp(std::size_t frames) {
  std::vector<float> s(frames);
  for (std::size_t i = 0; i < frames; ++i) s[i] = 0.8f * static_cast<float>(i) / static_cast<float>(frames);  // under the limiter
  return std::make_shared<const AudioClip>("ramp", 1, std::move(s));
}

// The buffer holds two floats per frame, left then right. Voices keep their position in the mixer,
// so consecutive calls continue the same playback.
std::vector<float> Render(AudioMixer& mixer, std::size_t frames) {
  std::vector<float> out(2 * frames);
  mixer.Render(out.data(), frames);
  return out;
}

float Left(const std::vector<float>& out, std::size_t frame) { return out[2 * frame]; }

class AudioMixerTest : public ::testing::Test {
 protected:
  // Groups come first, because exposing a parameter on a group that does not exist fails. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(mixer_.AddGroup("Music"));
    ASSERT_TRUE(mixer_.AddGroup("GameSound"));
    ASSERT_TRUE(mixer_.ExposeParameter("musicVolume", "Music"));
    ASSERT_TRUE(mixer_.ExposeParameter("gameSound", "GameSound"));
    ASSERT_TRUE(mixer_.ExposeParameter("masterVolume", AudioMixer::kMasterGroup));
  }
  // Loops go to Music by default and one-shots to GameSound, so a test can silence one kind
  // through its group's parameter and leave the other audible.
  VoiceId PlayLoop(AudioClipPtr clip, const std::string& group = "Music") {
    return mixer_.Play({std::move(clip), group, true, 1.0f, 1.0f});
  }
  VoiceId PlayOnce(AudioClipPtr clip, float pitch = 1.0f) {
    return mixer_.Play({std::move(clip), "GameSound", false, pitch, 1.0f});
  }
  AudioMixer mixer_;
};

// gain is the expected linear factor, 10^(dB/20) of the summed levels: -6 and -6 make -12 dB,
// which is about 0.251.
struct LevelCase {
  float musicDb;
  float masterDb;
  float gain;
};

TEST_F(AudioMixerTest, GroupAttenuationScalesEverySample) {
  const LevelCase cases[] = {
      {0.0f, 0.0f, 1.0f},         // a fresh install's level is full level
      {-80.0f, 0.0f, 0.0f},       // the bottom of the slider is silence
      {-120.0f, 0.0f, 0.0f},
      {-6.0f, 0.0f, 0.501f},
      {-20.0f, 0.0f, 0.1f},
      {20.0f, 0.0f, 10.0f},
      {35.0f, 0.0f, 10.0f},       // boosts stop at +20 dB
      {-6.0f, -6.0f, 0.251f},     // the parent's attenuation adds to the child's
      {0.0f, -80.0f, 0.0f},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.musicDb << " dB, master " << c.masterDb << " dB");
    // The mixer is shared by all the cases, so the loop left from the previous one would add to
    // this mix.
    mixer_.StopAll();
    ASSERT_TRUE(mixer_.SetFloat("musicVolume", c.musicDb));
    ASSERT_TRUE(mixer_.SetFloat("masterVolume", c.masterDb));
    // At 0.05 even the +20 dB case reaches just 0.5, which keeps the limiter out of the result.
    // The 300-frame loop wraps three times within the 1000 rendered frames.
    VoiceId id = PlayLoop(Constant(0.05f, 300));
    std::vector<float> out = Render(mixer_, 1000);
    for (float s : out) {
      // The formula alone would leave a factor of 0.0001 at -80 dB, so the exact comparison
      // demands true silence there.
      if (c.gain == 0.0f) {
        ASSERT_EQ(s, 0.0f);
      } else {
        ASSERT_NEAR(s, 0.05f * c.gain, 0.05f * c.gain * 1e-3f);
      }
    }
    EXPECT_TRUE(mixer_.IsPlaying(id));
  }
}

TEST_F(AudioMixerTest, ParametersKeepTheirValueAndRejectUnknownNames) {
  // A value unlike the 0 dB default, so a failed GetFloat that wrote to its output would show.
  float value = 1.0f;
  EXPECT_FALSE(mixer_.SetFloat("musicvolume", -10.0f));
  EXPECT_FALSE(mixer_.GetFloat("nothing", value));
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(mixer_.ExposeParameter("effects", "NoSuchGroup"));
  EXPECT_FALSE(mixer_.AddGroup("Music"));
  EXPECT_FALSE(mixer_.AddGroup("Voices", "NoSuchGroup"));

  ASSERT_TRUE(mixer_.GetFloat("musicVolume", value));
  EXPECT_EQ(value, 0.0f);
  // The last two lie outside the range that changes the gain, yet they must read back as set: the
  // limits apply to the sound, not to the stored parameter.
  for (float db : {-12.5f, -80.0f, -200.0f, 42.0f}) {
    ASSERT_TRUE(mixer_.SetFloat("gameSound", db));
    ASSERT_TRUE(mixer_.GetFloat("gameSound", value));
    EXPECT_EQ(value, db);
  }
}

TEST_F(AudioMixerTest, OneShotsStartedApartOverlap) {
  AudioClipPtr click = Constant(0.3f, 1000);
  VoiceId first = PlayOnce(click);
  std::vector<float> head = Render(mixer_, 200);  // about 4.5 ms
  VoiceId second = PlayOnce(click);
  EXPECT_TRUE(mixer_.IsPlaying(first));
  // The first click has 800 of its 1000 frames left, so both sound for 800 frames (0.3 + 0.3), the
  // second alone for the next 200, and the last 100 are silent.
  std::vector<float> tail = Render(mixer_, 1100);

  for (std::size_t f = 0; f < 200; ++f) ASSERT_FLOAT_EQ(Left(head, f), 0.3f) << f;
  for (std::size_t f = 0; f < 800; ++f) ASSERT_FLOAT_EQ(Left(tail, f), 0.6f) << f;
  for (std::size_t f = 800; f < 1000; ++f) ASSERT_FLOAT_EQ(Left(tail, f), 0.3f) << f;
  for (std::size_t f = 1000; f < 1100; ++f) ASSERT_EQ(Left(tail, f), 0.0f) << f;
  EXPECT_FALSE(mixer_.IsPlaying(first));
  EXPECT_FALSE(mixer_.IsPlaying(second));
  EXPECT_EQ(mixer_.VoiceCount(), 0u);
}

TEST_F(AudioMixerTest, LoopWrapsWithoutASeam) {
  constexpr std::size_t kLength = 100;
  AudioClipPtr ramp = Ramp(kLength);
  VoiceId id = PlayLoop(ramp);
  // Odd block sizes put the wrap in the middle of a block.
  std::vector<float> out;
  // The first wrap, at frame 100, falls on frame 63 of the second block, because the first block
  // took 37. The position must therefore carry over between calls.
  for (std::size_t block : {37u, 250u, 63u}) {
    std::vector<float> part = Render(mixer_, block);
    out.insert(out.end(), part.begin(), part.end());
  }
  for (std::size_t f = 0; f < out.size() / 2; ++f) {
    ASSERT_EQ(out[2 * f], ramp->Samples()[f % kLength]) << f;
    ASSERT_EQ(out[2 * f + 1], ramp->Samples()[f % kLength]) << f;
  }
  EXPECT_TRUE(mixer_.IsPlaying(id));
}

TEST_F(AudioMixerTest, StereoClipKeepsItsChannels) {
  // Four samples in two channels make two frames, so nine rendered frames also loop. Mixing down
  // to mono would give -0.1 on both sides.
  auto clip = std::make_shared<const AudioClip>("stereo", 2, std::vector<float>{0.2f, -0.4f, 0.2f, -0.4f});
  (void)PlayLoop(clip);
  std::vector<float> out = Render(mixer_, 9);
  for (std::size_t f = 0; f < 9; ++f) {
    EXPECT_FLOAT_EQ(out[2 * f], 0.2f);
    EXPECT_FLOAT_EQ(out[2 * f + 1], -0.4f);
  }
}

// A voice placed to one side turns the other side down and keeps its own; an
// unplaced one is unchanged on both, and a moved voice follows at the next block.
TEST_F(AudioMixerTest, PanTurnsDownTheFarSide) {
  // The far side is scaled by 1 - |pan|: -0.5 leaves the left at 0.2 and halves the right to 0.1.
  // A pan of 7 acts as 1, and NaN acts as centre.
  const struct {
    float pan, left, right;
  } cases[] = {{0, 0.2f, 0.2f}, {1, 0, 0.2f}, {-0.5f, 0.2f, 0.1f}, {7, 0, 0.2f}, {NAN, 0.2f, 0.2f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pan);
    mixer_.StopAll();
    (void)mixer_.Play({Constant(0.2f, 300), "Music", true, 1.0f, 1.0f, c.pan});
    std::vector<float> out = Render(mixer_, 5);
    EXPECT_FLOAT_EQ(out[0], c.left);
    EXPECT_FLOAT_EQ(out[1], c.right);
  }
  mixer_.StopAll();
  VoiceId id = mixer_.Play({Constant(0.2f, 300), "Music", true, 1.0f, 1.0f, 0.0f});
  mixer_.SetPan(id, -1);
  std::vector<float> out = Render(mixer_, 5);
  // Indexes 8 and 9 are the two channels of the block's last frame.
  EXPECT_FLOAT_EQ(out[8], 0.2f);
  EXPECT_FLOAT_EQ(out[9], 0.0f);
}

// framesToEnd is the clip's 1000 frames times the mixer rate, divided by pitch times clip rate: at
// 22050 Hz and pitch 1 that is 2000.
struct PitchCase {
  float pitch;
  int sampleRate;
  std::size_t framesToEnd;
};

TEST_F(AudioMixerTest, PitchChangesHowLongAOneShotLasts) {
  const PitchCase cases[] = {
      {1.0f, 44100, 1000},
      {2.0f, 44100, 500},    // an octave up plays twice as fast
      {0.5f, 44100, 2000},
      {1.0f, 22050, 2000},   // a clip made at half the rate plays at its own speed
  };
  for (const PitchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " at " << c.sampleRate << " Hz");
    VoiceId id = PlayOnce(Constant(0.5f, 1000, c.sampleRate), c.pitch);
    // Stops one frame short of the end, so the next block of two holds the last audible frame and
    // the first silent one.
    std::vector<float> out = Render(mixer_, c.framesToEnd - 1);
    EXPECT_FLOAT_EQ(Left(out, c.framesToEnd - 2), 0.5f);
    EXPECT_TRUE(mixer_.IsPlaying(id));
    out = Render(mixer_, 2);
    // At pitch 0.5 the last output frame reads position 999.5, past the clip's final frame, so its
    // exact level is left open.
    EXPECT_GT(Left(out, 0), 0.0f);
    EXPECT_EQ(Left(out, 1), 0.0f);
    EXPECT_FALSE(mixer_.IsPlaying(id));
  }
}

TEST_F(AudioMixerTest, PitchInterpolatesBetweenFrames) {
  AudioClipPtr ramp = Ramp(1000);
  const std::vector<float>& in = ramp->Samples();
  VoiceId id = PlayOnce(ramp, 2.0f);
  std::vector<float> fast = Render(mixer_, 100);
  // Changing the pitch must keep the position: 100 frames at double speed have brought the voice
  // to source frame 200.
  mixer_.SetPitch(id, 0.5f);
  std::vector<float> slow = Render(mixer_, 100);
  for (std::size_t f = 0; f < 100; ++f) ASSERT_FLOAT_EQ(Left(fast, f), in[2 * f]);
  for (std::size_t f = 0; f < 100; ++f) {
    // Odd output frames fall halfway between two source frames: f = 1 reads position 200.5, the
    // mean of in[200] and in[201].
    std::size_t i = 200 + f / 2;
    float expected = f % 2 == 0 ? in[i] : (in[i] + in[i + 1]) / 2;
    ASSERT_NEAR(Left(slow, f), expected, 1e-6f) << f;
  }
}

TEST_F(AudioMixerTest, StopSilencesAVoiceAtOnce) {
  VoiceId loop = PlayLoop(Constant(0.4f, 64));
  VoiceId once = PlayOnce(Constant(0.2f, 5000));
  Render(mixer_, 128);
  mixer_.Stop(loop);
  EXPECT_FALSE(mixer_.IsPlaying(loop));
  EXPECT_TRUE(mixer_.IsPlaying(once));
  for (float s : Render(mixer_, 128)) ASSERT_FLOAT_EQ(s, 0.2f);
  mixer_.Stop(once);
  // Stopping a voice twice, or an id this test never received, must do no harm.
  mixer_.Stop(once);
  mixer_.Stop(VoiceId{12345});
  for (float s : Render(mixer_, 128)) ASSERT_EQ(s, 0.0f);
}

TEST_F(AudioMixerTest, VolumeAndGroupFollowTheVoice) {
  VoiceId id = PlayLoop(Constant(0.4f, 64));
  mixer_.SetVolume(id, 0.5f);
  EXPECT_FLOAT_EQ(Render(mixer_, 8)[0], 0.2f);
  ASSERT_TRUE(mixer_.SetFloat("gameSound", -80.0f));
  mixer_.SetGroup(id, "GameSound");
  EXPECT_EQ(Render(mixer_, 8)[0], 0.0f);
  mixer_.SetGroup(id, "NoSuchGroup");  // falls back to the master group
  // The level is 0.4 * 0.5 again, so the voice's own volume has survived both group changes.
  EXPECT_FLOAT_EQ(Render(mixer_, 8)[0], 0.2f);
}

TEST_F(AudioMixerTest, SilentOneShotStillEndsOnTime) {
  ASSERT_TRUE(mixer_.SetFloat("gameSound", -80.0f));
  VoiceId id = PlayOnce(Constant(0.5f, 1000));
  // A silent voice must still advance. If muted voices were skipped, the click would resume when
  // the group is turned up again.
  Render(mixer_, 999);
  EXPECT_TRUE(mixer_.IsPlaying(id));
  Render(mixer_, 1);
  EXPECT_FALSE(mixer_.IsPlaying(id));
}

TEST_F(AudioMixerTest, LoudMixIsLimitedBelowFullScaleAndRecovers) {
  for (float level : {0.3f, -0.3f}) {
    // A mixer of its own for each sign, so limiter state and meter counts start afresh.
    AudioMixer mixer;
    // Five voices at 0.3 add up to 1.5, beyond full scale.
    for (int i = 0; i < 5; ++i) (void)mixer.Play({Constant(level, 64), AudioMixer::kMasterGroup, true, 1.0f, 1.0f});
    for (float s : Render(mixer, 4410)) {
      ASSERT_LE(std::fabs(s), AudioMixer::kLimiterCeiling);
      ASSERT_GT(s * level, 0.0f);  // turned down, never flipped or silenced
    }
    const AudioMixer::MeterReading loud = mixer.Meter();
    EXPECT_EQ(loud.fullScaleSamples, 0u);
    EXPECT_EQ(loud.limitedFrames, 4410u);  // a steady overload is held down on every frame
    // The peak must also come close to the ceiling, so turning the mix down further than needed
    // fails too.
    EXPECT_NEAR(loud.peak, AudioMixer::kLimiterCeiling, 1e-4f);

    // A quiet mix afterwards comes back to its own level within a second.
    mixer.StopAll();
    (void)mixer.Play({Constant(level / 2, 64), AudioMixer::kMasterGroup, true, 1.0f, 1.0f});
    (void)Render(mixer, AudioMixer::kSampleRate);
    for (float s : Render(mixer, 64)) ASSERT_NEAR(s, level / 2, 1e-3f);
  }
}

TEST_F(AudioMixerTest, MeterReadsTheLastSecondOnly) {
  VoiceId loud = PlayLoop(Constant(0.5f, 64));
  (void)Render(mixer_, AudioMixer::kSampleRate / 2);
  // Half a second at 0.5 is followed by a full second at 0.1, which must push the loud part out of
  // the meter's window. For a constant signal the rms equals the peak.
  mixer_.Stop(loud);
  (void)PlayLoop(Constant(0.1f, 64));
  (void)Render(mixer_, AudioMixer::kSampleRate);
  const AudioMixer::MeterReading m = mixer_.Meter();
  EXPECT_NEAR(m.peak, 0.1f, 1e-5f);
  EXPECT_NEAR(m.rms, 0.1f, 1e-4f);
  EXPECT_NEAR(m.seconds, 1.0, 0.01);
}

TEST_F(AudioMixerTest, ADeferredClipIsMadeOnlyWhenHeardOrWhenADevicePlaysIt) {
  int made = 0;
  auto deferred = [&made] {
    // The clip declares 100 frames up front, so its length is known before the function that makes
    // the samples has run.
    return std::make_shared<const AudioClip>("later", 1, 100, [&made] {
      ++made;
      return std::vector<float>(60, 0.25f);  // short: padded with silence
    });
  };
  AudioClipPtr clip = deferred();
  EXPECT_EQ(clip->Frames(), 100u);
  (void)PlayOnce(clip);
  EXPECT_EQ(made, 0);
  std::vector<float> out = Render(mixer_, 100);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(out[2 * 59], 0.25f);
  EXPECT_EQ(out[2 * 60], 0.0f);
  (void)Render(mixer_, 10);
  EXPECT_EQ(made, 1);

  AudioMixer device;
  // With this set, Play itself makes the samples, before any call to Render. A second clip is
  // needed because the first one has already been made.
  device.SetPrepareOnPlay(true);
  AudioClipPtr other = deferred();
  (void)device.Play({other, AudioMixer::kMasterGroup, false, 1.0f, 1.0f});
  EXPECT_EQ(made, 2);
  EXPECT_TRUE(other->IsPrepared());
}

TEST_F(AudioMixerTest, UnrenderedClicksAreCappedAndSpareTheLoops) {
  VoiceId music = PlayLoop(Constant(0.1f, 64));
  // The loop is the oldest voice here, so dropping voices purely by age would end the music first.
  for (std::size_t i = 0; i < AudioMixer::kMaxVoices + 40; ++i) (void)PlayOnce(Constant(0.1f, 64));
  EXPECT_EQ(mixer_.VoiceCount(), AudioMixer::kMaxVoices);
  EXPECT_TRUE(mixer_.IsPlaying(music));
}

TEST_F(AudioMixerTest, EmptyClipPlaysNothing) {
  // Play answers with an id that tests false when there is nothing to play, and no voice is added.
  EXPECT_FALSE(mixer_.Play({nullptr, "Music", true, 1.0f, 1.0f}));
  EXPECT_FALSE(PlayOnce(Constant(0.5f, 0)));
  EXPECT_EQ(mixer_.VoiceCount(), 0u);
}

// The audio device renders on its own thread while the game changes the mix.
TEST_F(AudioMixerTest, RenderingThreadAndMainThreadShareTheMixer) {
  std::atomic<bool> done{false};
  std::atomic<long> blocks{0};
  std::atomic<bool> sane{true};
  std::thread audio([&] {
    std::vector<float> out(2 * 256);
    while (!done.load()) {
      mixer_.Render(out.data(), 256);
      for (float s : out) {
        // Written as a negated range check so that NaN, which fails both comparisons, counts as
        // bad too.
        if (!(s >= -1.0f && s <= 1.0f)) sane = false;
      }
      ++blocks;
    }
  });
  while (blocks.load() == 0) std::this_thread::yield();

  AudioClipPtr loop = Ramp(333);
  AudioClipPtr click = Constant(0.2f, 400);
  std::vector<VoiceId> ids;
  // Case 0 comes up first, so ids is filled before other cases index it. Many of those ids belong
  // to voices that have ended or been stopped, and calls on them must be harmless.
  for (int i = 0; i < 20000; ++i) {
    switch (i % 6) {
      case 0: ids.push_back(PlayLoop(loop, i % 12 == 0 ? "Music" : "GameSound")); break;
      case 1: ids.push_back(PlayOnce(click, 0.5f + static_cast<float>(i % 7) / 2)); break;
      case 2: EXPECT_TRUE(mixer_.SetFloat(i % 4 == 0 ? "musicVolume" : "gameSound", static_cast<float>(-(i % 90)))); break;
      case 3: mixer_.SetPitch(ids[static_cast<std::size_t>(i) % ids.size()], 1.5f); break;
      case 4: mixer_.Stop(ids[static_cast<std::size_t>(i * 7) % ids.size()]); break;
      case 5: {
        float db = 0;
        (void)mixer_.IsPlaying(ids.back());
        EXPECT_TRUE(mixer_.GetFloat("gameSound", db));
        mixer_.SetVolume(ids.front(), 0.3f);
        break;
      }
    }
  }
  mixer_.StopAll();
  done = true;
  // Joining first leaves one thread rendering for the final check and lets the audio thread finish
  // with the mixer before the fixture is destroyed.
  audio.join();

  EXPECT_TRUE(sane.load());
  EXPECT_GT(blocks.load(), 0);
  for (float s : Render(mixer_, 64)) ASSERT_EQ(s, 0.0f);
}

}  // namespace
}  // namespace engine
