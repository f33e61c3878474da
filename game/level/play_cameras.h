#pragma once
// The play scene's cameras, as objects the window's world view looks through
// (engine::ViewCamera on the same object): each level's opening flight, and the
// cameras that ride with the rescuer and with the driven boat. The riding ones
// zoom out as their body speeds up, look ahead of it, and widen further to keep
// the guidance target in view once it is near enough; width and look-ahead
// ease on game time, so the view never jumps.
#include <optional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/ui/ui_anchor.h"
#include "game/core/object_ref.h"
#include "game/level/view_subjects.h"

namespace game {

// Flies from the first point through the others in `duration` seconds of game
// time from its first activation, facing `lookAt`, then stays at the last. The
// view is `widthPerHeight` metres wide for every metre of height, so the flight
// zooms in as it comes down.
class CameraFlight : public engine::Behaviour {
 public:
  static constexpr float kWidthPerHeight = 3.5f;

  CameraFlight(std::vector<engine::Vec3> points, float duration, engine::Vec3 lookAt,
               float widthPerHeight = kWidthPerHeight);

  engine::Vec3 PositionAt(double seconds) const;

  void OnEnable() override;
  void Update() override;

 private:
  void Place();

  std::vector<engine::Vec3> points_;
  float duration_;
  engine::Vec3 lookAt_;
  float widthPerHeight_;
  double elapsed_ = 0;
};

// How a riding camera frames its body. Widths are metres across the canvas.
struct ShotSettings {
  float restWidth = 110;
  // Reached at `fastSpeed` (metres a second) and kept beyond it.
  float fastWidth = 180;
  float fastSpeed = 11;
  // The view's centre runs this many seconds of the body's velocity ahead.
  float leadSeconds = 1.5f;
  // Widest the camera goes to keep the guidance target in view; a target
  // further off is left to the edge indicator.
  float framingWidth = 210;
  // Share of the view across (and up, unless framingShareUp is set) that a
  // framed target stays inside.
  float framingShare = 0.8f;
  float framingShareUp = 0;
  // The band of the view that nothing covers (the display along the top, the
  // controls along the bottom hide the rest), as shares of half the view's
  // height above and below its middle; 0 and 0 for the whole view. The body
  // rides in the band's middle, and a framed target is kept inside the band
  // too (its height shrunk by framingShareUp), the view sliding up or down.
  float bandTop = 0, bandBottom = 0;
  // Per second of game time; the gap to the goal shrinks by e^-rate a second.
  float easeRate = 1.5f;
  // Where the camera's object sits from the point it looks at (world axes).
  engine::Vec3 offset{0, 28, -18};
};

// The width a shot asks for: the speed's width, widened to frame a target
// `toTarget` away from the view's centre when that fits in framingWidth.
float ShotWidth(const ShotSettings& settings, float speed, std::optional<engine::Vec2> toTarget);

// Where a riding camera looks and how wide, for a body at `body` and a target
// `target` (when there is one to frame), at `speed`: the shot's width as
// ShotWidth gives it, widened to fit body and target inside the uncovered band
// when that fits in framingWidth, and the point the view is centred on.
struct Shot {
  float width;
  engine::Vec2 centre;
};
Shot FrameShot(const ShotSettings& settings, float speed, engine::Vec2 body, std::optional<engine::Vec2> target);
// The same for several things to frame with the body (the target and the
// dangers in reach): all of them, or the body alone when they do not fit.
Shot FrameShot(const ShotSettings& settings, float speed, engine::Vec2 body, const std::vector<engine::Vec2>& framed);

// The strip across the canvas that the interface leaves open, in canvas units
// (middle origin, y up): the tallest one no cover crosses. A cover of a
// quarter of the canvas or more (a panel, a shade, a fade) is a moment the
// play waits under, not a part of the display, and is passed over.
struct OpenBand {
  float low = -360, high = 360;
};
OpenBand OpenBandOf(const std::vector<engine::CanvasBox>& covers);
// The same over the column of the canvas from `left` to `right` only: the
// covers beside it leave it alone. Between a phone's thumb controls the
// view is open much lower than along the sides.
OpenBand OpenBandOver(const std::vector<engine::CanvasBox>& covers, float left, float right);

// The view's centre (ground metres) for a view `width` metres across, moved as
// little as it takes so that the box `body` stands inside the open band of its
// column (OpenBandOver `covers`) at least `bodyMargin` canvas units in from its
// edges and the canvas's sides; then each of `others` that shows in the view
// but not inside the band of its own column is brought in as far as the body
// allows (`otherMargin` in), or, when it cannot join the body there, put out of
// the view (to the edge badge). What a shot frames is so never left under the
// display for the ease to catch up with. Then each of `scenery` is kept
// from under the display as far as moving the view up or down allows,
// leaving all the rest where it was.
engine::Vec2 KeepInBand(float width, engine::Vec2 centre, const std::vector<engine::CanvasBox>& covers, GroundBox body,
                        const std::vector<GroundBox>& others, float bodyMargin, float otherMargin,
                        const std::vector<GroundBox>& scenery = {});
// The width at which each of `others` that shows in a view `width` across
// centred at `centre` fits in the open band with `body` (margins as above): at
// least `width`, at most `widest`.
float WidthToKeep(float width, engine::Vec2 centre, const std::vector<engine::CanvasBox>& covers, GroundBox body,
                  const std::vector<GroundBox>& others, float bodyMargin, float otherMargin, float widest);
// The same for points in one band across the whole canvas.
engine::Vec2 KeepInBand(float width, engine::Vec2 centre, OpenBand band, engine::Vec2 body,
                        const std::vector<engine::Vec2>& others, float bodyMargin, float otherMargin);
float WidthToKeep(float width, engine::Vec2 centre, OpenBand band, engine::Vec2 body,
                  const std::vector<engine::Vec2>& others, float bodyMargin, float otherMargin, float widest);

// `current` moved towards `goal` by the share an exponential ease at `rate`
// covers in `seconds`.
float EaseTowards(float current, float goal, float rate, double seconds);

// Rides with `Follow` (unset: the director's selected boat), on the camera
// object's ViewCamera.
class FollowCamera : public engine::Behaviour {
 public:
  explicit FollowCamera(ShotSettings settings = {}) : settings_(settings) {}

  ObjRef Follow;
  // The object whose HazardWatch says which dangers are in reach, kept in the
  // open band with the body and the target (unset: none).
  ObjRef Dangers;
  // The land a boat can run into: what of it is in reach (view_subjects.h)
  // is kept in the open band as the dangers are (unset: none, on foot); a
  // piece no more than SceneryLargest metres across that lies ahead is kept
  // from under the display too, once the rest is seen to.
  ObjRefs Obstacles;
  float SceneryLargest = 24;
  // Canvas units the body and the things it frames keep in from the open
  // band's edges.
  float BodyMargin = 56, FramedMargin = 28;
  // How much wider than its framing width the view may open, quickly, to
  // keep a danger in reach in the band with the body and the target.
  float DangerWidening = 1.5f;
  // The view's slide goes towards a goal kept clear of the display, by the
  // share an ease at GlideRate covers, but no more than GlideSpeed canvas
  // units a second, so that it seldom has to be pulled out from under the
  // display at once, a jerk of the whole world. With GlideSpeed 0 the slide
  // eases with the width at the shot's easeRate, towards the bare shot.
  float GlideRate = 3, GlideSpeed = 500;

  const ShotSettings& Settings() const { return settings_; }
  float ViewWidth() const { return width_; }

  // A camera switched on starts from the shot it asks for, not from where it
  // was left.
  void OnEnable() override { placed_ = false; }
  void LateUpdate() override;

 private:
  engine::GameObject* Followed() const;

  ShotSettings settings_;
  bool placed_ = false;
  float width_ = 0;
  engine::Vec2 lead_{};
  engine::Vec2 slide_{};
};

}  // namespace game
