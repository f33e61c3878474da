/*
 * Builds one JSON event per frame from the current view and emits it as "view". Ground positions
 * go through the view frame to canvas units, with the origin in the middle and y up, and then
 * through ToPixels. The body, target and dangers come from SubjectsOf, and the interface boxes
 * from InterfaceCovers. The badges are laid out last, because each one has to avoid the ones
 * placed before it.
 */
#include "game/level/view_report.h"

#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/edge_indicator.h"
#include "engine/ui/interface_covers.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/view_camera.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/hazard_watch.h"
#include "game/level/view_subjects.h"
#include "game/core/play_state.h"

namespace game {

namespace {

// Rounded to keep the event short and steady: 12.34 becomes 12.3.
double Tenth(float v) { return std::round(double(v) * 10.0) / 10.0; }
double Hundredth(float v) { return std::round(double(v) * 100.0) / 100.0; }

engine::Json Point(engine::Vec2 canvas) {
  const engine::Vec2 p = ViewReport::ToPixels(canvas);
  return engine::Json::array({Tenth(p.x), Tenth(p.y)});
}

// Half of 1280 × 720 on each side of the middle; a point exactly on the edge counts as on the
// canvas.
bool OnCanvas(engine::Vec2 c) { return std::abs(c.x) <= 640 && std::abs(c.y) <= 360; }

engine::Vec2 Ground(const engine::GameObject& obj) {
  const engine::Vec3 p = obj.GetTransform().Position();
  return {p.x, p.z};
}

}  // namespace

void ViewReport::LateUpdate() {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::ViewFrame frame;
  // Without a view there is nothing to measure, so no event goes out for this frame.
  if (!engine::CurrentViewFrame(rt, frame)) return;
  const PlayState* director = PlayState::Current();
  engine::Json event = engine::Json::object();
  event["phase"] = director ? PlayPhaseName(director->Phase()) : "none";
  event["fading"] = director && director->FadeOn();
  event["width"] = Tenth(frame.width);
  // Where the view looks (ground metres), so that how far the world moves on
  // the canvas from one frame to the next can be held to account.
  event["centre"] = engine::Json::array({Hundredth(frame.centre.x), Hundredth(frame.centre.y)});
  auto place = [&frame](const engine::GameObject* obj) -> engine::Json {
    if (!obj || !obj->ActiveInHierarchy()) return nullptr;
    const engine::Vec2 c = frame.ToCanvas(Ground(*obj));
    return OnCanvas(c) ? Point(c) : engine::Json(nullptr);
  };
  auto box = [&frame](const GroundBox& b) -> engine::Json {
    const engine::Vec2 low = frame.ToCanvas(b.min), high = frame.ToCanvas(b.max);
    // Only boxes wholly outside are dropped; one that is partly visible is reported in full, not
    // cut to the canvas.
    if (high.x < -640 || low.x > 640 || high.y < -360 || low.y > 360) return nullptr;
    // Canvas y points up and pixel y down, so the top-left corner takes the low x and the high y.
    // A box from (-100, -50) to (100, 50) becomes [540, 310, 200, 100].
    const engine::Vec2 topLeft = ToPixels({low.x, high.y});
    return engine::Json::array({Tenth(topLeft.x), Tenth(topLeft.y), Tenth(high.x - low.x), Tenth(high.y - low.y)});
  };
  const engine::GameObject* body = director ? director->ControlTarget() : nullptr;
  const ArrowFollowTarget* arrow = ArrowFollowTarget::Instance;
  const engine::GameObject* target = arrow ? arrow->Target.Get() : nullptr;
  event["body"] = place(body);
  event["target"] = place(target);
  event["bodyBox"] = nullptr;
  event["targetBox"] = nullptr;
  engine::Json dangers = engine::Json::array(), dangerBoxes = engine::Json::array();
  // With no active body both danger lists stay empty. A body also implies a director, since it was
  // taken from there, so the phase can be read below without a check.
  if (body && body->ActiveInHierarchy()) {
    const engine::RigidBody* rb = body->GetComponent<engine::RigidBody>();
    // A body without physics counts as standing still.
    const engine::Vec2 velocity = rb && !rb->Body().IsNull() ? rb->Velocity() : engine::Vec2{};
    const HazardWatch* watch = Watch.Get() ? Watch.Get()->GetComponent<HazardWatch>() : nullptr;
    const ViewSubjects subjects = SubjectsOf(*body, velocity, target, watch,
                                             director->Phase() == PlayPhase::Boat ? Obstacles : ObjRefs{});
    // SubjectsOf fills the body's box in every case, while the target's box may be missing.
    event["bodyBox"] = box(*subjects.body);
    if (subjects.target) event["targetBox"] = box(*subjects.target);
    for (std::size_t i = 0; i < subjects.dangers.size(); ++i) {
      // Land counts as far as it is in reach: its point is the middle of that.
      if (const engine::Vec2 c = frame.ToCanvas(subjects.dangers[i].Centre()); OnCanvas(c)) dangers.push_back(Point(c));
      // Point and box are tested separately, so the two lists can differ in length: a large danger
      // whose middle is off the canvas gives a box but no point.
      if (engine::Json b = box(subjects.dangers[i]); !b.is_null()) dangerBoxes.push_back(b);
    }
  }
  event["dangers"] = dangers;
  event["dangerBoxes"] = dangerBoxes;

  // The transitions are passed as exceptions, so that a fade over the whole canvas isn't reported
  // as a cover.
  std::vector<const engine::GameObject*> except;
  for (const ObjRef& t : Transitions)
    if (const engine::GameObject* o = t.Get()) except.push_back(o);
  engine::Json covers = engine::Json::array();
  for (const engine::CanvasBox& box : engine::InterfaceCovers(rt, except)) {
    const engine::Vec2 topLeft = ToPixels({box.min.x, box.max.y});
    covers.push_back({Tenth(topLeft.x), Tenth(topLeft.y), Tenth(box.max.x - box.min.x), Tenth(box.max.y - box.min.y)});
  }
  // The badges and tags, as the window lays them out at 1280 × 720.
  const float growth = engine::InterfaceScale::Of(rt);
  engine::BadgeView view = engine::BadgeViewOf({1280, 720}, {0, 0}, {1280, 720}, 1, growth);
  view.topRow = engine::TopRowBoxes(engine::InterfaceCovers(rt, except), [](engine::Vec2 c) { return ToPixels(c); });
  std::vector<const engine::EdgeIndicator*> badges;
  ObjRefs all = Badges;
  // The ghost's, when there is a best run to race.
  all.push_back(rt.Find("Ghost/GhostIndicator"));
  for (const ObjRef& b : all) {
    const engine::GameObject* o = b.Get();
    const engine::EdgeIndicator* badge = o && o->ActiveInHierarchy() ? o->GetComponent<engine::EdgeIndicator>() : nullptr;
    if (badge && badge->Enabled()) badges.push_back(badge);
  }
  // The areas the badges must keep off, in the same pixels as the layout below. The list grows as
  // badges are placed.
  std::vector<engine::KeepClear> avoid = engine::BadgeKeepClear(
      badges, [&frame](engine::Vec2 ground) { return ToPixels(frame.ToCanvas(ground)); }, frame.UnitsPerMetre());
  for (const engine::EdgeIndicator* badge : badges) {
    // A badge without a target has no place to be laid out from, so it adds no cover.
    if (!badge->Target()) continue;
    const engine::Vec2 at = ToPixels(frame.ToCanvas(Ground(*badge->Target())));
    const engine::BadgeLayout l =
        engine::LayOutBadge(*badge, at, badge->TargetRadius() * frame.UnitsPerMetre(), view, avoid,
                            badge->TargetHalfSize() * frame.UnitsPerMetre());
    // Later badges must avoid this box too, so the order of the badges affects where they end up.
    avoid.push_back({l.boxMin, l.boxMax});
    covers.push_back({Tenth(l.boxMin.x), Tenth(l.boxMin.y), Tenth(l.boxMax.x - l.boxMin.x), Tenth(l.boxMax.y - l.boxMin.y)});
  }
  event["covers"] = covers;
  rt.GetEvents().Emit("view", std::move(event));
}

}  // namespace game
