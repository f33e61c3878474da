#pragma once
// Builds interface trees for the scene builders: elements with a UiRect on the
// 1280 × 720 canvas, boxes, blocking panels, labels and buttons. Parents are made
// before their children, so a parent always draws under what it holds.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/color.h"
#include "engine/ui/text.h"

namespace game {

class UiBuilder {
 public:
  struct Style {
    engine::Color button{0.1f, 0.45f, 0.85f, 1};
    engine::Color caption = engine::Color::White();
  };

  explicit UiBuilder(engine::Scene& scene) : scene_(scene) {}
  UiBuilder(engine::Scene& scene, Style style) : scene_(scene), style_(style) {}

  engine::GameObject& Element(const std::string& name, engine::GameObject* parent, engine::Vec2 at,
                              engine::Vec2 size, bool active = true);
  // A box that lets presses through to whatever lies under it.
  engine::GameObject& Box(const std::string& name, engine::GameObject* parent, engine::Vec2 at,
                          engine::Vec2 size, engine::Color color, bool active = true);
  // A full-canvas backdrop that keeps presses from the interface under it.
  engine::GameObject& Panel(const std::string& name, engine::GameObject* parent, engine::Color color,
                            bool active = true);
  engine::Text& Label(const std::string& name, engine::GameObject& parent, engine::Vec2 at,
                      engine::Vec2 size, const std::string& text, float fontSize,
                      engine::Color color = engine::Color::White(),
                      engine::TextAlign align = engine::TextAlign::Center);
  // A button with a caption child named "Text", on the game's rounded face.
  engine::GameObject& ButtonAt(const std::string& name, engine::GameObject& parent, engine::Vec2 at,
                               engine::Vec2 size, const std::string& caption,
                               std::function<void()> action, bool active = true);

  // The game's rounded button face (a picture drawn in greys that the
  // button's colour tints) whose proportions come nearest to `size`: every
  // button, wherever it is built, wears one of these.
  static const char* ButtonFace(engine::Vec2 size);
  // The room a caption has on a button of `size`: a little in from the face's
  // rounded ends, so a long caption ("+Gratis") is made smaller before it
  // touches them.
  static engine::Vec2 CaptionBox(engine::Vec2 size);
  // Marks the button on `obj` as its panel's first focus for keys and pads
  // (engine/input/ui_navigation.h): the main or the safest choice there.
  static engine::GameObject& FirstFocus(engine::GameObject& obj);

  engine::Scene& GetScene() { return scene_; }
  const Style& GetStyle() const { return style_; }

 private:
  engine::Scene& scene_;
  Style style_;
};

}  // namespace game
