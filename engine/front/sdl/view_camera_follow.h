#pragma once
// Points a world view at the scene's cameras (engine/ui/view_camera.h): once a
// frame the view follows the live camera of the highest priority, at the zoom
// that spreads its view width over the canvas, easing from one to the next.
// With no camera in the scene the view stays where it was.
namespace engine {

class Runtime;
class WorldView;

void FollowViewCameras(WorldView& view, Runtime& runtime);

}  // namespace engine
