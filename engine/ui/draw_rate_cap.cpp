#include "engine/ui/draw_rate_cap.h"

#include <cstdint>
#include <vector>

#include "engine/core/runtime.h"

namespace engine {

namespace {

void Search(const GameObject& obj, std::vector<const DrawRateCap*>& found) {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  for (auto& b : obj.Behaviours())
    if (auto* c = dynamic_cast<DrawRateCap*>(b.get()); c && !c->IsDestroyed() && c->Enabled()) found.push_back(c);
  for (const GameObject* child : obj.Children()) Search(*child, found);
}

}  // namespace

int FindDrawRateCap(Runtime& runtime) {
  // Asked at every frame the window could draw, over every object switched
  // on: which caps are live stands until something in the scenes changes,
  // though each cap's rate may change at any frame.
  static std::uint64_t foundAt = ~std::uint64_t{0};
  static std::vector<const DrawRateCap*> found;
  if (foundAt != Runtime::Changes()) {
    found.clear();
    Scene* scenes[] = {runtime.GetScenes().Active(), &runtime.GetScenes().Persistent()};
    for (Scene* scene : scenes)
      if (scene)
        for (GameObject* root : scene->Roots()) Search(*root, found);
    foundAt = Runtime::Changes();
  }
  int lowest = 0;
  for (const DrawRateCap* c : found)
    if (c->FramesPerSecond() > 0 && (lowest == 0 || c->FramesPerSecond() < lowest)) lowest = c->FramesPerSecond();
  return lowest;
}

}  // namespace engine
