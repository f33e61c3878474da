#include "engine/front/headless/ui_probe.h"

#include "engine/core/inspectable.h"
#include "engine/core/runtime.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::ui_probe {

namespace {
Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

std::string Click(Runtime& rt, const std::string& path) {
  GameObject* obj = rt.Find(path);
  if (!obj) return "no object at '" + path + "'";
  auto* button = obj->GetComponent<Button>();
  if (!button) return "no button on '" + path + "'";
  if (!obj->ActiveInHierarchy()) return "button '" + path + "' is inactive";
  if (!button->Enabled()) return "button '" + path + "' is disabled";
  if (!button->Interactable()) return "button '" + path + "' is not interactable";
  button->Press();
  return "";
}

std::string SetSlider(Runtime& rt, const std::string& path, float value) {
  GameObject* obj = rt.Find(path);
  if (!obj) return "no object at '" + path + "'";
  auto* slider = obj->GetComponent<Slider>();
  if (!slider) return "no slider on '" + path + "'";
  if (!obj->ActiveInHierarchy()) return "slider '" + path + "' is inactive";
  if (!slider->Interactable()) return "slider '" + path + "' is not interactable";
  slider->SetValue(value);
  return "";
}

std::string ReportState(Runtime& rt, const std::string& path) {
  GameObject* obj = rt.Find(path);
  if (!obj) return "no object at '" + path + "'";
  Json state{{"path", path},
             {"active", obj->ActiveInHierarchy()},
             {"position", ToJson(obj->GetTransform().LocalPosition())},
             {"scale", ToJson(obj->GetTransform().LocalScale())}};
  if (auto* text = obj->GetComponent<Text>()) state["text"] = text->GetText();
  if (auto* image = obj->GetComponent<Image>()) {
    state["fill"] = image->FillAmount();
    if (const auto& sprite = image->GetSprite(); sprite && sprite->GetTexture())
      state["sprite"] = sprite->GetTexture()->Name();
  }
  if (auto* slider = obj->GetComponent<Slider>()) {
    state["value"] = slider->Value();
    state["interactable"] = slider->Interactable();
  }
  if (auto* button = obj->GetComponent<Button>()) state["interactable"] = button->Interactable();
  for (auto& b : obj->Behaviours())
    if (auto* inspectable = dynamic_cast<const Inspectable*>(b.get())) inspectable->Describe(state);
  rt.Events().Emit("state", std::move(state));
  return "";
}

}  // namespace engine::ui_probe
