/*
 * Installs a target callback that sets the zoom goal and returns the camera's owner whenever the
 * view asks; it refers to runtime and view, so both must outlive it.
 */
#include "engine/front/sdl/view_camera_follow.h"

#include "engine/core/runtime.h"
#include "engine/front/sdl/canvas_mapping.h"
#include "engine/front/sdl/world_view.h"
#include "engine/ui/view_camera.h"

namespace engine {

void FollowViewCameras(WorldView& view, Runtime& runtime) {
  view.SetCameraTarget([&runtime, &view]() -> GameObject* {
    ViewCamera* camera = FindViewCamera(runtime);
    if (!camera) return nullptr;
    view.SetZoom(CanvasMapping::kCanvasWidth / camera->ViewWidth());
    return &camera->Owner();
  });
}

}  // namespace engine
