#pragma once
// The menu's gentle life: what bobs on the sea, breathes or glows, on real
// time, and the calm that lets the window draw that slow motion only a few
// times a second.
//
// Bob moves its object around where the scene builder put it: a swing up and
// down (and side to side), a breath of its scale, a pulse of its image's
// alpha. Scaling suits text and plain shapes only: a picture would be drawn
// anew at every size, so a picture glows (alpha) instead of breathing. With
// RideOn set, the object also rides on that panel's slide, so a preview behind
// a panel comes and goes with it and is never left on show behind another.
//
// MenuCalm keeps the scene's DrawRateCap at CalmRate while nothing it watches
// is moving on the canvas, and lifts it (0) in a frame where one moves (a panel
// sliding, a pop-up growing, a level button shaking on screen), so quick motion
// is drawn at the window's own rate and the idle menu costs little. While a
// cover is up (the privacy notice, a pop-up grown in), what moves under its
// shade hardly shows, so the cap drops to CoveredRate.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/color.h"
#include "game/core/object_ref.h"

namespace engine {
class DrawRateCap;
class Image;
}  // namespace engine

namespace game {

class Bob : public engine::Behaviour {
 public:
  // Canvas units each way, around the builder's place.
  engine::Vec2 Swing{0, 0};
  // Seconds of one whole swing, and where in it this one starts (in turns), so
  // that neighbours do not move in step.
  float Period = 4;
  float Phase = 0;
  // The scale swings this far each way around the builder's scale.
  float Breath = 0;
  // The image's alpha swings down to this share of the builder's and back.
  engine::Image* Pulse = nullptr;
  float PulseLow = 1;
  ObjRef RideOn;

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Vec3 base_{};
  engine::Vec3 baseScale_{1, 1, 1};
  engine::Color pulseBase_{};
};

class MenuCalm : public engine::Behaviour {
 public:
  int CalmRate = 10;
  int CoveredRate = 1;
  ObjRefs Covers;
  engine::DrawRateCap* Cap = nullptr;
  // Watched with their children's own moves left out: a panel's place and
  // scale, a pop-up's scale.
  ObjRefs Watch;

  void LateUpdate() override;

 private:
  struct Seen {
    engine::Vec3 position;
    engine::Vec3 scale;
  };
  std::vector<Seen> seen_;
};

}  // namespace game
