// links: rb_engine_audio
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {
namespace {

// Runs AudioSource components inside a Runtime and renders the mixer by hand, so that component
// state and actual samples are checked together. Load builds a scene with one object and returns
// its source; the tests then change the object or the source and read the result from IsPlaying,
// the mixer's voice count and the level at the end of a rendered block. The fixture adds the mixer
// as a service before a scene loads, while the last test runs without one.
AudioClipPtr Constant(float level, std::size_t frames) {
  return std::make_shared<const AudioClip>("constant", 1, std::vector<float>(frames, level));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : mixer_(rt_.AddService(std::make_unique<AudioMixer>())) {
    mixer_.AddGroup("Music");
    mixer_.AddGroup("GameSound");
    mixer_.ExposeParameter("gameSound", "GameSound");
  }
  // One scene with a single object carrying a source; `setUp` configures it.
  AudioSource& Load(bool active, const std::function<void(AudioSource&)>& setUp) {
    // Filled in by the scene's builder while LoadImmediate runs. The builder refers to locals of
    // this call, so it serves just the load made here.
    AudioSource* made = nullptr;
    rt_.GetScenes().SetBuildList({{"Test", [&](Scene& s) {
                         GameObject& obj = s.CreateObject("Sound", nullptr, active);
                         made = &obj.AddComponent<AudioSource>();
                         setUp(*made);
                       }},
                      {"Empty", [](Scene&) {}}});
    rt_.GetScenes().LoadImmediate("Test");
    return *made;
  }
  float RenderLevel(std::size_t frames = 64) {
    std::vector<float> out(2 * frames);
    mixer_.Render(out.data(), frames);
    // The left sample of the block's last frame, so a test sees the level after the whole block
    // has passed; frames must be at least 1.
    return out[2 * frames - 2];
  }
  // Declared before mixer_, whose initializer adds the service to it. The runtime owns the mixer,
  // and mixer_ merely refers to it.
  Runtime rt_;
  AudioMixer& mixer_;
};

TEST_F(AudioSourceTest, PlaysWhileItsObjectIsActive) {
  AudioSource& music = Load(false, [](AudioSource& s) {
    s.SetClip(Constant(0.25f, 100));
    s.SetLoop(true);
    s.SetOutputGroup("Music");
  });
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(RenderLevel(), 0.0f);

  // The second turn shows that each activation starts the clip again, not just the first.
  for (int turn = 0; turn < 2; ++turn) {
    music.Owner().SetActive(true);
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FLOAT_EQ(RenderLevel(300), 0.25f);  // past the clip's end: it loops
    music.Owner().SetActive(false);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ(RenderLevel(), 0.0f);
  }
  EXPECT_EQ(mixer_.VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeWaitsForPlay) {
  AudioSource& source = Load(true, [](AudioSource& s) {
    s.SetClip(Constant(0.5f, 1000));
    s.SetPlayOnAwake(false);
  });
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(RenderLevel(500), 0.5f);
  source.Play();  // from the start again, not a second voice
  EXPECT_EQ(mixer_.VoiceCount(), 1u);
  // Counted from the restart, this leaves one frame to go. Had playback continued from frame 500,
  // the clip would have ended already.
  RenderLevel(999);
  EXPECT_TRUE(source.IsPlaying());
  RenderLevel(1);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapThroughTheOutputGroup) {
  AudioSource& effects = Load(true, [](AudioSource& s) {
    s.SetPlayOnAwake(false);
    s.SetOutputGroup("GameSound");
    s.SetVolume(0.5f);
  });
  AudioClipPtr click = Constant(0.4f, 1000);
  effects.PlayOneShot(click);
  RenderLevel(100);
  effects.PlayOneShot(click);
  EXPECT_EQ(effects.PlayingOneShots(), 2u);
  EXPECT_FLOAT_EQ(RenderLevel(100), 0.4f);  // two clicks at half volume each

  ASSERT_TRUE(mixer_.SetFloat("gameSound", -80.0f));
  EXPECT_EQ(RenderLevel(100), 0.0f);
  ASSERT_TRUE(mixer_.SetFloat("gameSound", 0.0f));
  effects.PlayOneShot(click, 0.5f);
  // The third click adds 0.4 * 0.5 * 0.5 = 0.1 to the 0.4 of the other two.
  EXPECT_FLOAT_EQ(RenderLevel(100), 0.5f);

  // The first click has now had 1050 frames, the second 950 and the third 750. The muted block
  // counts as well.
  RenderLevel(650);  // the first click has run its 1000 frames, the others have not
  EXPECT_EQ(effects.PlayingOneShots(), 2u);
  effects.PlayOneShot(nullptr);
  EXPECT_EQ(effects.PlayingOneShots(), 2u);
}

TEST_F(AudioSourceTest, PitchReachesTheVoiceThatIsPlaying) {
  AudioSource& source = Load(true, [](AudioSource& s) { s.SetClip(Constant(0.5f, 1000)); });
  RenderLevel(100);
  source.SetPitch(2.0f);
  // After 100 frames at normal pitch, the remaining 900 last 450 at double pitch, so the voice
  // ends on the very next frame.
  RenderLevel(449);
  EXPECT_TRUE(source.IsPlaying());
  RenderLevel(1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.Pitch(), 2.0f);
}

TEST_F(AudioSourceTest, InactiveSourcePlaysNothing) {
  AudioSource& source = Load(false, [](AudioSource& s) { s.SetPlayOnAwake(false); });
  source.SetClip(Constant(0.5f, 100));
  source.Play();
  source.PlayOneShot(Constant(0.5f, 100));
  EXPECT_EQ(mixer_.VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, LeavingTheSceneStopsEverything) {
  AudioSource& source = Load(true, [](AudioSource& s) {
    s.SetClip(Constant(0.5f, 100));
    s.SetLoop(true);
  });
  source.PlayOneShot(Constant(0.5f, 5000));
  EXPECT_EQ(mixer_.VoiceCount(), 2u);
  // Both the loop and the one-shot must go with the scene, although the one-shot still had
  // thousands of frames to play.
  rt_.GetScenes().LoadImmediate("Empty");
  EXPECT_EQ(mixer_.VoiceCount(), 0u);
}

// With no mixer service each call must be accepted and do nothing audible, so scenes also work in
// a runtime without sound.
TEST(AudioSourceWithoutMixer, StaysQuiet) {
  Runtime rt;
  AudioSource* source = nullptr;
  rt.GetScenes().SetBuildList({{"Test", [&](Scene& s) {
                      source = &s.CreateObject("Sound").AddComponent<AudioSource>();
                      source->SetClip(Constant(0.5f, 100));
                    }}});
  rt.GetScenes().LoadImmediate("Test");
  source->Play();
  source->PlayOneShot(Constant(0.5f, 100));
  source->SetPitch(1.5f);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->PlayingOneShots(), 0u);
}

}  // namespace
}  // namespace engine
