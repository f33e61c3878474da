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
constexpr double kWidenPerSecond = 60;
// The furthest a view moves in a frame to put scenery out of it (canvas
// units): further off, it is left where it is.
constexpr float kSceneryStep = 120;
// The open band the shots' widths were chosen for: what a phone's display and
// controls leave (95 to 410 pixels of 720).
constexpr float kTunedBand = 315;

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

OpenBand OpenBandOver(const std::vector<engine::CanvasBox>& covers, float left, float right) {
  constexpr float kModalArea = 1280.0f * 720.0f * 0.25f;
  std::vector<std::pair<float, float>> spans;
  for (const engine::CanvasBox& b : covers)
    if ((b.max.x - b.min.x) * (b.max.y - b.min.y) < kModalArea && b.max.x > left && b.min.x < right)
      spans.emplace_back(b.min.y, b.max.y);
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

OpenBand OpenBandOf(const std::vector<engine::CanvasBox>& covers) { return OpenBandOver(covers, -640, 640); }

namespace {

// The centres (one axis) that put the span [low, high] of ground at least
// `margin` inside [from, to] of the canvas; a span too long for it is
// centred in it.
struct CentreRange {
  float min, max;
  bool Empty() const { return min > max; }
  float Clamp(float v) const { return std::clamp(v, min, max); }
  CentreRange With(CentreRange o) const { return {std::max(min, o.min), std::min(max, o.max)}; }
};
CentreRange CentresKeeping(float low, float high, float from, float to, float margin, float metresPerUnit) {
  const float lo = from + margin, hi = to - margin;
  if (lo > hi || (high - low) > (hi - lo) * metresPerUnit) {
    const float c = (low + high) * 0.5f - (from + to) * 0.5f * metresPerUnit;
    return {c, c};
  }
  return {high - hi * metresPerUnit, low - lo * metresPerUnit};
}

// Where a view `width` across centred at `centre` draws the box, in canvas units.
struct OnCanvas {
  float left, right, low, high;
};
OnCanvas Place(const GroundBox& b, engine::Vec2 centre, float metresPerUnit) {
  return {(b.min.x - centre.x) / metresPerUnit, (b.max.x - centre.x) / metresPerUnit,
          (b.min.y - centre.y) / metresPerUnit, (b.max.y - centre.y) / metresPerUnit};
}
bool Shows(const OnCanvas& c) { return c.right > -640 && c.left < 640 && c.high > -360 && c.low < 360; }
// The open band of the column a box stands in, as far as it lies on the canvas.
OpenBand BandOf(const std::vector<engine::CanvasBox>& covers, const OnCanvas& c) {
  return OpenBandOver(covers, std::max(c.left, -640.0f), std::min(c.right, 640.0f));
}
bool Inside(const OnCanvas& c, OpenBand band, float margin) {
  return c.low >= band.low + margin - 0.5f && c.high <= band.high - margin + 0.5f;
}

// The view's centre across, nearest `centre`, at which `o` stands clear of
// every cover beside the band at its height, in the band of its new column,
// the body still in its own: none when no step does.
std::optional<float> SideStep(const std::vector<engine::CanvasBox>& covers, const GroundBox& o, const GroundBox& body,
                              engine::Vec2 centre, float metresPerUnit, float margin, float bodyMargin,
                              CentreRange across) {
  const OnCanvas at = Place(o, centre, metresPerUnit);
  std::optional<float> best;
  auto consider = [&](float shift) {
    // The thing moves `shift` units right on the canvas when the view moves left.
    const float x = centre.x - shift * metresPerUnit;
    if (x < across.min || x > across.max) return;
    const engine::Vec2 moved{x, centre.y};
    const OnCanvas there = Place(o, moved, metresPerUnit), bodyThere = Place(body, moved, metresPerUnit);
    if (!Inside(there, BandOf(covers, there), margin) || !Inside(bodyThere, BandOf(covers, bodyThere), bodyMargin))
      return;
    if (!best || std::abs(x - centre.x) < std::abs(*best - centre.x)) best = x;
  };
  for (const engine::CanvasBox& c : covers)
    if (c.min.x < at.right && at.left < c.max.x && c.min.y < at.high && at.low < c.max.y) {
      consider(c.min.x - margin - at.right);
      consider(c.max.x + margin - at.left);
    }
  return best;
}

std::vector<engine::CanvasBox> BandCovers(OpenBand band) {
  return {{{-640, band.high}, {640, 360}}, {{-640, -360}, {640, band.low}}};
}
std::vector<GroundBox> PointBoxes(const std::vector<engine::Vec2>& points) {
  std::vector<GroundBox> boxes;
  for (engine::Vec2 p : points) boxes.push_back({p, p});
  return boxes;
}

}  // namespace

engine::Vec2 KeepInBand(float width, engine::Vec2 centre, const std::vector<engine::CanvasBox>& covers, GroundBox body,
                        const std::vector<GroundBox>& others, float bodyMargin, float otherMargin,
                        const std::vector<GroundBox>& scenery) {
  const float metresPerUnit = width / 1280.0f;
  const CentreRange across = CentresKeeping(body.min.x, body.max.x, -640, 640, bodyMargin, metresPerUnit);
  centre.x = across.Clamp(centre.x);
  const OpenBand bodyBand = BandOf(covers, Place(body, centre, metresPerUnit));
  CentreRange up = CentresKeeping(body.min.y, body.max.y, bodyBand.low, bodyBand.high, bodyMargin, metresPerUnit);
  centre.y = up.Clamp(centre.y);
  const float halfW = 640 * metresPerUnit, halfH = 360 * metresPerUnit;
  for (const GroundBox& o : others) {
    const OnCanvas at = Place(o, centre, metresPerUnit);
    if (!Shows(at)) continue;
    const OpenBand band = BandOf(covers, at);
    const CentreRange both = up.With(CentresKeeping(o.min.y, o.max.y, band.low, band.high, otherMargin, metresPerUnit));
    // One in the band already stays there while the others are seen to.
    if (Inside(at, band, otherMargin)) {
      if (!both.Empty()) up = both;
      continue;
    }
    if (!both.Empty()) {
      centre.y = both.Clamp(centre.y);
      up = both;
      continue;
    }
    // Up or down it cannot join the body: beside what covers it, then (a
    // fire under a phone's hold gauge, a whale under the thumb stick), by
    // the smallest step sideways that keeps the body in its band.
    if (const std::optional<float> x = SideStep(covers, o, body, centre, metresPerUnit, otherMargin, bodyMargin, across)) {
      centre.x = *x;
      continue;
    }
    // Nor beside it: out of the view, then, to the edge badge, by the
    // smallest step the body allows.
    const float off = 2 * metresPerUnit;
    std::optional<engine::Vec2> best;
    auto consider = [&](engine::Vec2 moved) {
      if (moved.x < across.min || moved.x > across.max || moved.y < up.min || moved.y > up.max) return;
      // Sliding sideways may bring the body over controls along the side.
      const OnCanvas bodyThere = Place(body, moved, metresPerUnit);
      if (!Inside(bodyThere, BandOf(covers, bodyThere), bodyMargin)) return;
      if (!best || (moved - centre).Length() < (*best - centre).Length()) best = moved;
    };
    consider({o.max.x + halfW + off, centre.y});
    consider({o.min.x - halfW - off, centre.y});
    consider({centre.x, o.max.y + halfH + off});
    consider({centre.x, o.min.y - halfH - off});
    if (best) centre = *best;
  }
  // Scenery moves the view up or down only, within what the others left,
  // and never so that one of them comes to show under the display.
  auto clear = [&](const GroundBox& o, engine::Vec2 c) {
    const OnCanvas at = Place(o, c, metresPerUnit);
    return !Shows(at) || Inside(at, BandOf(covers, at), otherMargin);
  };
  auto keepsOthers = [&](engine::Vec2 moved) {
    for (const GroundBox& o : others)
      if (clear(o, centre) && !clear(o, moved)) return false;
    return true;
  };
  for (const GroundBox& o : scenery) {
    const OnCanvas at = Place(o, centre, metresPerUnit);
    if (!Shows(at)) continue;
    const OpenBand band = BandOf(covers, at);
    if (Inside(at, band, otherMargin)) continue;
    const CentreRange both = up.With(CentresKeeping(o.min.y, o.max.y, band.low, band.high, otherMargin, metresPerUnit));
    if (!both.Empty() && keepsOthers({centre.x, both.Clamp(centre.y)})) {
      centre.y = both.Clamp(centre.y);
      up = both;
    } else {
      const float off = 2 * metresPerUnit;
      for (const float y : {o.max.y + halfH + off, o.min.y - halfH - off})
        if (y >= up.min && y <= up.max && std::abs(y - centre.y) < kSceneryStep * metresPerUnit &&
            keepsOthers({centre.x, y})) {
          centre.y = y;
          break;
        }
    }
  }
  return centre;
}

float WidthToKeep(float width, engine::Vec2 centre, const std::vector<engine::CanvasBox>& covers, GroundBox body,
                  const std::vector<GroundBox>& others, float bodyMargin, float otherMargin, float widest) {
  const float metresPerUnit = width / 1280.0f;
  // Each thing that shows, with the room its column's band leaves it.
  struct Held {
    GroundBox box;
    float low, high;
  };
  const OpenBand bodyBand = BandOf(covers, Place(body, centre, metresPerUnit));
  std::vector<Held> held{{body, bodyBand.low + bodyMargin, bodyBand.high - bodyMargin}};
  bool outside = false;
  for (const GroundBox& o : others) {
    const OnCanvas at = Place(o, centre, metresPerUnit);
    if (!Shows(at)) continue;
    const OpenBand band = BandOf(covers, at);
    outside = outside || !Inside(at, band, otherMargin);
    held.push_back({o, band.low + otherMargin, band.high - otherMargin});
  }
  if (!outside) return width;
  // One centre keeps them all in their bands when, for every two of them,
  // the top of one and the foot of the other fit between the top of the
  // first's room and the foot of the second's.
  float need = metresPerUnit;
  for (const Held& a : held)
    for (const Held& b : held)
      if (const float room = a.high - b.low; room > 0) need = std::max(need, (a.box.max.y - b.box.min.y) / room);
  return std::min(need * 1280.0f, std::max(widest, width));
}

engine::Vec2 KeepInBand(float width, engine::Vec2 centre, OpenBand band, engine::Vec2 body,
                        const std::vector<engine::Vec2>& others, float bodyMargin, float otherMargin) {
  return KeepInBand(width, centre, BandCovers(band), {body, body}, PointBoxes(others), bodyMargin, otherMargin);
}

float WidthToKeep(float width, engine::Vec2 centre, OpenBand band, engine::Vec2 body,
                  const std::vector<engine::Vec2>& others, float bodyMargin, float otherMargin, float widest) {
  return WidthToKeep(width, centre, BandCovers(band), {body, body}, PointBoxes(others), bodyMargin, otherMargin, widest);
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

namespace {

// The shot's settings for the band the interface leaves open this frame.
ShotSettings ShotForBand(const ShotSettings& settings, const OpenBand& band) {
  ShotSettings shot = settings;
  shot.bandTop = band.high / 360.0f;
  shot.bandBottom = -band.low / 360.0f;
  // The shots are sized for a band of kTunedBand units; a narrower one (a
  // phone's controls, a story box) reaches wider to frame as much.
  const float narrower = std::clamp(kTunedBand / std::max(band.high - band.low, 1.0f), 1.0f, 1.5f);
  shot.framingWidth *= narrower;
  return shot;
}

// The shot that frames the target and the dangers in reach together when
// they fit; else the target alone, and the dangers are kept clear of the
// display afterwards.
Shot GoalShot(const ShotSettings& shot, float speed, engine::Vec2 at, const ViewSubjects& subjects) {
  // A box is framed by its corners.
  auto corners = [](const GroundBox& b, std::vector<engine::Vec2>& out) {
    out.push_back(b.min);
    out.push_back(b.max);
  };
  std::vector<engine::Vec2> framedTarget, framed;
  if (subjects.target) corners(*subjects.target, framedTarget);
  framed = framedTarget;
  for (const GroundBox& danger : subjects.dangers) corners(danger, framed);
  Shot goal = FrameShot(shot, speed, at, framed);
  if (framed.size() > framedTarget.size() && goal.width == FrameShot(shot, speed, at, std::vector<engine::Vec2>{}).width)
    goal = FrameShot(shot, speed, at, framedTarget);
  return goal;
}

// Small land ahead of the body (a rock, a wreck) that is no danger yet.
std::vector<GroundBox> SceneryAhead(const ObjRefs& obstacles, const ViewSubjects& subjects, engine::Vec2 velocity,
                                    float largest) {
  std::vector<GroundBox> scenery;
  const float speed = velocity.Length();
  const engine::Vec2 here = subjects.body->Centre();
  for (const ObjRef& ref : obstacles) {
    const engine::GameObject* land = ref.Get();
    if (!land || !land->ActiveInHierarchy()) continue;
    if (std::find(subjects.dangerObjects.begin(), subjects.dangerObjects.end(), land) != subjects.dangerObjects.end())
      continue;
    const GroundBox box = DrawnExtentOf(*land);
    const engine::Vec2 size = box.max - box.min, to = box.Centre() - here;
    const bool ahead = speed < 1 || to.x * velocity.x + to.y * velocity.y > 0;
    if (ahead && std::max(size.x, size.y) <= largest) scenery.push_back(box);
  }
  return scenery;
}

}  // namespace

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
  const ArrowFollowTarget* arrow = ArrowFollowTarget::Instance;
  const engine::GameObject* d = Dangers.Get();
  const ViewSubjects subjects = SubjectsOf(*body, velocity, arrow ? arrow->Target.Get() : nullptr,
                                           d ? d->GetComponent<HazardWatch>() : nullptr, Obstacles);
  // The band is measured on the interface as it stands: the controls on a
  // phone, the key legend alone where keys play, a story box while it shows.
  const std::vector<engine::CanvasBox> covers = engine::InterfaceCovers(engine::Runtime::Current());
  const ShotSettings shot = ShotForBand(settings_, OpenBandOf(covers));
  const float speed = velocity.Length();
  const Shot goal = GoalShot(shot, speed, Plane(at3), subjects);
  std::vector<GroundBox> kept;
  if (subjects.target) kept.push_back(*subjects.target);
  kept.insert(kept.end(), subjects.dangers.begin(), subjects.dangers.end());
  // A danger in reach may open the view further than a target would.
  const float widest = shot.framingWidth * (subjects.dangers.empty() ? 1.0f : DangerWidening);
  const float before = width_;
  // While it must stay open to keep them in the band at `centre`, the ease
  // does not close it again, and it opens quickly, never by a cut.
  auto widenToKeep = [&](engine::Vec2 centre) {
    const float keepWidth =
        WidthToKeep(width_, centre, covers, *subjects.body, kept, BodyMargin, FramedMargin, std::max(widest, width_));
    if (keepWidth > width_) width_ = std::max(width_, std::min(keepWidth, before + float(kWidenPerSecond * dt)));
  };
  // The slide is eased as the width is, relative to the body so that it
  // rides along at once.
  const engine::Vec2 slideGoal = goal.centre - Plane(at3);
  width_ = placed_ ? ease(width_, goal.width) : goal.width;
  if (!placed_) {
    slide_ = slideGoal;
  } else if (GlideSpeed > 0) {
    // Gliding: the goal itself is first put where nothing it frames lies
    // under the display, at the width the view has now, so that the view
    // seldom has to be pulled there at once below.
    widenToKeep(Plane(at3) + slide_);
    const engine::Vec2 clear =
        KeepInBand(width_, goal.centre, covers, *subjects.body, kept, BodyMargin, FramedMargin) - Plane(at3);
    engine::Vec2 step = (clear - slide_) * EaseTowards(0, 1, GlideRate, dt);
    const float most = GlideSpeed * float(dt) * width_ / 1280.0f;
    if (const float length = step.Length(); length > most) step = step * (most / length);
    slide_ = slide_ + step;
  } else {
    slide_ = {ease(slide_.x, slideGoal.x), ease(slide_.y, slideGoal.y)};
  }
  placed_ = true;

  // The ease may lag the shot; what it frames may not lag under the
  // display: the view widens at once, a little, rather than hide it.
  const engine::Vec2 eased = Plane(at3) + slide_;
  widenToKeep(eased);
  // Small land ahead (a rock, a wreck) is not left half under the display
  // either, though it is no danger yet: after all that matters, it is
  // brought into the band or put out of the view.
  const std::vector<GroundBox> scenery = SceneryAhead(Obstacles, subjects, velocity, SceneryLargest);
  const engine::Vec2 centre =
      KeepInBand(width_, eased, covers, *subjects.body, kept, BodyMargin, FramedMargin, scenery);
  slide_ = centre - Plane(at3);

  if (auto* camera = Owner().GetComponent<engine::ViewCamera>()) camera->SetViewWidth(width_);
  const engine::Vec3 look = at3 + engine::Vec3{slide_.x, 0, slide_.y};
  engine::Transform& t = GetTransform();
  t.SetPosition(look + settings_.offset);
  t.LookAt(look);
}

}  // namespace game
