#pragma once
// The desktop front end: a resizable window that a person plays in. It owns SDL
// video, the renderer, the sound device and the frame loop:
//   poll events into the Input service (see sdl_input.h) and the interface
//   (ui_pointer.h), run Runtime::Frame with the real time since the last frame
//   (at most kMaxFrameSeconds), draw (scene_renderer.h), present.
// Closing the window is a normal quit, as is the game's own Platform::Quit; both
// end Run, which then calls Runtime::Shutdown. The window also hooks the
// platform's address opener (SDL_OpenURL) and toasts.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/front/sdl/canvas_mapping.h"
#include "engine/front/sdl/font_finder.h"
#include "engine/front/sdl/scene_renderer.h"
#include "engine/front/sdl/sdl_input.h"
#include "engine/front/sdl/ui_pointer.h"

namespace engine {

class Runtime;
class SdlAudioOutput;

struct WindowSettings {
  std::string title = "Rescue Boat";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  // The software renderer only, as tests under SDL's dummy video driver need.
  bool softwareRenderer = false;
  bool hidden = false;
  bool audio = true;
  std::string fontFile = "DejaVuSans.ttf";
  std::vector<std::filesystem::path> fontFolders = FontSearchFolders();
};

struct RunLimits {
  // Stop after this many frames; 0 runs until a quit.
  long long frames = 0;
  // When set, the last frame is also written to this PNG file.
  std::string screenshotPath;
};

class SdlWindow {
 public:
  static constexpr double kMaxFrameSeconds = 0.1;
  // Without vsync the loop sleeps to about this rate rather than spin.
  static constexpr double kPacedFps = 60.0;

  explicit SdlWindow(Runtime& runtime);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False with Error() saying what failed: no display, no renderer, no font.
  bool Open(const WindowSettings& settings = {});
  const std::string& Error() const { return error_; }

  WorldView& World() { return scene_->World(); }
  ToastOverlay& Toasts() { return scene_->Toasts(); }
  PictureCache& Pictures() { return scene_->Pictures(); }
  SDL_Renderer* Renderer() const { return renderer_; }
  bool HasVsync() const { return vsync_; }
  bool HasSound() const;

  // The loop; ends the runtime normally on the way out. False with Error()
  // when the screenshot could not be taken.
  bool Run(const RunLimits& limits = {});

  // One pass of the loop without presenting: events, the frame, drawing.
  // Returns false once the window was closed or the game asked to quit.
  bool Step(double realDelta);
  void Present();

  const CanvasMapping& Mapping() const { return mapping_; }

  // Runs before every frame, after the player's input is in: where a driver
  // (an autopilot) may take over the controls.
  void SetBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }

 private:
  void PollEvents();
  void HookPlatform();
  void OpenSound();

  Runtime& rt_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = false;
  bool closed_ = false;
  // Until a mixer turns up (the game may add it with its first scene) or the
  // device fails once.
  bool soundWanted_ = false;
  std::string error_;
  CanvasMapping mapping_;
  SdlInput input_;
  UiPointer pointer_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<SdlAudioOutput> audio_;
  std::function<void()> beforeFrame_;
};

}  // namespace engine
