#pragma once
// A camera of the window's top-down world view. The window shows the scene
// through the live camera (active object, enabled behaviour) of the highest
// priority, the first made among equals: centred on the point of the ground the
// camera's object looks at (its own position when it looks level), and
// ViewWidth() metres wide across the 1280-unit canvas. What the camera frames
// and how it moves and zooms is its scene behaviour's business; the window only
// follows, easing from one camera to the next.
#include "engine/core/behaviour.h"
#include "engine/core/inspectable.h"
#include "engine/core/math.h"

namespace engine {

class Runtime;

class ViewCamera : public Behaviour, public Inspectable {
 public:
  ViewCamera() = default;
  explicit ViewCamera(float viewWidth, int priority = 0) : viewWidth_(viewWidth), priority_(priority) {}

  float ViewWidth() const { return viewWidth_; }
  // Metres; anything not above zero is ignored.
  void SetViewWidth(float metres) {
    if (metres > 0) viewWidth_ = metres;
  }
  int Priority() const { return priority_; }
  void SetPriority(int priority);

  void Describe(Json& state) const override { state["view_width"] = viewWidth_; }

 private:
  float viewWidth_ = 90;
  int priority_ = 0;
};

// The camera the window shows the active scene and the persistent objects
// through, or null.
ViewCamera* FindViewCamera(Runtime& runtime);

class Transform;
// The point of the ground (x, z) a camera placed so looks at: where its forward
// axis meets the ground when it looks down (at most kLongestLook away), else
// right under it. The window centres its view there.
Vec2 GroundPointOf(const Transform& camera);

// What a camera shows on the 1280 × 720 canvas: the ground point at its middle
// and the metres across it. Canvas units have their origin at the middle, y
// up, as world +z is up the screen.
struct ViewFrame {
  Vec2 centre{};
  float width = 90;

  float UnitsPerMetre() const { return 1280.0f / width; }
  Vec2 ToCanvas(Vec2 ground) const { return (ground - centre) * UnitsPerMetre(); }
  Vec2 ToGround(Vec2 canvas) const { return centre + canvas * (1.0f / UnitsPerMetre()); }
};
// The frame of the camera the window shows now; false when there is none.
bool CurrentViewFrame(Runtime& runtime, ViewFrame& out);

}  // namespace engine
