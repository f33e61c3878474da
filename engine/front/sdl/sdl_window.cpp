#include "engine/front/sdl/sdl_window.h"

#include <algorithm>

#include "engine/audio/audio_mixer.h"
#include "engine/core/runtime.h"
#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_audio_output.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"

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

  const Uint32 flags = SDL_WINDOW_RESIZABLE | (settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(settings.width, 1), std::max(settings.height, 1), flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);

  if (!settings.softwareRenderer) {
    if (settings.vsync)
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    rt_.GetLog().Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + " display, " + info.name +
                      " renderer" + (vsync_ ? " with vsync" : ", paced without vsync"));
  }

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
  HookPlatform();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  mapping_ = CanvasMapping(w, h);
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

void SdlWindow::PollEvents() {
  Input& input = InputOf(rt_);
  input_.BeginFrame(input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) closed_ = true;
    input_.HandleEvent(e, mapping_, input);
  }
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  SdlInput::ApplyKeys(keys, count, input);
  input_.EndEvents(input);
  pointer_.Update(input);
}

bool SdlWindow::Step(double realDelta) {
  if (!renderer_) return false;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  mapping_ = CanvasMapping(w, h);
  OpenSound();
  PollEvents();
  if (closed_ || rt_.QuitRequested()) return false;
  const double delta = std::clamp(realDelta, 0.0, kMaxFrameSeconds);
  if (beforeFrame_) beforeFrame_();
  rt_.Frame(delta);
  scene_->Draw(rt_, mapping_, {pointer_.Hovered(), pointer_.Pressed()}, delta);
  return !closed_ && !rt_.QuitRequested();
}

void SdlWindow::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlWindow::Run(const RunLimits& limits) {
  bool ok = true;
  const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  // The first frame runs at time 0, as in the headless driver.
  double delta = 0;
  for (long long frame = 1;; ++frame) {
    const bool more = Step(delta);
    const bool lastFrame = limits.frames > 0 && frame >= limits.frames;
    if (lastFrame && !limits.screenshotPath.empty()) {
      Screenshot shot;
      if (!ReadScreenshot(renderer_, shot, error_) || !WritePng(shot, limits.screenshotPath, error_)) ok = false;
    }
    Present();
    if (!more || lastFrame) break;
    if (!vsync_) {
      const double spent = double(SDL_GetPerformanceCounter() - last) * tick;
      if (spent < 1.0 / kPacedFps) SDL_Delay(Uint32((1.0 / kPacedFps - spent) * 1000.0));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    delta = double(now - last) * tick;
    last = now;
  }
  rt_.Shutdown();
  return ok;
}

}  // namespace engine
