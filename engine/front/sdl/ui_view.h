#pragma once
// The interface layer of the window, drawn over the world on the letterboxed
// 1280 × 720 canvas. Every active object with a UiRect is drawn in hierarchy
// order (parents first, siblings in order; the active scene, then the objects
// that survive loads), exactly the order the hit test reads from the top:
//   Image    its tint, or its sprite or named picture tinted, showing its
//            fill amount
//   ParticleEmitter (canvas space)  its particles around the element
//   Text     SDL_ttf text in the rect, wrapped at its width, aligned
//   Slider   a track and knob, unless a child image draws it already
//   Button   lighter under the pointer, darker while pressed, greyed when
//            not interactable
//   the keys' focus  a ring round the focused button or slider, over all
// Scales compose down the tree; a subtree at scale 0 is not drawn.
#include <vector>

#include "engine/front/sdl/canvas_mapping.h"

namespace engine {

class Button;
class GameObject;
class Image;
class ParticleEmitter;
class Slider;
class UiRect;
class Painter;
class PictureCache;
class Runtime;
class TextCache;
class TextureCache;

struct UiViewState {
  const Button* hovered = nullptr;
  const Button* pressed = nullptr;
  // The keys' focus (ui_navigation.h), drawn as a ring while it shows.
  const GameObject* focused = nullptr;
};

class Text;
class TextCache;

// How a Text is drawn in its box: what the player reads, in the language
// shown, and the pixel size it is rasterised at, made smaller (down to
// `floorPx`) where the text would not fit `box` otherwise.
struct FittedText {
  std::string shown;
  int designPx = 0, fontPx = 0, floorPx = 0;
  SDL_Point box{0, 0};  // raster pixels
  bool fits = true;     // at fontPx
};
// `rectSize`: the element's UiRect size in canvas units; `px`: window pixels
// per canvas unit; `growth`: what the interface scale adds to its group.
FittedText FitText(const Text& text, Vec2 rectSize, float px, float growth, TextCache& cache);

class UiView {
 public:
  void Draw(Runtime& runtime, Painter& painter, const CanvasMapping& mapping, TextCache& text,
            TextureCache& textures, PictureCache& pictures, const UiViewState& state);

 private:
  struct Context;
  // A picture drawn whole as a button's face: its shade takes the same shape.
  struct Face {
    SDL_Texture* texture;
    SDL_FRect rect;
  };
  void DrawTree(GameObject& obj, Vec2 parentCenter, Vec2 parentScale, float parentGrowth, Context& ctx);
  // The stages of one object of the tree, in their drawing order.
  static void DrawElement(const GameObject& obj, const UiRect& rect, Vec2 center, Vec2 scale, float growth,
                          Context& ctx);
  static Face DrawImage(const Image& image, const SDL_FRect& box, Context& ctx);
  static void DrawButtonShade(const Button& button, const Face& face, const SDL_FRect& box, Context& ctx);
  // `height`: the slider's own, in canvas units.
  static void DrawSlider(const Slider& slider, float height, const SDL_FRect& box, Context& ctx);
  static constexpr float kSliderLook = 60;
  static void DrawText(const Text& text, const UiRect& rect, const SDL_FRect& box, Vec2 scale, float growth,
                       Context& ctx);
  static void DrawParticles(const ParticleEmitter& emitter, Vec2 center, Vec2 scale, Context& ctx);
};

}  // namespace engine
