#include "engine/front/sdl/view_camera_follow.h"

#include <cmath>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/front/sdl/canvas_mapping.h"
#include "engine/front/sdl/world_view.h"
#include "engine/ui/view_camera.h"

namespace engine {

namespace {

// Once the view has caught up with a camera it rides with it exactly: the
// camera eases itself, and what it keeps clear of the interface must be
// where the player sees it. A new camera is eased to as before.
constexpr float kCaughtUpMetres = 0.25f, kCaughtUpZoom = 0.005f;

struct Lock {
  const ViewCamera* camera = nullptr;
  bool locked = false;
};

}  // namespace

void FollowViewCameras(WorldView& view, Runtime& runtime) {
  auto lock = std::make_shared<Lock>();
  view.SetCameraTarget([&runtime, &view, lock]() -> GameObject* {
    ViewCamera* camera = FindViewCamera(runtime);
    if (!camera) {
      lock->camera = nullptr;
      return nullptr;
    }
    const float zoom = CanvasMapping::kCanvasWidth / camera->ViewWidth();
    const Vec2 goal = GroundPointOf(camera->Owner().GetTransform());
    if (camera != lock->camera) *lock = {camera, false};
    if (!lock->locked && (view.CameraCentre() - goal).Length() < kCaughtUpMetres &&
        std::abs(view.Zoom() - zoom) < kCaughtUpZoom * zoom)
      lock->locked = true;
    if (lock->locked) {
      view.SetZoom(zoom, true);
      view.SetCameraCentre(goal);
    } else {
      view.SetZoom(zoom);
    }
    return &camera->Owner();
  });
}

}  // namespace engine
