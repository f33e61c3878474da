#include "engine/front/headless/ui_probe.h"

#include "engine/core/inspectable.h"
#include "engine/core/runtime.h"

namespace engine::ui_probe {

namespace {
Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

std::string Click(Runtime& rt, const std::string& path) {
  GameObject* obj = rt.Find(path);
  if (!obj) return "no object at '" + path + "'";
  return "no button on '" + path + "'";
}

std::string SetSlider(Runtime& rt, const std::string& path, float) {
  GameObject* obj = rt.Find(path);
  if (!obj) return "no object at '" + path + "'";
  return "no slider on '" + path + "'";
}

std::string ReportState(Runtime& rt, const std::string& path) {
  GameObject* obj = rt.Find(path);
  if (!obj) return "no object at '" + path + "'";
  Json state{{"path", path},
             {"active", obj->ActiveInHierarchy()},
             {"position", ToJson(obj->GetTransform().LocalPosition())},
             {"scale", ToJson(obj->GetTransform().LocalScale())}};
  for (auto& b : obj->Behaviours())
    if (auto* inspectable = dynamic_cast<const Inspectable*>(b.get())) inspectable->Describe(state);
  rt.Events().Emit("state", std::move(state));
  return "";
}

}  // namespace engine::ui_probe
