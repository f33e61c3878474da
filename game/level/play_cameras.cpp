#include "game/level/play_cameras.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/interface_covers.h"
#include "engine/ui/view_camera.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/hazard_watch.h"
#include "game/level/level_manager.h"

namespace game {

namespace {

// The canvas is 16:9; a shot's height is its width times this.
constexpr float kHeightPerWidth = 9.0f / 16.0f;
// How fast a shot may open, beyond its ease, to keep in the band what it
// frames (metres of width a second of game time): quick, never a cut.
constexpr double kWidenPerSecond = 40;
// The open band the shots' widths were chosen for: what a phone's display and
// controls leave (95 to 410 pixels of 720).
constexpr float kTunedBand = 315;

engine::Vec2 Plane(engine::Vec3 p) { return {p.x, p.z}; }

}  // namespace

CameraFlight::CameraFlight(std::vector<engine::Vec3> points, float duration, engine::Vec3 lookAt,
                           float widthPerHeight)
    : points_(std::move(points)), duration_(duration), lookAt_(lookAt), widthPerHeight_(widthPerHeight) {}

engine::Vec3 CameraFlight::PositionAt(double seconds) const {
  if (points_.empty()) return {};
  if (points_.size() == 1 || duration_ <= 0) return seconds <= 0 ? points_.front() : points_.back();
  const double share = std::clamp(seconds / duration_, 0.0, 1.0) * double(points_.size() - 1);
  const std::size_t i = std::min(std::size_t(share), points_.size() - 2);
  const float f = float(share - double(i));
  return points_[i] + (points_[i + 1] - points_[i]) * f;
}

void CameraFlight::Place() {
  engine::Transform& t = GetTransform();
  const engine::Vec3 at = PositionAt(elapsed_);
  t.SetPosition(at);
  t.LookAt(lookAt_);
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
  const float framing =
      std::max(2 * std::abs(toTarget->x) / s.framingShare, 2 * std::abs(toTarget->y) / kHeightPerWidth / shareUp);
  return framing <= s.framingWidth ? std::max(width, framing) : width;
}

Shot FrameShot(const ShotSettings& s, float speed, engine::Vec2 body, std::optional<engine::Vec2> target) {
  std::vector<engine::Vec2> framed;
  if (target) framed.push_back(*target);
  return FrameShot(s, speed, body, framed);
}

Shot FrameShot(const ShotSettings& s, float speed, engine::Vec2 body, const std::vector<engine::Vec2>& framed) {
  const float top = s.bandTop, bottom = s.bandBottom;
  if (top + bottom <= 0) {
    float width = ShotWidth(s, speed, std::nullopt);
    for (engine::Vec2 t : framed) width = std::max(width, ShotWidth(s, speed, t - body));
    return {width, body};
  }
  // Half heights are shares of the width: halfH = width * kHeightPerWidth / 2.
  const float mid = (top - bottom) * 0.5f;  // the band's middle, above the view's
  auto centred = [&](float width) { return engine::Vec2{body.x, body.y - mid * width * kHeightPerWidth * 0.5f}; };
  const float share = std::clamp(std::abs(speed) / std::max(s.fastSpeed, 0.01f), 0.0f, 1.0f);
  float width = s.restWidth + (s.fastWidth - s.restWidth) * share;
  if (framed.empty()) return {width, centred(width)};
  const float keep = s.framingShareUp > 0 ? s.framingShareUp : s.framingShare;
  float low = body.y, high = body.y, across = 0;
  for (engine::Vec2 t : framed) {
    low = std::min(low, t.y);
    high = std::max(high, t.y);
    across = std::max(across, std::abs(t.x - body.x));
  }
  const float needUp = (high - low) / ((top + bottom) * keep * kHeightPerWidth * 0.5f);
  const float needAcross = 2 * across / s.framingShare;
  const float framing = std::max(needUp, needAcross);
  if (framing > s.framingWidth) return {width, centred(width)};
  width = std::max(width, framing);
  // Slide the view so all sit inside the band, as near its middle as they can.
  const float halfH = width * kHeightPerWidth * 0.5f;
  const float lowest = high - top * keep * halfH, highest = low + bottom * keep * halfH;
  const float wanted = centred(width).y;
  return {width, {body.x, std::clamp(wanted, std::min(lowest, highest), std::max(lowest, highest))}};
}

OpenBand OpenBandOf(const std::vector<engine::CanvasBox>& covers) {
  constexpr float kModalArea = 1280.0f * 720.0f * 0.25f;
  std::vector<std::pair<float, float>> spans;
  for (const engine::CanvasBox& b : covers)
    if ((b.max.x - b.min.x) * (b.max.y - b.min.y) < kModalArea) spans.emplace_back(b.min.y, b.max.y);
  std::sort(spans.begin(), spans.end());
  OpenBand best{0, 0};
  float from = -360;
  auto gap = [&best](float low, float high) {
    if (high - low > best.high - best.low) best = {low, high};
  };
  for (const auto& [low, high] : spans) {
    if (low > from) gap(from, std::min(low, 360.0f));
    from = std::max(from, high);
  }
  if (from < 360) gap(from, 360);
  return best;
}

engine::Vec2 KeepInBand(float width, engine::Vec2 centre, OpenBand band, engine::Vec2 body,
                        const std::vector<engine::Vec2>& others, float bodyMargin, float otherMargin) {
  const float metresPerUnit = width / 1280.0f;
  // The centres (one axis) that put a point at least `margin` inside [low, high].
  struct Range {
    float min, max;
    bool Empty() const { return min > max; }
    float Clamp(float v) const { return std::clamp(v, min, max); }
  };
  auto range = [metresPerUnit](float p, float low, float high, float margin) {
    float lo = low + margin, hi = high - margin;
    if (lo > hi) lo = hi = (low + high) * 0.5f;
    return Range{p - hi * metresPerUnit, p - lo * metresPerUnit};
  };
  Range across = range(body.x, -640, 640, bodyMargin);
  Range up = range(body.y, band.low, band.high, bodyMargin);
  centre = {across.Clamp(centre.x), up.Clamp(centre.y)};
  const float halfW = 640 * metresPerUnit, halfH = 360 * metresPerUnit;
  for (engine::Vec2 p : others) {
    const bool shows = std::abs(p.x - centre.x) < halfW && std::abs(p.y - centre.y) < halfH;
    const float at = (p.y - centre.y) / metresPerUnit;
    const Range wanted = range(p.y, band.low, band.high, otherMargin);
    const Range both{std::max(wanted.min, up.min), std::min(wanted.max, up.max)};
    if (!shows) continue;
    // One in the band already stays there while the others are seen to.
    if (at > band.low + otherMargin && at < band.high - otherMargin) {
      if (!both.Empty()) up = both;
      continue;
    }
    if (!both.Empty()) {
      centre.y = both.Clamp(centre.y);
      up = both;
      continue;
    }
    // It cannot join the body in the band: out of the view, then, to the
    // edge badge, by the smallest step the body allows.
    const float off = 2 * metresPerUnit;
    std::optional<engine::Vec2> best;
    auto consider = [&](engine::Vec2 moved) {
      if (moved.x < across.min || moved.x > across.max || moved.y < up.min || moved.y > up.max) return;
      if (!best || (moved - centre).Length() < (*best - centre).Length()) best = moved;
    };
    consider({p.x + halfW + off, centre.y});
    consider({p.x - halfW - off, centre.y});
    consider({centre.x, p.y + halfH + off});
    consider({centre.x, p.y - halfH - off});
    if (best) centre = *best;
  }
  return centre;
}

float WidthToKeep(float width, engine::Vec2 centre, OpenBand band, engine::Vec2 body,
                  const std::vector<engine::Vec2>& others, float bodyMargin, float otherMargin, float widest) {
  const float metresPerUnit = width / 1280.0f;
  const float room = band.high - band.low - bodyMargin - otherMargin;
  float need = width;
  for (engine::Vec2 p : others) {
    const bool shows = std::abs(p.x - centre.x) < 640 * metresPerUnit && std::abs(p.y - centre.y) < 360 * metresPerUnit;
    const float at = (p.y - centre.y) / metresPerUnit;
    if (!shows || (at > band.low + otherMargin && at < band.high - otherMargin) || room <= 0) continue;
    need = std::max(need, std::abs(p.y - body.y) * 1280.0f / room);
  }
  return std::min(need, std::max(widest, width));
}

float EaseTowards(float current, float goal, float rate, double seconds) {
  const float k = float(1.0 - std::exp(-double(rate) * std::max(seconds, 0.0)));
  return current + (goal - current) * k;
}

engine::GameObject* FollowCamera::Followed() const {
  if (engine::GameObject* o = Follow.Get()) return o;
  LevelManager* director = LevelManager::Instance;
  return director ? director->SelectedBoat() : nullptr;
}

void FollowCamera::LateUpdate() {
  engine::GameObject* body = Followed();
  if (!body) return;
  const double dt = engine::Runtime::Current().GetClock().DeltaTime();
  const engine::RigidBody* rb = body->GetComponent<engine::RigidBody>();
  const engine::Vec2 velocity = rb && !rb->Body().IsNull() ? rb->Velocity() : engine::Vec2{};
  const engine::Vec2 leadGoal = velocity * settings_.leadSeconds;
  // The share of the way each eased value goes this frame, as EaseTowards
  // works it out, once for all four.
  const float k = EaseTowards(0, 1, settings_.easeRate, dt);
  auto ease = [k](float current, float goal) { return current + (goal - current) * k; };
  lead_ = placed_ ? lead_ + (leadGoal - lead_) * k : leadGoal;

  const engine::Vec3 at3 = body->GetTransform().Position() + engine::Vec3{lead_.x, 0, lead_.y};
  std::optional<engine::Vec2> target;
  if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance)
    if (engine::GameObject* t = arrow->Target.Get(); t && t->ActiveInHierarchy()) target = Plane(t->GetTransform().Position());
  // The band is measured on the interface as it stands: the controls on a
  // phone, the key legend alone where keys play, a story box while it shows.
  const OpenBand band = OpenBandOf(engine::InterfaceCovers(engine::Runtime::Current()));
  ShotSettings shot = settings_;
  shot.bandTop = band.high / 360.0f;
  shot.bandBottom = -band.low / 360.0f;
  // The shots are sized for a band of kTunedBand units; a narrower one (a
  // phone's controls, a story box) reaches wider to frame as much.
  const float narrower = std::clamp(kTunedBand / std::max(band.high - band.low, 1.0f), 1.0f, 1.5f);
  shot.framingWidth *= narrower;
  std::vector<engine::Vec2> framed;
  if (target) framed.push_back(*target);
  if (const engine::GameObject* d = Dangers.Get())
    if (const HazardWatch* watch = d->GetComponent<HazardWatch>())
      for (const engine::GameObject* danger : watch->InReach()) framed.push_back(Plane(danger->GetTransform().Position()));
  // Framed together when they fit; else the target alone, and the dangers
  // are kept clear of the display below.
  Shot goal = FrameShot(shot, velocity.Length(), Plane(at3), framed);
  if (framed.size() > 1 && goal.width == FrameShot(shot, velocity.Length(), Plane(at3), std::nullopt).width)
    goal = FrameShot(shot, velocity.Length(), Plane(at3), target);
  // The slide is eased as the width is, relative to the body so that it
  // rides along at once.
  const engine::Vec2 slideGoal = goal.centre - Plane(at3);
  width_ = placed_ ? ease(width_, goal.width) : goal.width;
  slide_ = placed_ ? engine::Vec2{ease(slide_.x, slideGoal.x), ease(slide_.y, slideGoal.y)} : slideGoal;
  placed_ = true;

  // The ease may lag the shot; what it frames may not lag under the
  // display: the view widens at once, a little, rather than hide it.
  const engine::Vec2 eased = Plane(at3) + slide_;
  const engine::Vec2 here = Plane(body->GetTransform().Position());
  std::vector<engine::Vec2> kept = framed;
  for (const ObjRef& ref : Obstacles) {
    const engine::GameObject* o = ref.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    const engine::Vec2 to = Plane(o->GetTransform().Position()) - here;
    const bool ahead = velocity.Length() < 1 || to.x * velocity.x + to.y * velocity.y > 0;
    if (ahead && to.Length() < ObstacleReach) kept.push_back(here + to);
  }
  const float keepWidth = WidthToKeep(width_, eased, band, here, framed, BodyMargin, FramedMargin,
                                     std::max(shot.framingWidth, width_));
  width_ = std::min(keepWidth, width_ + float(kWidenPerSecond * dt));
  const engine::Vec2 centre = KeepInBand(width_, eased, band, here, kept, BodyMargin, FramedMargin);
  slide_ = centre - Plane(at3);

  if (auto* camera = Owner().GetComponent<engine::ViewCamera>()) camera->SetViewWidth(width_);
  const engine::Vec3 look = at3 + engine::Vec3{slide_.x, 0, slide_.y};
  engine::Transform& t = GetTransform();
  t.SetPosition(look + settings_.offset);
  t.LookAt(look);
}

}  // namespace game
