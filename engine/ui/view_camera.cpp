#include "engine/ui/view_camera.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// A forward axis this far below the horizon counts as looking at the ground,
// which is followed up to this many units away.
constexpr float kLooksDown = 0.2f;
constexpr float kLongestLook = 300.0f;

void Search(const GameObject& obj, ViewCamera*& best) {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  // The object's own look-up remembers whether it has a camera at all: this
  // walk runs several times a frame over every object switched on.
  if (obj.GetComponent<ViewCamera>())
    for (auto& b : obj.Behaviours())
      if (auto* c = dynamic_cast<ViewCamera*>(b.get()); c && !c->IsDestroyed() && c->Enabled())
        if (!best || c->Priority() > best->Priority()) best = c;
  for (const GameObject* child : obj.Children()) Search(*child, best);
}

}  // namespace

void ViewCamera::SetPriority(int priority) {
  if (priority != priority_) Runtime::NoteChange();
  priority_ = priority;
}

ViewCamera* FindViewCamera(Runtime& runtime) {
  // Asked several times a frame (the view, the sound, the hazards' watch) over
  // every object: the answer stands until something in the scenes changes.
  static std::uint64_t answeredAt = ~std::uint64_t{0};
  static ViewCamera* answer = nullptr;
  if (answeredAt == Runtime::Changes()) return answer;
  ViewCamera* best = nullptr;
  Scene* scenes[] = {runtime.GetScenes().Active(), &runtime.GetScenes().Persistent()};
  for (Scene* scene : scenes)
    if (scene)
      for (GameObject* root : scene->Roots()) Search(*root, best);
  answeredAt = Runtime::Changes();
  answer = best;
  return best;
}

Vec2 GroundPointOf(const Transform& camera) {
  Vec3 p = camera.Position();
  const Vec3 f = camera.Forward();
  if (f.y < -kLooksDown && p.y > 0) p = p + f * std::min(-p.y / f.y, kLongestLook);
  return {p.x, p.z};
}

bool CurrentViewFrame(Runtime& runtime, ViewFrame& out) {
  ViewCamera* camera = FindViewCamera(runtime);
  if (!camera) return false;
  out = {GroundPointOf(camera->Owner().GetTransform()), camera->ViewWidth()};
  return true;
}

}  // namespace engine
