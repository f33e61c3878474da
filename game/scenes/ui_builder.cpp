#include "game/scenes/ui_builder.h"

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
  obj.AddComponent<engine::Image>(style_.button);
  obj.AddComponent<engine::Button>().SetAction(std::move(action));
  Label("Text", obj, {0, 0}, size, caption, size.y * 0.45f, style_.caption);
  return obj;
}

}  // namespace game
