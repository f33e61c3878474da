/*
 * Works out where the opening and play cameras stand and how wide they see. CameraFlight follows
 * its points by elapsed time. FollowCamera finds its body and the arrow's target each LateUpdate,
 * asks FrameShot for a goal, and eases lead, width and slide towards it. FrameShot and ShotWidth
 * keep no state, so the smoothing lives in FollowCamera alone.
 */
#include "game/level/play_cameras.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/view_camera.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/level_manager.h"

namespace game {

namespace {

// The canvas is 16:9; a shot's height is its width times this.
constexpr float kHeightPerWidth = 9.0f / 16.0f;

engine::Vec2 Plane(engine::Vec3 p) { return {p.x, p.z}; }

}  // namespace

CameraFlight::CameraFlight(std::vector<engine::Vec3> points, float duration, engine::Vec3 lookAt,
                           float widthPerHeight)
    : points_(std::move(points)), duration_(duration), lookAt_(lookAt), widthPerHeight_(widthPerHeight) {}

// Each leg takes equal time whatever its length: with 4 points over 6 s, 3 s gives a share of 1.5,
// halfway along the second leg.
engine::Vec3 CameraFlight::PositionAt(double seconds) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || duration_ <= 0) return seconds <= 0 ? points_.front() : points_.back();
  const double share = std::clamp(seconds / duration_, 0.0, 1.0) * double(points_.size() - 1);
  // At the very end the share equals the last index; the cap keeps i + 1 in range and f becomes 1.
  const std::size_t i = std::min(std::size_t(share), points_.size() - 2);
  const float f = float(share - double(i));
  return points_[i] + (points_[i + 1] - points_[i]) * f;
}

void CameraFlight::Place() {
  engine::Transform& t = GetTransform();
  const engine::Vec3 at = PositionAt(elapsed_);
  t.SetPosition(at);
  t.LookAt(lookAt_);
  // The view widens with height above the look-at point; the floor of 1 keeps the width from
  // reaching zero or below.
  if (auto* camera = Owner().GetComponent<engine::ViewCamera>())
    camera->SetViewWidth(std::max(at.y - lookAt_.y, 1.0f) * widthPerHeight_);
}

void CameraFlight::OnEnable() { Place(); }

void CameraFlight::Update() {
  elapsed_ += engine::Runtime::Current().GetClock().DeltaTime();
  Place();
}

float ShotWidth(const ShotSettings& s, float speed, std::optional<engine::Vec2> toTarget) {
  const float share = s.fastSpeed > 0 ? std::clamp(std::abs(speed) / s.fastSpeed, 0.0f, 1.0f) : 1.0f;
  const float width = s.restWidth + (s.fastWidth - s.restWidth) * share;
  if (!toTarget || s.framingShare <= 0) return width;
  const float shareUp = s.framingShareUp > 0 ? s.framingShareUp : s.framingShare;
  // A target 20 units to the side with a framingShare of 0.8 needs a width of 2 * 20 / 0.8 = 50.
  const float framing =
      std::max(2 * std::abs(toTarget->x) / s.framingShare, 2 * std::abs(toTarget->y) / kHeightPerWidth / shareUp);
  // A target too far to fit is dropped from the framing altogether, so the width returns to what
  // the speed asks for.
  return framing <= s.framingWidth ? std::max(width, framing) : width;
}

Shot FrameShot(const ShotSettings& s, float speed, engine::Vec2 body, std::optional<engine::Vec2> target) {
  const float top = s.bandTop, bottom = s.bandBottom;
  // Without a band the body sits at the view's centre and only the width reacts to the target.
  if (top + bottom <= 0) {
    std::optional<engine::Vec2> to;
    if (target) to = *target - body;
    return {ShotWidth(s, speed, to), body};
  }
  // Half heights are shares of the width: halfH = width * kHeightPerWidth / 2.
  const float mid = (top - bottom) * 0.5f;  // the band's middle, above the view's
  // With top 0.8, bottom 0.4 and width 32, mid is 0.2 and the half height 9, so the centre goes
  // 1.8 below the body.
  auto centred = [&](float width) { return engine::Vec2{body.x, body.y - mid * width * kHeightPerWidth * 0.5f}; };
  const float share = std::clamp(std::abs(speed) / std::max(s.fastSpeed, 0.01f), 0.0f, 1.0f);
  float width = s.restWidth + (s.fastWidth - s.restWidth) * share;
  if (!target) return {width, centred(width)};
  const float keep = s.framingShareUp > 0 ? s.framingShareUp : s.framingShare;
  const float low = std::min(body.y, target->y), high = std::max(body.y, target->y);
  const float needUp = (high - low) / ((top + bottom) * keep * kHeightPerWidth * 0.5f);
  const float needAcross = 2 * std::abs(target->x - body.x) / s.framingShare;
  const float framing = std::max(needUp, needAcross);
  if (framing > s.framingWidth) return {width, centred(width)};
  width = std::max(width, framing);
  // Slide the view so both sit inside the band, as near its middle as they can.
  const float halfH = width * kHeightPerWidth * 0.5f;
  // The centre must be high enough to keep the upper object under the band's top, and low enough
  // to keep the lower one above its bottom.
  const float lowest = high - top * keep * halfH, highest = low + bottom * keep * halfH;
  const float wanted = centred(width).y;
  // When the width only just fits, the two limits meet and rounding may swap them; std::clamp
  // needs them in order.
  return {width, {body.x, std::clamp(wanted, std::min(lowest, highest), std::max(lowest, highest))}};
}

float EaseTowards(float current, float goal, float rate, double seconds) {
  // The exponential makes easing independent of frame rate: rate 2 over 0.5 s covers about 63% of
  // the way, in one step or in ten.
  const float k = float(1.0 - std::exp(-double(rate) * std::max(seconds, 0.0)));
  return current + (goal - current) * k;
}

engine::GameObject* FollowCamera::Followed() const {
  // An explicit Follow wins; otherwise the selected boat is asked for anew on each call.
  if (engine::GameObject* o = Follow.Get()) return o;
  LevelManager* director = LevelManager::Instance;
  return director ? director->SelectedBoat() : nullptr;
}

void FollowCamera::LateUpdate() {
  engine::GameObject* body = Followed();
  if (!body) return;
  const double dt = engine::Runtime::Current().GetClock().DeltaTime();
  const engine::RigidBody* rb = body->GetComponent<engine::RigidBody>();
  // A body not yet in the physics counts as standing still, which gives the rest width and no
  // lead.
  const engine::Vec2 velocity = rb && !rb->Body().IsNull() ? rb->Velocity() : engine::Vec2{};
  const engine::Vec2 leadGoal = velocity * settings_.leadSeconds;
  // The share of the way each eased value goes this frame, as EaseTowards
  // works it out, once for all four.
  const float k = EaseTowards(0, 1, settings_.easeRate, dt);
  auto ease = [k](float current, float goal) { return current + (goal - current) * k; };
  // The first placed frame jumps straight to its goals, so the view does not drift in from zero.
  lead_ = placed_ ? lead_ + (leadGoal - lead_) * k : leadGoal;

  const engine::Vec3 at3 = body->GetTransform().Position() + engine::Vec3{lead_.x, 0, lead_.y};
  std::optional<engine::Vec2> target;
  // An inactive target is ignored, and the shot eases back to the body alone.
  if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance)
    if (engine::GameObject* t = arrow->Target.Get(); t && t->ActiveInHierarchy()) target = Plane(t->GetTransform().Position());
  const Shot goal = FrameShot(settings_, velocity.Length(), Plane(at3), target);
  // The slide is eased as the width is, relative to the body so that it
  // rides along at once.
  const engine::Vec2 slideGoal = goal.centre - Plane(at3);
  width_ = placed_ ? ease(width_, goal.width) : goal.width;
  slide_ = placed_ ? engine::Vec2{ease(slide_.x, slideGoal.x), ease(slide_.y, slideGoal.y)} : slideGoal;
  placed_ = true;

  if (auto* camera = Owner().GetComponent<engine::ViewCamera>()) camera->SetViewWidth(width_);
  const engine::Vec3 look = at3 + engine::Vec3{slide_.x, 0, slide_.y};
  engine::Transform& t = GetTransform();
  // The offset is fixed and added before LookAt, so the viewing angle stays the same while the
  // view slides.
  t.SetPosition(look + settings_.offset);
  t.LookAt(look);
}

}  // namespace game
