#include "engine/ui/draw_rate_cap.h"

#include "engine/core/runtime.h"

namespace engine {

namespace {

void Search(const GameObject& obj, int& lowest) {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  for (auto& b : obj.Behaviours())
    if (auto* c = dynamic_cast<DrawRateCap*>(b.get()); c && !c->IsDestroyed() && c->Enabled())
      if (c->FramesPerSecond() > 0 && (lowest == 0 || c->FramesPerSecond() < lowest)) lowest = c->FramesPerSecond();
  for (const GameObject* child : obj.Children()) Search(*child, lowest);
}

}  // namespace

int FindDrawRateCap(Runtime& runtime) {
  int lowest = 0;
  Scene* scenes[] = {runtime.GetScenes().Active(), &runtime.GetScenes().Persistent()};
  for (Scene* scene : scenes)
    if (scene)
      for (GameObject* root : scene->Roots()) Search(*root, lowest);
  return lowest;
}

}  // namespace engine
