#pragma once
// Fair warning of the dangers that can end a level (the "GameOVer" zones: a
// whale, a fire). While one that is switched on comes within WarnDistance of
// what the player steers, the warning badge (an engine::EdgeIndicator beside
// this behaviour, in the warning shape) points at it from the edge of the
// screen, or stands beside it while the view shows it, and the warning sound
// is heard from it, while the view does not show it, as it comes into reach
// and again each time it closes in
// past one of kCloserSteps (shares of the way in from the edge of its reach),
// louder the nearer it is (HazardWarningGain); not again until it has gone. WarnDistance is chosen so that, at the fastest the player and
// a danger can close, the warning comes at least kLeadSeconds before contact.
// It only shows and sounds: touching a danger still fails the level as before.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/core/object_ref.h"

namespace game {

class HazardWatch : public engine::Behaviour {
 public:
  static constexpr float kLeadSeconds = 2.0f;
  static constexpr float kCloserSteps[] = {0.45f, 0.75f};
  // The fastest the level files let a danger move, and the fastest boat.
  static constexpr float kFastestDanger = 10.0f, kFastestPlayer = 13.0f;
  // Metres beyond its warning distance that a danger in reach must go to
  // leave it.
  static constexpr float kLeaveMargin = 6.0f;
  static constexpr float WarnDistance(float dangerRadius) {
    return dangerRadius + kLeadSeconds * (kFastestDanger + kFastestPlayer) * 1.5f;
  }

  ObjRefs Hazards;
  // The land a boat can run into: while the player drives, every badge keeps
  // off what of it is in reach, and off every danger in reach
  // (EdgeIndicator::SetKeepOff on this object's badge).
  ObjRefs Obstacles;

  // The danger that is signalled now, or null.
  engine::GameObject* Warned() const { return warned_.Get(); }
  // Every danger switched on within its WarnDistance of the player this
  // frame, nearest first: what the view must keep in sight.
  const std::vector<engine::GameObject*>& InReach() const { return inReach_; }
  // The reach of a danger zone's own shape (its circle, or half its box's diagonal).
  static float RadiusOf(const engine::GameObject& zone);
  // Whether `where` lies inside the view now (the camera's ground view, 16:9).
  static bool InView(engine::Vec3 where);

  void LateUpdate() override;

 private:
  ObjRef warned_;
  std::vector<engine::GameObject*> inReach_;
  ObjRef sounded_;
  int soundedStep_ = -1;
};

}  // namespace game
