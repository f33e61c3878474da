#pragma once
// What the player can see of the play, one "view" event a frame, for tests and
// tools that hold the view to account: where the controlled body, the current
// guidance target and each danger in reach (view_subjects.h) stand on the
// canvas and what they cover of it, and the boxes of the interface drawn over
// the world that frame (engine/ui/interface_covers.h), the full-screen fades
// and the loading overlay left out, and every badge's box. Points and boxes
// are canvas pixels of the 1280 × 720 canvas at 100 %, from its top-left
// corner, y down; a box is [x, y, w, h].
// - `body`, `target`: their points, null while off the canvas; `dangers`: the
//   middles of the dangers' boxes that lie on the canvas.
// - `bodyBox`, `targetBox`: the boxes of what is drawn for them (the same the
//   cameras keep in the open band), null while wholly off the canvas;
//   `dangerBoxes`: those of the dangers that reach onto the canvas (land
//   counts only as far as it is in reach).
// - `covers`; `phase` is the director's phase, `fading` whether a fade is
//   under way, `width` the metres the view shows across and `centre` the
//   ground point (metres, x and the ground's y) in the view's middle.
//
// It runs last in the frame's late update, after the cameras have moved.
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/core/object_ref.h"

namespace game {

class ViewReport : public engine::Behaviour {
 public:
  static constexpr int kLast = 1000;

  // Subtrees that are not covers: the transitions.
  ObjRefs Transitions;
  // The object with the scene's HazardWatch.
  ObjRef Watch;
  // The land a boat can run into (a danger in the boat phase only).
  ObjRefs Obstacles;
  // The objects whose engine::EdgeIndicator draws a badge over the world:
  // each badge's box counts as a cover too (and its own target is never under it).
  ObjRefs Badges;

  void Awake() override { SetPriority(kLast); }
  void LateUpdate() override;

  // Canvas units (middle origin, y up) to canvas pixels (top-left, y down).
  static engine::Vec2 ToPixels(engine::Vec2 canvas) { return {canvas.x + 640.0f, 360.0f - canvas.y}; }
};

}  // namespace game
