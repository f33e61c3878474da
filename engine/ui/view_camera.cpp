#include "engine/ui/view_camera.h"

#include "engine/core/runtime.h"

namespace engine {

namespace {

void Search(const GameObject& obj, ViewCamera*& best) {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  for (auto& b : obj.Behaviours())
    if (auto* c = dynamic_cast<ViewCamera*>(b.get()); c && !c->IsDestroyed() && c->Enabled())
      if (!best || c->Priority() > best->Priority()) best = c;
  for (const GameObject* child : obj.Children()) Search(*child, best);
}

}  // namespace

ViewCamera* FindViewCamera(Runtime& runtime) {
  ViewCamera* best = nullptr;
  Scene* scenes[] = {runtime.GetScenes().Active(), &runtime.GetScenes().Persistent()};
  for (Scene* scene : scenes)
    if (scene)
      for (GameObject* root : scene->Roots()) Search(*root, best);
  return best;
}

}  // namespace engine
