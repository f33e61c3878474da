#pragma once
// The whole game in a small window of the test display (test_window.h's
// settings, 640 × 360), stepped by the test rather than by the frame loop.
// Start it once whatever must hear the start-up listens; without a display
// Opened() is false and Error() says why. The window closes before the
// runtime shuts down.
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_window.h"
#include "game/scenes/game_runtime.h"
#include "support/test_window.h"

namespace testing_support {

class GameWindow {
 public:
  GameWindow() = default;
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow() {
    window_.reset();
    rt_.Shutdown();
  }

  void Start(const game::RunSetup& setup) {
    game::StartGame(rt_, setup);
    window_ = std::make_unique<engine::SdlWindow>(rt_);
    opened_ = window_->Open(TestWindowSettings(640, 360));
  }

  bool Opened() const { return opened_; }
  const std::string& Error() const { return window_->Error(); }
  engine::Runtime& Rt() { return rt_; }
  engine::SdlWindow& Window() { return *window_; }
  const engine::SdlWindow& Window() const { return *window_; }

  // Waits in the longest frames the window takes, to keep the test short.
  void Seconds(double s) {
    for (int i = 0; i < int(s * 10 + 0.5); ++i) Step(engine::SdlWindow::kMaxFrameSeconds);
  }
  void Frame() { Step(1.0 / 30); }
  void Step(double seconds) {
    window_->Step(seconds);
    window_->Present();
  }
  // The next frame drawn, read back.
  engine::Screenshot Shot() {
    window_->Step(1.0 / 30);
    engine::Screenshot shot;
    std::string error;
    EXPECT_TRUE(engine::ReadScreenshot(window_->Renderer(), shot, error)) << error;
    window_->Present();
    return shot;
  }

 private:
  engine::Runtime rt_;
  std::unique_ptr<engine::SdlWindow> window_;
  bool opened_ = false;
};

}  // namespace testing_support
