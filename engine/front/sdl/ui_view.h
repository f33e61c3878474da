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

class UiView {
 public:
  void Draw(Runtime& runtime, Painter& painter, const CanvasMapping& mapping, TextCache& text,
            TextureCache& textures, PictureCache& pictures, const UiViewState& state);

 private:
  struct Context;
  void DrawTree(GameObject& obj, Vec2 parentCenter, Vec2 parentScale, float parentGrowth, Context& ctx);
};

}  // namespace engine
