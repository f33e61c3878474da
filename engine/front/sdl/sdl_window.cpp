#include "engine/front/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <stdlib.h>
#include <sys/resource.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/runtime.h"
#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_audio_output.h"
#include "engine/input/driving_buttons.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "engine/media/picture_library.h"
#include "engine/platform/platform.h"
#include "engine/platform/thread_priority.h"
#include "engine/ui/draw_rate_cap.h"

namespace engine {

namespace {

// A runtime without an Input service still gets its events handled somewhere.
Input& InputOf(Runtime& rt) {
  static Input spare;
  Input* input = rt.FindService<Input>();
  return input ? *input : spare;
}

}  // namespace

SdlWindow::SdlWindow(Runtime& runtime) : rt_(runtime) {}

SdlWindow::~SdlWindow() {
  if (Platform* p = rt_.FindService<Platform>()) {
    p->SetToastHandler(nullptr);
    p->SetUrlOpener(nullptr);
  }
  audio_.reset();
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const WindowSettings& settings) {
  // The Android back button then arrives as SDL_SCANCODE_AC_BACK instead of
  // ending the app behind the game's back.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Fingers are pointers of their own (sdl_input.h); a mouse made of the first
  // finger would press everything twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Mesa's llvmpipe rasterises with a thread per core by default, which costs
  // the most CPU; one thread cannot fill a busy level's frame in time (p99
  // 9.7 ms against 3.4-4.1 ms with four, for a fifth more CPU a frame drawn;
  // see bench/README.md). Only read where OpenGL has no GPU; a player's own
  // setting wins.
  setenv("LP_NUM_THREADS", "4", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("cannot open a display: ") + SDL_GetError();
    return false;
  }
  videoStarted_ = true;
  // With no display SDL falls back to drivers that draw nowhere; a player
  // would stare at nothing, so only a caller who asks for one by name gets it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error_ = "cannot open a display: none found (SDL offers only its " + driver + " driver)";
    return false;
  }

  // The 2D renderer never tests depth, and a depth buffer costs Mesa's
  // software rasteriser the skip of everything an opaque tile later covers:
  // without one a busy level took 8.3 ms of CPU a frame instead of 14.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                       (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // A place kept from a display that is gone would open the window off
  // every screen, and a size kept from a larger one past its edges: only what
  // fits one of today's displays is taken.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (settings.x && settings.y) {
    if (PlaceOnADisplay(*settings.x, *settings.y, DisplayBounds())) {
      x = *settings.x;
      y = *settings.y;
      askedPlace_ = SDL_Point{x, y};
    } else {
      rt_.GetLog().Info("window: the place kept from the last run (" + std::to_string(*settings.x) + ", " +
                        std::to_string(*settings.y) + ") is on no display now; centred instead");
    }
  }
  WindowPlacement defaults;
  int width = std::max(settings.width, 1), height = std::max(settings.height, 1);
  if (const auto usable = DisplayUsableAreas(); settings.sizeKept && !usable.empty() && !SizeFitsADisplay(width, height, usable)) {
    rt_.GetLog().Info("window: the size kept from the last run (" + std::to_string(width) + " x " +
                      std::to_string(height) + ") is larger than any display's usable area; " +
                      std::to_string(defaults.width) + " x " + std::to_string(defaults.height) + " instead");
    width = defaults.width;
    height = defaults.height;
  }
  windowed_ = {width, height, std::nullopt, std::nullopt, false};
  window_ = SDL_CreateWindow(settings.title.c_str(), x, y, windowed_.width, windowed_.height, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // Where it opened, until a window manager says it moved it.
  int openedX = 0, openedY = 0;
  SDL_GetWindowPosition(window_, &openedX, &openedY);
  windowed_.x = openedX;
  windowed_.y = openedY;
  placeUntil_ = SDL_GetTicks64() + kPlaceSettleMs;
  if (settings.fullscreen) {
    fullscreenCheckAt_ = SDL_GetTicks64() + kFullscreenCheckMs;
    fullscreenChecksLeft_ = kFullscreenChecks;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);

  if (!MakeRenderer(settings)) return false;

  std::string fontError;
  std::filesystem::path font = FindFont(settings.fontFile, settings.fontFolders, fontError);
  if (font.empty()) {
    error_ = fontError;
    return false;
  }
  scene_ = std::make_unique<SceneRenderer>(renderer_, font);
  if (!scene_->Open()) {
    error_ = scene_->Error();
    return false;
  }

  soundWanted_ = settings.audio;
  OpenSound();
  const Platform* platform = rt_.FindService<Platform>();
  pads_.Open(platform && !platform->PersistentDataPath().empty()
                 ? platform->PersistentDataPath() / SdlGamepads::kMappingFile
                 : std::filesystem::path(),
             rt_.GetLog());
  HookPlatform();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  mapping_ = CanvasMapping(w, h);
  return true;
}

namespace {

// OpenGL's own name for what rasterises: "llvmpipe (LLVM 15.0.6, 256 bits)" and
// the like when there is no GPU behind it.
bool GlRendersInSoftware() {
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string s(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (s.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

bool SdlWindow::MakeRenderer(const WindowSettings& settings) {
  const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
  if (!settings.softwareRenderer) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_ && vsync) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && std::string(info.name).starts_with("opengl"))
      glIsSoftware_ = GlRendersInSoftware();
    if (renderer_ && glIsSoftware_ && kPreferSoftwareWithoutGpu && !(asked && *asked)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    rendererName_ = info.name;
  }
  // Mesa's llvmpipe made its rasteriser threads with the context; woken by
  // each flush, they would hold the frame loop off its core (thread_priority.h).
  const int rasterisers = glIsSoftware_ ? RunThreadsInBackground("llvmpipe-") : 0;
  if (glIsSoftware_) glFlush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
  presentLater_ = glFlush_ != nullptr;
  const bool cpuDraws = glIsSoftware_ || rendererName_ == "software";
  const int rate = settings.drawRate > 0 ? settings.drawRate : cpuDraws ? kSoftwareDrawRate : int(kFrameRate);
  drawEvery_ = std::max(1, int(std::lround(kFrameRate / double(std::clamp(rate, 1, int(kFrameRate))))));
  rt_.GetLog().Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + " display, " + rendererName_ +
                    " renderer" + (glIsSoftware_ ? " (OpenGL rasterises in software here" +
                                       (rasterisers > 0 ? ", on " + std::to_string(rasterisers) +
                                                              " threads that yield to the frame loop)"
                                                        : std::string(")"))
                                 : std::string()) +
                    (vsync_ ? " with vsync" : ", paced without vsync") + ", drawing at most " +
                    std::to_string(int(std::lround(kFrameRate / drawEvery_))) + " frames a second");
  return true;
}

void SdlWindow::OpenSound() {
  AudioMixer* mixer = soundWanted_ && !audio_ ? rt_.FindService<AudioMixer>() : nullptr;
  if (!mixer) return;
  soundWanted_ = false;
  audio_ = std::make_unique<SdlAudioOutput>(*mixer);
  if (!audio_->Open()) {
    rt_.GetLog().Warning(audio_->Error() + "; playing without sound");
    audio_.reset();
  }
}

bool SdlWindow::HasSound() const { return audio_ && audio_->IsOpen(); }

void SdlWindow::HookPlatform() {
  Platform* platform = rt_.FindService<Platform>();
  if (!platform) return;
  platform->SetHasView(true);
  Runtime* rt = &rt_;
  platform->SetQuitHandler([rt] { rt->RequestQuit(); });
  // The platform has already refused anything but http and https and any
  // address that could pass for an option.
  platform->SetUrlOpener([rt](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    rt->GetLog().Warning("cannot open " + url + ": " + SDL_GetError());
    return false;
  });
  platform->SetToastHandler([this](const std::string& text) { scene_->Toasts().Show(text); });
}

void SdlWindow::PollEvents(double realDelta) {
  Input& input = InputOf(rt_);
  input_.BeginFrame(input);
  inputThisFrame_ = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closed_ = true;
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESTORED))
      exposed_ = true;
    // While a switch of fullscreen waits for its check, SDL's figures are
    // what it asked for, not yet what is shown.
    if (e.type == SDL_WINDOWEVENT && !Fullscreen() && fullscreenCheckAt_ == 0 &&
        (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
      SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
      int x = 0, y = 0;
      SDL_GetWindowPosition(window_, &x, &y);
      if (askedPlace_ && (x != askedPlace_->x || y != askedPlace_->y) && placeTries_ < 3 &&
          SDL_GetTicks64() < placeUntil_) {
        // The frame went where the client area was asked to be; SDL's move
        // takes the frame's borders into account.
        ++placeTries_;
        SDL_SetWindowPosition(window_, askedPlace_->x, askedPlace_->y);
        SDL_GetWindowPosition(window_, &x, &y);
      }
      // Once there, a move is the player's own.
      if (askedPlace_ && x == askedPlace_->x && y == askedPlace_->y) askedPlace_.reset();
      windowed_.x = x;
      windowed_.y = y;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat && SdlInput::IsFullscreenKey(e.key.keysym)) SetFullscreen(!Fullscreen());
    if (playerInput_) {
      input_.HandleEvent(e, mapping_, input);
      pads_.HandleEvent(e, input);
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat && keyHandler_) {
      keyHandler_(e.key.keysym.sym);
    }
    switch (e.type) {
      case SDL_KEYDOWN: case SDL_KEYUP: case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEWHEEL: case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
      case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP: case SDL_CONTROLLERAXISMOTION:
        inputThisFrame_ = true;
        break;
      default: break;
    }
  }
  if (fullscreenCheckAt_ != 0 && SDL_GetTicks64() >= fullscreenCheckAt_) {
    // A window manager may take a while over it: a fullscreen not shown yet
    // is looked at again before it is undone.
    if (!FullscreenTook() && --fullscreenChecksLeft_ > 0)
      fullscreenCheckAt_ = SDL_GetTicks64() + kFullscreenCheckMs;
    else
      CheckFullscreen();
  }
  if (!playerInput_) return;
  pads_.Update(input);
  input_.ApplyHeldKeys(input, realDelta, DrivingButtons::ModeInForce() == MobileControlMode::Tilt);
  input_.EndEvents(input);
  pointer_.Update(input);
}

bool SdlWindow::Update(double realDelta) {
  if (!renderer_) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  mapping_ = CanvasMapping(w, h);
  OpenSound();
  const double delta = std::clamp(realDelta, 0.0, kMaxFrameSeconds);
  PollEvents(delta);
  if (closed_ || rt_.QuitRequested()) return false;
  frames_.clear();
  if (framePlan_)
    framePlan_(delta, frames_);
  else
    frames_.push_back(std::round(delta * 1e6) / 1e6);
  for (double frame : frames_) {
    if (beforeFrame_) beforeFrame_();
    rt_.Frame(frame);
    if (rt_.QuitRequested()) break;
  }
  scene_->Advance(delta);
  ++stats_.frames;
  return !closed_ && !rt_.QuitRequested();
}

bool SdlWindow::DrawIfChanged(bool force) {
  const UiNavigation* nav = rt_.FindService<UiNavigation>();
  const UiViewState state{pointer_.Hovered(), pointer_.Pressed(), nav && nav->Visible() ? nav->Focused() : nullptr};
  const std::uint64_t signature = scene_->Sign(rt_, mapping_, state);
  if (!force && !exposed_ && haveSignature_ && signature == signature_) return false;
  const Uint64 now = SDL_GetPerformanceCounter();
  if (const void* active = rt_.GetScenes().Active(); active != signedScene_) {
    signedScene_ = active;
    holdUntil_ = now + Uint64(kPictureHoldSeconds * double(SDL_GetPerformanceFrequency()));
  }
  if (!force && scene_->Pictures().Starved() > 0 && now < holdUntil_) return false;
  scene_->Paint(rt_, mapping_, state);
  if (reportSeconds_ > 0) filled_.Add(scene_->Filled());
  signature_ = signature;
  haveSignature_ = true;
  exposed_ = false;
  ++stats_.drawn;
  return true;
}

void SdlWindow::SetFullscreen(bool on) {
  if (!window_ || on == Fullscreen()) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    rt_.GetLog().Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
  fullscreenCheckAt_ = SDL_GetTicks64() + kFullscreenCheckMs;
  fullscreenChecksLeft_ = kFullscreenChecks;
  exposed_ = true;
}

bool SdlWindow::FullscreenTook() const {
  if (!Fullscreen()) return true;
  const std::optional<ScreenRect> shown = ServerClientArea(window_);
  if (!shown) return true;
  SDL_Rect display;
  const int index = SDL_GetWindowDisplayIndex(window_);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return true;
  return shown->x == display.x && shown->y == display.y && shown->w == display.w && shown->h == display.h;
}

void SdlWindow::CheckFullscreen() {
  fullscreenCheckAt_ = 0;
  if (FullscreenTook()) {
    if (!Fullscreen()) {
      // Back in the window: SDL may still hold the fullscreen's size where
      // nothing resized the window for it.
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      if (const auto shown = ServerClientArea(window_); shown && (shown->w != w || shown->h != h))
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    }
    return;
  }
  rt_.GetLog().Warning("window: fullscreen did not take (no window manager carried it out); staying in the window");
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
  exposed_ = true;
}

std::vector<std::string> SdlWindow::PreferredLanguages() const {
  std::vector<std::string> out;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* l = locales; l->language; ++l)
      out.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : std::string()));
    SDL_free(locales);
  }
  return out;
}

float SdlWindow::DisplayDpi() const {
  if (!window_) return 0;
  const int display = SDL_GetWindowDisplayIndex(window_);
  float diagonal = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0;
  return diagonal > 0 ? diagonal : 0;
}

bool SdlWindow::Fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

WindowPlacement SdlWindow::Placement() const {
  WindowPlacement p = windowed_;
  p.fullscreen = Fullscreen() && FullscreenTook();
  const auto usable = DisplayUsableAreas();
  p.sizeFits = usable.empty() || SizeFitsADisplay(p.width, p.height, usable);
  return p;
}

bool SdlWindow::Step(double realDelta) {
  const bool more = Update(realDelta);
  if (renderer_ && !closed_) DrawIfChanged(true);
  return more;
}

void SdlWindow::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlWindow::PresentLater() {
  if (!presentLater_ || !renderer_) return false;
  SDL_RenderFlush(renderer_);
  glFlush_();
  return true;
}

int SdlWindow::DrawEveryNow() {
  if (inputThisFrame_ || sinceDrawn_ < drawEvery_) return drawEvery_;
  const int cap = FindDrawRateCap(rt_);
  if (cap <= 0) return drawEvery_;
  return std::max(drawEvery_, int(std::lround(kFrameRate / double(std::min(cap, int(kFrameRate))))));
}

void SdlWindow::WaitUntil(Uint64 until, Uint64 earliest) {
  const double tick = 1000.0 / double(SDL_GetPerformanceFrequency());
  for (;;) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now >= until) return;
    if (SDL_WaitEventTimeout(nullptr, std::max(1, int(double(until - now) * tick))) != 1) continue;
    // An event is waiting; it ends the sleep, though not before `earliest`, so
    // a stream of mouse motion cannot drive the loop faster than it draws.
    const Uint64 woke = SDL_GetPerformanceCounter();
    if (woke < earliest) SDL_Delay(Uint32(double(earliest - woke) * tick));
    return;
  }
}

namespace {

// User and system time of every thread of the process (the renderer's too).
double ProcessCpuSeconds() {
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// The same of the calling thread alone: the frame loop's.
double ThreadCpuSeconds() {
  rusage u{};
  if (getrusage(RUSAGE_THREAD, &u) != 0) return 0;
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}

}  // namespace

struct SdlWindow::Report {
  Uint64 since = 0;
  double cpuSince = 0;
  double loopCpuSince = 0;
  std::size_t rendersSince = 0;
  FrameStats statsSince;
  std::vector<double> busy;
  std::vector<double> drawing;
  std::vector<double> presenting;
};

void SdlWindow::ReportIfDue(Report& report, double busySeconds, double drawSeconds, double presentSeconds) {
  if (reportSeconds_ <= 0) return;
  const Uint64 now = SDL_GetPerformanceCounter();
  report.busy.push_back(busySeconds);
  if (drawSeconds > 0) report.drawing.push_back(drawSeconds);
  if (presentSeconds > 0) report.presenting.push_back(presentSeconds);
  const double wall = double(now - report.since) / double(SDL_GetPerformanceFrequency());
  if (wall < reportSeconds_) return;
  const double cpu = ProcessCpuSeconds() - report.cpuSince;
  const double loopCpu = ThreadCpuSeconds() - report.loopCpuSince;
  std::vector<double>& b = report.busy;
  std::sort(b.begin(), b.end());
  std::sort(report.drawing.begin(), report.drawing.end());
  std::sort(report.presenting.begin(), report.presenting.end());
  auto quantile = [](const std::vector<double>& v, double q) {
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
  };
  auto at = [&](double q) { return quantile(b, q); };
  const long long drawn = stats_.drawn - report.statsSince.drawn;
  char line[320];
  std::snprintf(line, sizeof line,
                "window: %.1f s, %lld frames, %lld drawn, CPU %.1f %% of a core (frame loop %.1f %%), frame time "
                "p50 %.2f ms p99 %.2f ms max %.1f ms, drawing p99 %.2f ms, presenting p99 %.2f ms; filled a drawn "
                "frame: ",
                wall, stats_.frames - report.statsSince.frames, drawn, 100.0 * cpu / wall, 100.0 * loopCpu / wall,
                at(0.5) * 1e3, at(0.99) * 1e3, (b.empty() ? 0.0 : b.back()) * 1e3,
                quantile(report.drawing, 0.99) * 1e3, quantile(report.presenting, 0.99) * 1e3);
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  const std::size_t renders = scene_ ? scene_->Pictures().Renders() : 0;
  rt_.GetLog().Info(line + filled_.Describe(drawn, double(w) * double(h)) + "; " +
                    std::to_string(renders - report.rendersSince) + " pictures rendered");
  filled_.Reset();
  report = {now, ProcessCpuSeconds(), ThreadCpuSeconds(), renders, stats_, {}, {}, {}};
}

bool SdlWindow::Run(const RunLimits& limits) {
  Report report;
  bool ok = true;
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const double tick = 1.0 / double(frequency);
  const Uint64 period = Uint64(double(frequency) / kFrameRate);
  const Uint64 spacing = Uint64(double(frequency) * kMinFrameSeconds);
  Uint64 last = SDL_GetPerformanceCounter();
  Uint64 due = last;
  // The first report holds the first frame too (a level's start: its scene built).
  report = {last, ProcessCpuSeconds(), ThreadCpuSeconds(), scene_ ? scene_->Pictures().Renders() : 0, stats_, {}, {}, {}};
  filled_.Reset();
  // Live, pictures render while the game goes on; a run that ends in a
  // screenshot waits for them, so the shot shows every picture at its size.
  Pictures().SetWaitForRenders(!limits.screenshotPath.empty());
  // The first frame runs at time 0, as in the headless driver.
  double delta = 0;
  for (long long frame = 1;; ++frame) {
    const Uint64 began = SDL_GetPerformanceCounter();
    const bool more = Update(delta);
    const bool lastFrame = limits.frames > 0 && frame >= limits.frames;
    const bool shoot = lastFrame && !limits.screenshotPath.empty();
    double drawSeconds = 0, presentSeconds = 0;
    if (presentDue_) {
      const Uint64 presentFrom = SDL_GetPerformanceCounter();
      Present();
      presentDue_ = false;
      presentSeconds = double(SDL_GetPerformanceCounter() - presentFrom) * tick;
    }
    const Uint64 drawFrom = SDL_GetPerformanceCounter();
    // A frame due for drawing that shows nothing new leaves the next one due.
    ++sinceDrawn_;
    const bool drawDue = sinceDrawn_ >= DrawEveryNow() || shoot || exposed_;
    if (!closed_ && drawDue && DrawIfChanged(shoot)) {
      sinceDrawn_ = 0;
      if (shoot) {
        Screenshot shot;
        if (!ReadScreenshot(renderer_, shot, error_) || !WritePng(shot, limits.screenshotPath, error_)) ok = false;
      }
      const Uint64 presentFrom = SDL_GetPerformanceCounter();
      if (!shoot && more && !lastFrame && PresentLater()) {
        presentDue_ = true;
      } else {
        Present();
        presentSeconds += double(SDL_GetPerformanceCounter() - presentFrom) * tick;
      }
      drawSeconds = double(SDL_GetPerformanceCounter() - drawFrom) * tick;
    }
    // A frame that drew nothing has time to spare: a picture no one has drawn
    // yet is parsed now rather than in the frame that first draws it.
    if (drawSeconds == 0 && readAhead_)
      if (PictureLibrary* library = rt_.FindService<PictureLibrary>()) readAhead_ = library->ReadAhead();
    ReportIfDue(report, double(SDL_GetPerformanceCounter() - began) * tick, drawSeconds, presentSeconds);
    if (!more || lastFrame) break;
    // Frames stay on their beat; after a stall the beat starts again from now.
    due += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (due + period < now) due = now;
    WaitUntil(due, began + spacing);
    const Uint64 woke = SDL_GetPerformanceCounter();
    delta = double(woke - last) * tick;
    last = woke;
  }
  if (onClose_) onClose_(Placement());
  rt_.Shutdown();
  return ok;
}

}  // namespace engine
