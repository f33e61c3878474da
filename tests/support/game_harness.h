#pragma once
// The whole game on a runtime in this process, on a fresh data folder, with every
// event kept for the test to inspect.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "game/scenes/game_runtime.h"
#include "support/event_recorder.h"
#include "support/frame_stepper.h"
#include "support/recording_speech.h"
#include "support/temp_dir.h"

namespace testing_support {

class GameHarness {
 public:
  explicit GameHarness(game::RunSetup setup = {}, const std::filesystem::path& dataDir = {}) {
    dataDir_ = setup.dataDir = dataDir.empty() ? temp_.Path() : dataDir;
    // No test speaks aloud: without a voice of its own, a game here has no
    // speech service (speech-dispatcher's library leaks what it makes of a
    // missing one, which the sanitizer build would report).
    if (!setup.speech) setup.speech = std::make_shared<RecordingSpeech>(/*serviceRuns=*/false);
    rt_ = std::make_unique<engine::Runtime>();
    events_.Listen(rt_->GetEvents());
    game::StartGame(*rt_, setup);
  }
  // The runtime goes first: its teardown still reports (a last flush).
  ~GameHarness() { rt_.reset(); }
  engine::Runtime& Rt() { return *rt_; }
  void Frames(int n, double fps = 60) { RunFrames(*rt_, n, fps); }
  void Seconds(double s, double fps = 60) { RunSeconds(*rt_, s, fps); }
  const std::vector<engine::Json>& Events() const { return events_.All(); }
  std::vector<engine::Json> EventsOf(const std::string& type) const { return events_.Of(type); }
  std::vector<std::string> LogTexts() const { return events_.LogTexts(); }
  void ClearEvents() { events_.Clear(); }
  const std::filesystem::path& DataDir() const { return dataDir_; }

 private:
  TempDir temp_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::Runtime> rt_;
  EventRecorder events_;
};

}  // namespace testing_support
