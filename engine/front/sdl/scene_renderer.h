#pragma once
// Draws a runtime's scenes into an SDL renderer: the world view, the interface
// over it, then the toasts. The window uses one; tests draw into a software
// surface with one directly.
#include <cstdint>
#include <filesystem>
#include <string>

#include <SDL.h>

#include "engine/front/sdl/canvas_mapping.h"
#include "engine/front/sdl/edge_indicator_view.h"
#include "engine/front/sdl/painter.h"
#include "engine/front/sdl/picture_cache.h"
#include "engine/front/sdl/text_cache.h"
#include "engine/front/sdl/texture_cache.h"
#include "engine/front/sdl/toast_overlay.h"
#include "engine/front/sdl/ui_view.h"
#include "engine/front/sdl/world_view.h"

namespace engine {

class Runtime;

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, std::filesystem::path fontFile);

  // Reads the font; false with Error() when it cannot.
  bool Open();
  const std::string& Error() const { return text_.Error(); }

  WorldView& World() { return world_; }
  ToastOverlay& Toasts() { return toasts_; }
  PictureCache& Pictures() { return pictures_; }

  // Follows the camera target and ages the toasts by `realDelta`, then draws.
  void Draw(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state, double realDelta);

  // The same in steps, for a loop that skips frames looking like the last:
  // Advance, then Sign, and Paint only when the signature changed.
  void Advance(double realDelta);
  // A hash of what Paint would draw now; draws nothing.
  std::uint64_t Sign(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state);
  void Paint(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state);
  // What the last Paint filled, by layer.
  const FillCount& Filled() const { return painter_.Filled(); }

 private:
  void DrawLayers(Runtime& runtime, const CanvasMapping& mapping, const UiViewState& state);

  Painter painter_;
  TextCache text_;
  TextureCache textures_;
  PictureCache pictures_;
  WorldView world_;
  // Between the world and the interface, so that fades and panels cover it.
  EdgeIndicatorView indicators_;
  UiView ui_;
  ToastOverlay toasts_;
};

}  // namespace engine
