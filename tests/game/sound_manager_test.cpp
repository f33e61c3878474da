// links: rb_game_scenes
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/prefs/preferences.h"
#include "game/audio/sound_clips.h"
#include "game/audio/sound_manager.h"
#include "game/core/pref_keys.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_runtime.h"
#include "engine/ui/view_camera.h"
#include "support/event_recorder.h"
#include "support/temp_dir.h"

namespace game {
namespace {

using engine::AudioClipPtr;
using engine::AudioMixer;
using engine::Json;
using Samples = std::vector<float>;

constexpr std::size_t kBlock = 4096;

Samples RenderFrom(AudioMixer& mixer, std::size_t frames) {
  // Output is interleaved stereo, two floats to a frame. Each call moves the mixer on, so
  // successive calls return successive stretches of sound.
  Samples out(2 * frames);
  mixer.Render(out.data(), frames);
  return out;
}

// Taken over both channels together; the samples must not be empty, as the sum is divided by their
// count.
float Rms(const Samples& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return float(std::sqrt(sum / double(s.size())));
}

// Asks for exact zeros, so a sound that is merely very quiet does not pass as muted.
bool Silent(const Samples& s) {
  for (float v : s)
    if (v != 0.0f) return false;
  return true;
}

// What one clip sounds like on its own at full level, `skip` frames in.
Samples Alone(const AudioClipPtr& clip, bool loop, std::size_t skip, std::size_t frames, float pitch = 1.0f) {
  // A mixer of its own, with the clip on the master group, keeps the game's volumes and other
  // sounds out. Tests compare this with what the game's mixer renders, often sample for sample.
  AudioMixer mixer;
  (void)mixer.Play({clip, AudioMixer::kMasterGroup, loop, pitch, 1.0f});
  // Rendering and dropping the first frames brings the clip to the wanted position.
  if (skip) RenderFrom(mixer, skip);
  return RenderFrom(mixer, frames);
}

// The game's services on a fresh data folder, placed by its own builders.
class SoundManagerTest : public ::testing::Test {
 protected:
  // Each test starts with a booted game; one that needs other settings or a preset store calls
  // Boot again.
  SoundManagerTest() { Boot(); }

  // Starts a run on the same data folder; `beforeLoad` may preset the store.
  void Boot(const std::function<void(engine::Preferences&)>& beforeLoad = {}) {
    // The old run ends before the new one is made, and the events are cleared after that, so
    // nothing it recorded is counted in the new run.
    rt_.reset();
    events_.Clear();
    rt_ = std::make_unique<engine::Runtime>();
    // Listening starts before the services are installed, so events from their setup are caught as
    // well.
    events_.Listen(rt_->GetEvents());
    RunSetup setup;
    setup.dataDir = temp_.Path();
    InstallServices(*rt_, setup);
    // The store exists by now but no scene has been loaded, so the sound manager finds the preset
    // values when it starts.
    if (beforeLoad) beforeLoad(Prefs());
    // Every scene places the services again, as the game's builders do, so each later load also
    // tests that the first set stays in charge.
    rt_->GetScenes().SetBuildList({{"First", [this](engine::Scene& s) { PlaceServices(s, config_); }},
                       {"Other", [this](engine::Scene& s) { PlaceServices(s, config_); }},
                       {"Copy", [this](engine::Scene& s) {
                          PlaceServices(s, config_);
                          // A copy whose own music would be heard if it lived.
                          engine::GameObject& obj = s.CreateObject("SoundManager");
                          copy_ = &obj.AddComponent<SoundManager>();
                          copyMade_ = true;
                          auto& music = s.CreateObject("Music", &obj).AddComponent<engine::AudioSource>();
                          music.SetClip(SoundClips::Get(SoundClips::kFireworks));
                          music.SetLoop(true);
                        }}});
    rt_->GetScenes().LoadImmediate("First");
    rt_->Frame(1.0 / 60);
    // Fetched anew on each boot, since the previous pointers belonged to the runtime that was
    // reset.
    sound_ = SoundManager::Instance;
    mixer_ = rt_->FindService<AudioMixer>();
  }

  engine::Preferences& Prefs() { return *rt_->FindService<engine::Preferences>(); }
  float Parameter(const char* name) const {
    // If the parameter is unknown the value stays NaN, which equals nothing, so the caller's
    // comparison fails too.
    float value = std::nanf("");
    EXPECT_TRUE(mixer_->GetFloat(name, value)) << name;
    return value;
  }
  std::vector<Json> Of(const std::string& type) const { return events_.Of(type); }
  std::vector<Json> PrefSets(const std::string& key) const {
    std::vector<Json> out;
    for (const Json& e : Of("pref_set"))
      if (e["key"] == key) out.push_back(e);
    return out;
  }
  Samples Render(std::size_t frames = kBlock) { return RenderFrom(*mixer_, frames); }

  testing_support::TempDir temp_;
  GameConfig config_;
  testing_support::EventRecorder events_;
  // Declared after the folder and the recorder, hence destroyed before them: both are still there
  // while the runtime shuts down.
  std::unique_ptr<engine::Runtime> rt_;
  SoundManager* sound_ = nullptr;
  AudioMixer* mixer_ = nullptr;
  bool copyMade_ = false;
  // A weak reference, so that a destroyed copy reads as empty instead of dangling.
  engine::WeakRef<SoundManager> copy_;
};

// An empty optional means the key is not in the store; the two plain floats are the mixer levels
// expected after the start.
struct StoredVolumes {
  std::optional<float> music, sound;
  float musicDb, soundDb;
};

TEST_F(SoundManagerTest, StartAppliesTheStoredVolumesAndTheMusicIsHeardAtThatLevel) {
  const StoredVolumes cases[] = {
      {std::nullopt, std::nullopt, 0.0f, 0.0f},  // a fresh install is fully audible
      {-12.5f, -3.0f, -12.5f, -3.0f},
      {-80.0f, 0.0f, -80.0f, 0.0f},
  };
  for (const StoredVolumes& c : cases) {
    SCOPED_TRACE(c.musicDb);
    // The data folder is shared by all the boots of a test, so both keys are deleted first and no
    // case sees the values of the one before.
    Boot([&](engine::Preferences& prefs) {
      prefs.DeleteKey(PrefKeys::BG_MUSIC_VOLUME);
      prefs.DeleteKey(PrefKeys::SOUND_VOLUME);
      if (c.music) prefs.SetFloat(PrefKeys::BG_MUSIC_VOLUME, *c.music);
      if (c.sound) prefs.SetFloat(PrefKeys::SOUND_VOLUME, *c.sound);
    });
    ASSERT_NE(sound_, nullptr);
    EXPECT_EQ(Parameter("musicVolume"), c.musicDb);
    EXPECT_EQ(Parameter("gameSound"), c.soundDb);

    sound_->StartMainMenuLoop();
    Samples heard = Render();
    Samples full = Alone(sound_->MainBackgroundLoop->Clip(), true, 0, kBlock);
    const float gain = engine::DecibelsToGain(c.musicDb);
    // The -80 dB case must come out as a gain of exactly 0. A plain conversion would give 0.0001,
    // far too quiet for the loudness check in the other branch.
    if (gain == 0.0f) {
      EXPECT_TRUE(Silent(heard));
    } else {
      EXPECT_GT(Rms(heard), 0.01f);
      // With only the music playing, each sample is the clip's own times the gain; -12.5 dB gives
      // about 0.237.
      for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_NEAR(heard[i], full[i] * gain, 1e-6f) << i;
    }
  }
}

// Member pointers let the same steps run for music and sound: change moves the mixer level, store
// writes the preference.
struct VolumeControl {
  const char* name;
  const char* parameter;
  const char* key;
  void (SoundManager::*change)(float);
  void (SoundManager::*store)(float);
};

TEST_F(SoundManagerTest, PreviewStoresNothingSavingLeavesTheMixerAndBackRestoresTheStoredLevel) {
  const VolumeControl controls[] = {
      {"music", "musicVolume", PrefKeys::BG_MUSIC_VOLUME, &SoundManager::ChangeMusicVolume,
       &SoundManager::SetBackgroundMusicVolume},
      {"sound", "gameSound", PrefKeys::SOUND_VOLUME, &SoundManager::ChangeSoundVolume,
       &SoundManager::SetSoundVolume},
  };
  for (const VolumeControl& c : controls) {
    SCOPED_TRACE(c.name);
    Boot();
    SoundManager& s = *sound_;
    (s.*c.change)(-20.0f);
    EXPECT_EQ(Parameter(c.parameter), -20.0f);
    EXPECT_TRUE(PrefSets(c.key).empty());
    // Nothing has been stored yet, so going back means the default of 0 dB.
    s.SetPreviuosValues();
    EXPECT_EQ(Parameter(c.parameter), 0.0f);

    (s.*c.change)(-30.25f);
    (s.*c.change)(-5.0f);
    (s.*c.store)(-30.25f);  // the second settings view stores without touching the mixer
    EXPECT_EQ(Parameter(c.parameter), -5.0f);
    auto sets = PrefSets(c.key);
    // One store, one event: neither the previews nor the return to the stored level may write the
    // preference.
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]["kind"], "float");
    EXPECT_EQ(sets[0]["value"].get<float>(), -30.25f);
    // Storing does not ask for a flush, yet the boot below must find the level in the shared data
    // folder.
    EXPECT_TRUE(Of("pref_flush").empty());
    s.SetPreviuosValues();
    EXPECT_EQ(Parameter(c.parameter), -30.25f);

    Boot();  // the next run's start applies the saved level
    EXPECT_EQ(Parameter(c.parameter), -30.25f);
    // The next control then boots on a store without this key.
    rt_->FindService<engine::Preferences>()->DeleteKey(c.key);
  }
}

TEST_F(SoundManagerTest, GroupAtMinus80RendersSilenceWhileTheMusicMovesOn) {
  sound_->StartMainMenuLoop();
  AudioClipPtr music = sound_->MainBackgroundLoop->Clip();
  sound_->ChangeMusicVolume(-80.0f);
  sound_->ChangeSoundVolume(-80.0f);
  sound_->PlayButtonClickSound();
  EXPECT_TRUE(Silent(Render()));
  sound_->ChangeMusicVolume(0.0f);
  // The muted block still moved the music on, so it resumes at frame 4096 and not at the start.
  // The click's group stays at -80 dB, which leaves the music alone in this block.
  EXPECT_EQ(Render(), Alone(music, true, kBlock, kBlock));
}

TEST_F(SoundManagerTest, EachSceneStartSwitchesTheLoops) {
  // The order is menu music, level music, waves; the expected vectors below follow it.
  auto playing = [this] {
    return std::vector<bool>{sound_->MainBackgroundLoop->IsPlaying(), sound_->GamePlayLoop->IsPlaying(),
                             sound_->WavesSound->IsPlaying()};
  };
  auto menuStart = [this] {
    sound_->StartMainMenuLoop();
    sound_->StopWavesLoop();
    sound_->StopGamePlayLoop();
  };
  auto levelStart = [this] {
    sound_->StopMainMenuLoop();
    sound_->StartGamePlayLoop();
    sound_->StartWavesLoop();
  };
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(Silent(Render()));
  menuStart();
  EXPECT_EQ(playing(), (std::vector<bool>{true, false, false}));
  // The menu loop plays on through the load, so the level's start has to stop it as well as start
  // its own loops.
  rt_->GetScenes().Load("Other");
  rt_->Frame(1.0 / 60);
  levelStart();
  EXPECT_EQ(playing(), (std::vector<bool>{false, true, true}));
  Json state;
  sound_->Describe(state);
  EXPECT_EQ(state["sound"]["playing"], Json::array({"GamePlayLoop", "WavesSound"}));
  EXPECT_EQ(state["sound"]["levels"]["musicVolume"], 0.0f);
  EXPECT_GT(Rms(Render()), 0.01f);
  sound_->ChangeMusicVolume(-80.0f);  // the waves are game sound, not music
  EXPECT_GT(Rms(Render()), 0.001f);
  menuStart();
  EXPECT_EQ(playing(), (std::vector<bool>{true, false, false}));
}

TEST_F(SoundManagerTest, SecondSoundManagerDestroysItselfAndTheMusicGoesOn) {
  sound_->StartMainMenuLoop();
  AudioClipPtr music = sound_->MainBackgroundLoop->Clip();
  Samples before = Render();

  rt_->GetScenes().Load("Copy");
  rt_->Frame(1.0 / 60);
  // Shows that the builder did run, so an empty copy_ means the copy was destroyed and not that it
  // was never made.
  EXPECT_TRUE(copyMade_);
  EXPECT_FALSE(copy_);
  EXPECT_EQ(SoundManager::Instance, sound_);
  sound_->StartMainMenuLoop();  // the menu's start asks again

  EXPECT_EQ(before, Alone(music, true, 0, kBlock));
  // Asking for a loop that already plays must not restart it, or this block would match frame 0
  // again. Exact equality also rules out the copy's fireworks being mixed in.
  EXPECT_EQ(Render(), Alone(music, true, kBlock, kBlock));
}

TEST_F(SoundManagerTest, TwoQuickClicksOverlap) {
  constexpr std::size_t kApart = 300;  // the click lasts over 1,300 frames
  AudioClipPtr click = sound_->ButtonClick;
  sound_->PlayButtonClickSound();
  Samples first = Render(kApart);
  sound_->PlayButtonClickSound();
  EXPECT_EQ(sound_->SoundEffects->PlayingOneShots(), 2u);
  Samples second = Render(kBlock);

  EXPECT_EQ(first, Alone(click, false, 0, kApart));
  // The first click is 300 frames in when the second begins, so the block is the sum of the two at
  // different positions. A second play that cut off the first would lose the early part.
  Samples early = Alone(click, false, kApart, kBlock);
  Samples late = Alone(click, false, 0, kBlock);
  for (std::size_t i = 0; i < second.size(); ++i) ASSERT_NEAR(second[i], early[i] + late[i], 1e-6f) << i;

  auto sounds = Of("sound");
  ASSERT_EQ(sounds.size(), 2u);
  for (const Json& e : sounds) {
    EXPECT_EQ(e["clip"], "ButtonClick");
    EXPECT_EQ(e["group"], "GameSound");
  }
}

TEST_F(SoundManagerTest, FailurePlaysOnceAndAMissingClipIsSkipped) {
  sound_->PlayFailure();
  EXPECT_EQ(Render(), Alone(sound_->FailureClip, false, 0, kBlock));
  sound_->ButtonClick = nullptr;
  sound_->FailureClip = nullptr;
  sound_->PlayButtonClickSound();
  sound_->PlayFailure();
  // A null clip leaves no trace: no event is sent and no voice is taken.
  auto sounds = Of("sound");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0]["clip"], "Failure");
  // The failure clip lasts at least 0.8 s, or 35280 frames, so after one block of 4096 it is still
  // the one playing.
  EXPECT_EQ(sound_->SoundEffects->PlayingOneShots(), 1u);
}

// The shipped effects are the sound manager's; one at a place right of the view
// is heard more on the right, and its event says where it happened.
TEST_F(SoundManagerTest, AnEffectInTheWorldIsPannedAndReportedWithItsPlace) {
  // Must be set before Boot, because the builders read config_ while the scene loads.
  config_.assetsDir = RB_ASSETS_DIR;
  Boot();
  for (std::string_view name : SoundClips::FileEffects()) EXPECT_TRUE(sound_->Effects.contains(name)) << name;
  engine::GameObject& cam = rt_->GetScenes().Active()->CreateObject("Cam");
  cam.AddComponent<engine::ViewCamera>(100.0f);
  sound_->PlayEffectAt(SoundClips::kBoatHitLand, {40, 0, 3});
  Samples out = Render();
  double left = 0, right = 0;
  for (std::size_t f = 0; f < kBlock; ++f) {
    left += std::abs(out[2 * f]);
    right += std::abs(out[2 * f + 1]);
  }
  // At 40 m in a view 100 m wide the pan is 0.8 * 40 / 50 = 0.64. The left side is turned down by
  // that much and the right stays full, so the ratio is 0.36.
  EXPECT_NEAR(left / right, 1 - 0.8 * 40 / 50, 0.01);
  sound_->PlayEffect(SoundClips::kCountdownTick);
  sound_->PlayEffect("NoSuchEffect");
  auto sounds = Of("sound");
  // The unknown effect is skipped without an event.
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["clip"], "BoatHitLand");
  EXPECT_EQ(sounds[0]["group"], "GameSound");
  EXPECT_EQ(sounds[0]["position"], Json::array({40, 0, 3}));
  EXPECT_EQ(sounds[1]["clip"], "CountdownTick");
  EXPECT_FALSE(sounds[1].contains("position"));
}

TEST_F(SoundManagerTest, SuccessSoundsAcrossALoadUntilStopped) {
  sound_->PlaySuccess();
  EXPECT_TRUE(sound_->FireSound->Owner().ActiveSelf());
  EXPECT_EQ(Render(), Alone(sound_->FireSound->Clip(), true, 0, kBlock));
  rt_->GetScenes().Load("Other");
  rt_->Frame(1.0 / 60);
  // The sound's object outlives the scene change, so a load does not end the fireworks; only
  // StopSuccess does.
  EXPECT_GT(Rms(Render()), 0.01f);
  sound_->StopSuccess();
  EXPECT_FALSE(sound_->FireSound->Owner().ActiveSelf());
  EXPECT_TRUE(Silent(Render()));
}

TEST_F(SoundManagerTest, MenuMusicPitchFollowsTheSetting) {
  sound_->StartMainMenuLoop();
  sound_->SetBackgroundMusicPitch(2.0f);
  EXPECT_EQ(sound_->MainBackgroundLoop->Pitch(), 2.0f);
  // The pitch is set before the first render, so the whole block runs at double speed from the
  // clip's first frame.
  EXPECT_EQ(Render(), Alone(sound_->MainBackgroundLoop->Clip(), true, 0, kBlock, 2.0f));
}

}  // namespace
}  // namespace game
