/*
 * Builds interface objects by layers: Element makes the placed, sized object, and the other
 * builders add a picture, text or button to it. ButtonAt also calls Label, so a caption is a child
 * object that moves and hides with its button. The builder keeps only the scene and the style, so
 * calls share no other state.
 */
#include "game/scenes/ui_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace game {

using engine::GameObject;
using engine::Vec2;

GameObject& UiBuilder::Element(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                               bool active) {
  GameObject& obj = scene_.CreateObject(name, parent, active);
  obj.GetTransform().SetLocalPosition({at.x, at.y, 0});
  obj.AddComponent<engine::UiRect>(size.x, size.y);
  return obj;
}

GameObject& UiBuilder::Box(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                           engine::Color color, bool active) {
  GameObject& obj = Element(name, parent, at, size, active);
  obj.AddComponent<engine::Image>(color).SetRaycastTarget(false);
  return obj;
}

GameObject& UiBuilder::Panel(const std::string& name, GameObject* parent, engine::Color color,
                             bool active) {
  GameObject& obj = Element(name, parent, {0, 0}, engine::kCanvasSize, active);
  obj.AddComponent<engine::Image>(color);
  return obj;
}

engine::Text& UiBuilder::Label(const std::string& name, GameObject& parent, Vec2 at, Vec2 size,
                               const std::string& text, float fontSize, engine::Color color,
                               engine::TextAlign align) {
  GameObject& obj = Element(name, &parent, at, size);
  auto& label = obj.AddComponent<engine::Text>(text, fontSize);
  label.SetColor(color);
  label.SetAlignment(align);
  return label;
}

GameObject& UiBuilder::ButtonAt(const std::string& name, GameObject& parent, Vec2 at, Vec2 size,
                                const std::string& caption, std::function<void()> action,
                                bool active) {
  GameObject& obj = Element(name, &parent, at, size, active);
  obj.AddComponent<engine::Image>(style_.button).SetPictureName(ButtonFace(size));
  obj.AddComponent<engine::Button>().SetAction(std::move(action));
  // The font follows the button's height: 80 units tall gives 36.
  Label("Text", obj, {0, 0}, CaptionBox(size), caption, size.y * 0.45f, style_.caption);
  return obj;
}

Vec2 UiBuilder::CaptionBox(Vec2 size) {
  constexpr float kInset = 8;
  // The fixed inset wins from 80 units wide upwards, the 80% share below that: 200 gives 184,
  // while 60 gives 48 rather than 44.
  return {std::max(size.x - 2 * kInset, size.x * 0.8f), size.y};
}

GameObject& UiBuilder::FirstFocus(GameObject& obj) {
  // An object without a Button comes back unchanged.
  if (auto* button = obj.GetComponent<engine::Button>()) button->SetFirstFocus(true);
  return obj;
}

const char* UiBuilder::ButtonFace(Vec2 size) {
  // Width over height of each face in assets/pictures; a face keeps its
  // proportions inside the button, so the nearest leaves the thinnest margin.
  static constexpr struct {
    float aspect;
    const char* name;
  } kFaces[] = {{0.7f, "button_0_7"}, {1, "button_1"},     {1.5f, "button_1_5"}, {2, "button_2"},
                {2.5f, "button_2_5"}, {3, "button_3"}, {3.5f, "button_3_5"}, {4, "button_4"}};
  // A height of zero or less counts as square, which avoids dividing by zero.
  const float aspect = size.y > 0 ? size.x / size.y : 1;
  const char* best = kFaces[0].name;
  float bestGap = INFINITY;
  for (const auto& face : kFaces) {
    // The logarithm compares proportions as ratios, so twice as wide and half as wide are equally
    // far off. A 220 × 80 button has aspect 2.75: the gap is about 0.095 to 2.5 and 0.087 to 3, so
    // it gets "button_3".
    const float gap = std::abs(std::log(aspect / face.aspect));
    // With a zero width no gap is finite, so the first face stays.
    if (gap < bestGap) {
      bestGap = gap;
      best = face.name;
    }
  }
  return best;
}

}  // namespace game
