#pragma once
// The desktop front end: a resizable window that a person plays in. It owns SDL
// video, the renderer, the sound device and the frame loop:
//   poll events into the Input service (see sdl_input.h) and the interface
//   (ui_pointer.h), run Runtime::Frame with the real time since the last frame
//   (at most kMaxFrameSeconds), draw (scene_renderer.h), present.
// The game runs at kFrameRate whatever is on screen, but a frame that would
// look exactly like the one on show (the painter's signature of it is the same)
// is neither drawn nor presented, and between frames the loop sleeps until the
// next frame is due or an event comes in. So a still menu costs next to nothing.
// A moving picture is drawn at most WindowSettings::drawRate times a second:
// every frame where there is a GPU, every second one (30 a second) where only
// the CPU rasterises, which halves what a level costs there while the game,
// its input and its sound still run at the full rate. A scene that moves only
// gently may ask for fewer still (draw_rate_cap.h).
//
// The renderer: an accelerated one where there is a GPU. Where OpenGL only runs
// on a software rasteriser (llvmpipe, softpipe), SDL's own software renderer is
// taken if kPreferSoftwareWithoutGpu says it is the cheaper there. The
// SDL_RENDER_DRIVER environment variable (opengl, opengles2, software) overrides
// the choice.
// Closing the window is a normal quit, as is the game's own Platform::Quit; both
// end Run, which then calls Runtime::Shutdown. The window also hooks the
// platform's address opener (SDL_OpenURL) and toasts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/front/sdl/canvas_mapping.h"
#include "engine/front/sdl/font_finder.h"
#include "engine/front/sdl/scene_renderer.h"
#include "engine/front/sdl/sdl_gamepads.h"
#include "engine/front/sdl/sdl_input.h"
#include "engine/front/sdl/ui_pointer.h"
#include "engine/front/sdl/window_placement.h"

namespace engine {

class Runtime;
class SdlAudioOutput;

struct WindowSettings {
  // Given by the application.
  std::string title;
  int width = 1280;
  int height = 720;
  // The client area's place (window_placement.h); one off every display of
  // today is not taken, the window is centred instead.
  std::optional<int> x, y;
  // Desktop fullscreen (the display's own mode, no mode switch).
  bool fullscreen = false;
  // The size is the one kept from the last run: taken only where it fits the
  // usable area of a display (a size asked for on the command line is taken
  // as it is).
  bool sizeKept = false;
  bool vsync = true;
  // The software renderer only, as tests under SDL's dummy video driver need.
  bool softwareRenderer = false;
  bool hidden = false;
  bool audio = true;
  // At most this many frames drawn a second (1 to kFrameRate, taken as a
  // whole fraction of kFrameRate: 60, 30, 20, ...); 0 chooses kFrameRate with
  // a GPU, kSoftwareDrawRate where the CPU rasterises.
  int drawRate = 0;
  std::string fontFile = "DejaVuSans.ttf";
  std::vector<std::filesystem::path> fontFolders = FontSearchFolders();
};

struct RunLimits {
  // Stop after this many frames; 0 runs until a quit.
  long long frames = 0;
  // When set, the last frame is also written to this PNG file.
  std::string screenshotPath;
};

// What the loop has done so far.
struct FrameStats {
  long long frames = 0;
  long long drawn = 0;
};

class SdlWindow {
 public:
  static constexpr double kMaxFrameSeconds = 0.1;
  static constexpr double kFrameRate = 60.0;
  // Where the CPU rasterises. Not 60: every drawn frame pays the clear and
  // the present (1-2 ms of CPU on two cores of llvmpipe, what a bare SDL
  // program pays), the walk that signs it, and the world's scaled pictures and
  // the interface's panels and texts blended over the sea, so a level at 60
  // still costs about twice what it costs at 30 (bench/README.md).
  static constexpr int kSoftwareDrawRate = 30;
  // Frames woken early by input are still kept at least this far apart.
  static constexpr double kMinFrameSeconds = 1.0 / 120.0;
  // Measured under Xvfb on llvmpipe (bench/README.md): the GL renderer drew the
  // game's frames cheaper than SDL's software one, so it stays.
  static constexpr bool kPreferSoftwareWithoutGpu = false;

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
  // SDL's name of the renderer in use ("opengl", "software", ...).
  const std::string& RendererName() const { return rendererName_; }
  // Whether OpenGL runs on a software rasteriser here.
  bool GlIsSoftware() const { return glIsSoftware_; }
  // A moving picture is drawn every this many frames (1: every frame).
  int DrawEvery() const { return drawEvery_; }
  bool HasSound() const;

  // The loop; ends the runtime normally on the way out. False with Error()
  // when the screenshot could not be taken.
  bool Run(const RunLimits& limits = {});

  // One pass of the loop without presenting: events, the frame, drawing (always).
  // Returns false once the window was closed or the game asked to quit.
  bool Step(double realDelta);
  void Present();
  // As Run does where the CPU rasterises: hands the frame drawn to the
  // rasteriser and returns at once; a later Present shows it. False (and
  // nothing done) where presenting later gains nothing.
  bool PresentLater();

  const FrameStats& Stats() const { return stats_; }
  // While Run runs, logs every `seconds` of wall time what the loop cost: the
  // process's CPU time per wall second, the frames run and drawn, and the time
  // a frame took to run, draw and present (without the sleep after it), and
  // the pixels a drawn frame filled by layer (fill_count.h), as
  //   window: 5.0 s, 300 frames, 150 drawn, CPU 14.2 % of a core (frame loop 3.1 %), frame time
  //   p50 0.20 ms p99 0.61 ms max 0.9 ms, drawing p99 0.50 ms, presenting p99 0.30 ms; filled a
  //   drawn frame: sea 0.92, world 0.31 (0.25 blended), interface 0.10 (0.10 blended) Mpx, 1.45 windows;
  //   12 pictures rendered
  // where the frame loop's share is its own thread's and the rest the
  // rasteriser's and the picture renderer's threads, and the pictures
  // rendered are the sizes that renderer drew. 0 stops it.
  void ReportEvery(double seconds) { reportSeconds_ = seconds; }

  const CanvasMapping& Mapping() const { return mapping_; }

  // F11 and Alt+Enter switch between the window and desktop fullscreen. A
  // switch is checked every half second against what the X server shows: one
  // that has not taken after two seconds (no window manager to carry it out)
  // is undone, with a warning, so that SDL's idea of the window and the
  // player's agree.
  void SetFullscreen(bool on);
  bool Fullscreen() const;
  // The check of the last switch, now.
  void CheckFullscreen();
  // The windowed size and place (kept while fullscreen) and the state: a
  // fullscreen that did not take reads as none.
  WindowPlacement Placement() const;
  // Runs once as the loop ends, before the runtime shuts down (and flushes
  // what the game keeps): where the game stores the placement.
  void SetOnClose(std::function<void(const WindowPlacement&)> fn) { onClose_ = std::move(fn); }
  int PadCount() const { return pads_.Count(); }
  // The diagonal density of the display the window is on, in dots per inch;
  // 0 where SDL knows none.
  float DisplayDpi() const;
  // The system's preferred languages, most wanted first ("de_DE", "ja"), as
  // SDL reads them (on Linux from LANGUAGE, LC_ALL, LC_MESSAGES and LANG).
  std::vector<std::string> PreferredLanguages() const;

  // Runs before every frame, after the player's input is in: where a driver
  // (an autopilot) may take over the controls.
  void SetBeforeFrame(std::function<void()> fn) { beforeFrame_ = std::move(fn); }

  // What the game runs for a pass of the loop that took `wallDelta` seconds:
  // the real time of each frame to run, none to hold the game still. Without
  // a plan one frame runs with the wall time rounded to whole microseconds
  // (so that a replay can write it down exactly). A replay being watched
  // plays its own frames here, faster or slower.
  using FramePlan = std::function<void(double wallDelta, std::vector<double>& frames)>;
  void SetFramePlan(FramePlan plan) { framePlan_ = std::move(plan); }
  // While off, the mouse, fingers and keys do not reach the game; each key
  // pressed goes to the key handler instead (a replay being watched).
  void SetPlayerInput(bool on) { playerInput_ = on; }
  void SetKeyHandler(std::function<void(SDL_Keycode)> fn) { keyHandler_ = std::move(fn); }

 private:
  void PollEvents(double realDelta);
  void HookPlatform();
  void OpenSound();
  bool MakeRenderer(const WindowSettings& settings);
  // Events and the game's frame; false once the run should end.
  bool Update(double realDelta);
  // Draws when the picture changed (or `force`); returns whether it drew.
  bool DrawIfChanged(bool force);
  // Frames between two drawn ones now: drawEvery_, or more where the scene
  // caps its rate (draw_rate_cap.h) and no input came in this frame.
  int DrawEveryNow();
  // Sleeps until `until` (a performance counter value) or an input event.
  void WaitUntil(Uint64 until, Uint64 earliest);

  Runtime& rt_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = false;
  bool closed_ = false;
  // The window was uncovered or resized: what is on show may be gone.
  bool exposed_ = true;
  bool haveSignature_ = false;
  std::uint64_t signature_ = 0;
  // A scene just loaded keeps what was on show (the loading panel) until its
  // pictures have come from the renderer, at most kPictureHoldSeconds.
  static constexpr double kPictureHoldSeconds = 0.5;
  const void* signedScene_ = nullptr;
  Uint64 holdUntil_ = 0;
  // Where the CPU rasterises (llvmpipe, on threads of its own) a frame drawn
  // is presented at the start of the next loop step: the rasteriser works
  // through the sleep between, and neither step waits for the whole of it.
  bool presentLater_ = false;
  bool presentDue_ = false;
  void (*glFlush_)() = nullptr;
  std::string rendererName_;
  bool glIsSoftware_ = false;
  int drawEvery_ = 1;
  // The player pressed, moved or typed something in this frame.
  bool inputThisFrame_ = false;
  // Frames run since the last one drawn.
  int sinceDrawn_ = 0;
  // The picture library has pictures nobody asked for yet (read in idle frames).
  bool readAhead_ = true;
  FrameStats stats_;
  double reportSeconds_ = 0;
  // What the frames drawn since the last report filled.
  FillCount filled_;
  struct Report;
  void ReportIfDue(Report& report, double busySeconds, double drawSeconds, double presentSeconds);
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
  std::function<void(const WindowPlacement&)> onClose_;
  SdlGamepads pads_;
  // The last windowed size and place, for the placement kept while fullscreen.
  WindowPlacement windowed_;
  // A window manager puts its frame where the client area was asked to be;
  // the window is moved back once to the place asked for (window_placement.h).
  std::optional<SDL_Point> askedPlace_;
  int placeTries_ = 0;
  Uint64 placeUntil_ = 0;
  // When a fullscreen switch is due to be checked (SDL ticks); 0: none due.
  Uint64 fullscreenCheckAt_ = 0;
  static constexpr Uint64 kFullscreenCheckMs = 500;
  static constexpr int kFullscreenChecks = 4;
  int fullscreenChecksLeft_ = 0;
  static constexpr Uint64 kPlaceSettleMs = 2000;
  // Whether SDL's fullscreen is what the X server shows.
  bool FullscreenTook() const;
  FramePlan framePlan_;
  bool playerInput_ = true;
  std::function<void(SDL_Keycode)> keyHandler_;
  std::vector<double> frames_;
};

}  // namespace engine
