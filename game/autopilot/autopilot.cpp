#include "game/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/controllers/character_controller.h"
#include "engine/controllers/vehicle_controller.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/ui/button.h"
#include "game/core/game_manager.h"
#include "game/core/tunings.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level/player1.h"
#include "game/level/zone_tags.h"
#include "game/level_ui/play_ui.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// World z becomes the y of the result, so wherever this code reads the y of a Vec2 it means z, not
// height.
Vec2 Plane(const GameObject& obj) {
  const engine::Vec3 p = obj.GetTransform().Position();
  return {p.x, p.z};
}

float Yaw(const GameObject& obj) { return obj.GetTransform().Rotation().YawDegrees(); }

// Brings an angle into -180..180, so a difference of headings gives the shorter turn: 170 - (-170)
// = 340 becomes -20.
float WrapDegrees(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

// Heading in degrees from one point of the plane to another (0 is +z, 90 is +x).
float HeadingTo(Vec2 from, Vec2 to) { return std::atan2(to.x - from.x, to.y - from.y) * engine::kRadToDeg; }

// The largest trigger (or solid) shape of an object, as one radius.
float ColliderRadius(const GameObject& obj, bool triggers) {
  // Stays 0 when no enabled collider of the asked kind exists. BuildMap then counts the object as
  // a bare point, or gives a boat its least radius of 1.
  float r = 0;
  for (auto& b : obj.Behaviours())
    if (auto* c = dynamic_cast<engine::Collider*>(b.get()); c && c->Enabled() && c->IsTrigger() == triggers)
      r = std::max(r, engine::BoundingRadius(c->Shape()));
  return r;
}


// Visits parents before their children, inactive objects included, but not the root itself. A
// destroyed object is skipped together with everything below it.
template <class F>
void ForEachDescendant(GameObject& root, F f) {
  for (GameObject* c : root.Children()) {
    if (c->IsDestroyed()) continue;
    f(*c);
    ForEachDescendant(*c, f);
  }
}

bool IsHoldZone(const GameObject& obj) { return ZoneTags::HoldsBoat(obj.Tag()); }

// Depth first, the root included, and the first match wins. Inactive objects match too, so the
// caller has to test for activity itself.
GameObject* FindByName(GameObject& root, std::string_view name) {
  if (root.Name() == name) return &root;
  for (GameObject* c : root.Children())
    if (!c->IsDestroyed())
      if (GameObject* hit = FindByName(*c, name)) return hit;
  return nullptr;
}

}  // namespace

std::string_view Autopilot::ToString(Activity activity) {
  switch (activity) {
    case Activity::Idle: return "idle";
    case Activity::Waiting: return "waiting";
    case Activity::Walking: return "walking";
    case Activity::Driving: return "driving";
    case Activity::Holding: return "holding";
    case Activity::Reversing: return "reversing";
  }
  return "?";
}

void Autopilot::SetEnabled(bool on) { enabled_ = on; }

const std::vector<const engine::Collider*>& Autopilot::CollidersOf(GameObject& obj) const {
  // The map is keyed by address, which a later object may reuse. The weak reference notices that,
  // and a new entry's empty reference forces its first fill. Enabled and trigger flags can change,
  // so they are not cached and callers test them each time.
  ColliderList& list = colliderLists_[&obj];
  if (list.object.Get() != &obj || list.behaviours != obj.Behaviours().size()) {
    list.object = &obj;
    list.behaviours = obj.Behaviours().size();
    list.colliders.clear();
    for (auto& b : obj.Behaviours())
      if (auto* c = dynamic_cast<const engine::Collider*>(b.get())) list.colliders.push_back(c);
  }
  return list.colliders;
}

float Autopilot::TriggerRadius(GameObject& obj) const {
  // As ColliderRadius(obj, true) reckons it, in the same order.
  float r = 0;
  for (const engine::Collider* c : CollidersOf(obj))
    if (c->Enabled() && c->IsTrigger()) r = std::max(r, engine::BoundingRadius(c->Shape()));
  return r;
}

float Autopilot::HoldRadius(GameObject& zone) const {
  // How far inside a zone the boat's centre has to be to count as holding there.
  float r = 1e9f;
  bool any = false;
  for (const engine::Collider* c : CollidersOf(zone)) {
    if (!c->Enabled() || !c->IsTrigger()) continue;
    const engine::ShapeDesc s = c->Shape();
    any = true;
    // The tightest trigger decides. A box counts by its shorter half side, so 6 by 4 gives 4, and
    // a shape that is neither circle nor box by half its bounding radius.
    r = std::min(r, s.kind == engine::ShapeDesc::Kind::Circle ? s.radius
                    : s.kind == engine::ShapeDesc::Kind::Box ? std::min(s.halfSize.x, s.halfSize.y)
                                                             : engine::BoundingRadius(s) * 0.5f);
  }
  return any ? r : 2.0f;
}

void Autopilot::Reset() {
  colliderLists_.clear();
  // Step builds the map whenever the grid is empty, so emptying it here is what makes the next
  // director's level get mapped.
  grid_ = NavGrid();
  hazards_.clear();
  skipPressed_ = false;
  mode_ = Mode::None;
  target_.Reset();
  path_.clear();
  next_ = 0;
  plannedAt_ = -1;
  holding_ = false;
  // -1 means not set: no slow spell is being timed, and a clock time of zero or more is already
  // past the end of the reversal.
  slowSince_ = reverseUntil_ = -1;
}

void Autopilot::BuildMap(LevelManager& director) {
  GameObject* level = director.Level >= 1 && director.Level <= kLevelCount
                          ? director.Levels[std::size_t(director.Level - 1)].Get()
                          : nullptr;
  // The area worth planning over: every object of the level and the start
  // points, with room around them to go round things.
  Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  auto include = [&](Vec2 p, float r) {
    lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
    hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
  };
  struct Land {
    engine::ShapeDesc shape;
    Placement place;
  };
  std::vector<Land> land;
  if (level) {
    ForEachDescendant(*level, [&](GameObject& obj) {
      const bool isLand = obj.GetComponent<engine::LandArea>() != nullptr;
      include(Plane(obj), isLand ? 0 : ColliderRadius(obj, true));
      if (!isLand) return;
      for (auto& b : obj.Behaviours())
        if (auto* c = dynamic_cast<engine::Collider*>(b.get()); c && c->Enabled() && !c->IsTrigger())
          land.push_back({c->Shape(), {Plane(obj), Yaw(obj)}});
    });
  }
  for (const auto& b : director.Boats)
    if (GameObject* o = b.Get()) include(Plane(*o), 0);
  if (GameObject* o = director.ThirdPersonPlayer.Get()) include(Plane(*o), 0);
  if (lo.x > hi.x) lo = hi = {};
  const float margin = 30;
  grid_ = NavGrid(lo - Vec2{margin, margin}, hi + Vec2{margin, margin}, settings_.cellSize);
  for (const Land& l : land) grid_.AddLand(l.shape, l.place);
  grid_.ComputeClearance();
  MeasureTravellers(director);
}

// How fast the rescuer and the boat go, and how much room the boat needs.
void Autopilot::MeasureTravellers(LevelManager& director) {
  walker_ = {.kind = NavTraveller::Kind::Walker};
  if (GameObject* p = director.ThirdPersonPlayer.Get())
    if (auto* cc = p->GetComponent<engine::CharacterController>())
      walker_.landSpeed = cc->Tuning().sprintSpeed, walker_.waterSpeed = cc->Tuning().swimSprintSpeed;
  boat_ = {.kind = NavTraveller::Kind::Boat};
  boatRadius_ = 2;
  if (GameObject* b = director.SelectedBoat()) {
    boatRadius_ = std::max(1.0f, ColliderRadius(*b, false));
    if (auto* vc = b->GetComponent<engine::VehicleController>()) boat_.waterSpeed = vc->Tuning().maxSpeed;
  }
  boat_.hardClearance = boatRadius_ + 1.0f;
  boat_.softClearance = boat_.hardClearance + 5.0f;
}

void Autopilot::PressSkipWhenShown(engine::Runtime& rt) {
  PlayUI* ui = PlayUI::Instance;
  if (skipPressed_ || !ui) return;
  GameObject* panel = ui->TutorialPanel.Get();
  // A panel scaled below 0.99 counts as not up yet, and the next frame tries again.
  if (!panel || !panel->ActiveInHierarchy() || panel->GetTransform().LocalScale().x < 0.99f) return;
  GameObject* canvas = rt.Find("Canvas");
  GameObject* skip = canvas ? FindByName(*canvas, "SkipButton") : nullptr;
  if (!skip || !skip->ActiveInHierarchy()) return;
  if (auto* button = skip->GetComponent<engine::Button>(); button && button->Interactable()) {
    button->Press();
    // Set only after a real press, so an absent or disabled button is tried again later. Reset
    // clears it for the next director.
    skipPressed_ = true;
  }
}

void Autopilot::UpdateHazards(GameObject& level, double now) {
  if (hazardLevel_.Get() != &level) {
    hazardLevel_ = &level;
    hazardZones_.clear();
    ForEachDescendant(level, [&](GameObject& obj) {
      // Inactive zones are listed as well, because one may be switched on during play. The loop
      // below filters by activity every frame.
      if (obj.CompareTag(ZoneTags::GameOVer)) hazardZones_.emplace_back(&obj);
    });
  }
  // Built afresh each frame, so a zone that went inactive drops out, and if it returns it starts
  // with zero velocity.
  std::vector<TrackedHazard> seen;
  for (const auto& zone : hazardZones_) {
    GameObject* found = zone.Get();
    if (!found || found->IsDestroyed() || !found->ActiveInHierarchy()) continue;
    GameObject& obj = *found;
    const float radius = TriggerRadius(obj);
    if (radius <= 0) continue;
    TrackedHazard h{&obj, Plane(obj), {}, now, radius};
    for (const TrackedHazard& old : hazards_)
      if (old.object.Get() == &obj) {
        // Velocity is the change of position over game time: 0.1 m in 0.02 s gives 5 m/s. If the
        // clock has not moved, the old velocity, time and position are all kept, so the next
        // difference covers the whole interval instead of dividing by zero.
        const double dt = now - old.seenAt;
        h.velocity = dt > 1e-6 ? (h.position - old.position) * float(1 / dt) : old.velocity;
        if (dt <= 1e-6) h.seenAt = old.seenAt, h.position = old.position;
      }
    seen.push_back(h);
  }
  hazards_ = std::move(seen);
}

std::vector<NavHazard> Autopilot::HazardsFor(Mode mode, bool avoidDummyBoat, const GameObject* target) const {
  std::vector<NavHazard> out;
  const float body = mode == Mode::Boat ? boatRadius_ : 0.5f;
  for (const TrackedHazard& h : hazards_) {
    // With the default margins, a zone of radius 3 and a boat of radius 2 give 3 + 2 + 2 = 7 hard
    // and 12 soft. A moving zone gets 7.5 hard and the same soft radius.
    const float hard = h.radius + body + settings_.hardMargin;
    const bool moving = h.velocity.Length() > 0.05f;
    // A patrol turns round at its ends, so keep a little of where it came from too.
    const Vec2 from = moving ? h.position - h.velocity * 1.0f : h.position;
    // The obstacle is a segment, not a point: at 2 m/s it reaches from 2 m behind the zone to 6 m
    // ahead of it.
    const Vec2 to = moving ? h.position + h.velocity * settings_.predictSeconds : h.position;
    out.push_back({from, to, hard + (moving ? 0.5f : 0.0f), hard + settings_.softMargin});
  }
  if (avoidDummyBoat && mode == Mode::Walker)
    if (LevelManager* director = LevelManager::Instance)
      for (const auto& ref : director->DummyBoats) {
        // A dummy boat whose trigger lies within 2 m of the target stays open, since blocking it
        // would put the goal inside an obstacle.
        GameObject* dummy = ref.Get();
        if (!dummy || !dummy->ActiveInHierarchy()) continue;
        // Heading somewhere else with somebody in tow: touching the dummy boat
        // would seat them there.
        if (target && (Plane(*target) - Plane(*dummy)).Length() < TriggerRadius(*dummy) + 2) continue;
        const float r = TriggerRadius(*dummy) + 1.0f;
        out.push_back({Plane(*dummy), Plane(*dummy), r, r + 2});
      }
  return out;
}

bool Autopilot::PathStillClear(Vec2 from, const std::vector<NavHazard>& hazards) const {
  if (path_.empty()) return false;
  const NavTraveller& who = mode_ == Mode::Boat ? boat_ : walker_;
  // Checking starts at the body's present position, not at the last waypoint, so drifting off the
  // line is taken into account.
  Vec2 a = from;
  for (std::size_t i = next_; i < path_.size(); ++i) {
    if (!grid_.SegmentClear(a, path_[i], who, hazards)) return false;
    a = path_[i];
  }
  return true;
}

void Autopilot::Plan(Vec2 from, Vec2 goal, const std::vector<NavHazard>& hazards, double now) {
  ++searches_;
  // Set even when the search finds no way, so failed searches are also spaced by replanSeconds.
  plannedAt_ = now;
  path_ = grid_.FindPath(from, goal, mode_ == Mode::Boat ? boat_ : walker_, hazards);
  // Following starts at the second point when there is one; a single-point path is aimed at
  // directly.
  next_ = path_.size() > 1 ? 1 : 0;
}

void Autopilot::Rest(engine::Input& input, Mode mode) {
  // Both sets of controls are cleared, whichever body is in use, so nothing from before a change
  // of body stays pressed. Only a boat gets the brake.
  input.SetWalk({}, false, false);
  input.SetDrive(0, 0, mode == Mode::Boat);
}

void Autopilot::Walk(engine::Input& input, Vec2 at, Vec2 goal, const std::vector<NavHazard>& hazards) {
  if (path_.empty()) {
    // No way through for now: step back out of the nearest hard radius, if in one.
    Vec2 away{};
    for (const NavHazard& h : hazards) {
      const float d = DistanceToSegment(at, h.from, h.to);
      if (d < h.hardRadius + 1) {
        const Vec2 c = (h.from + h.to) * 0.5f;
        const Vec2 v = at - c;
        // A unit vector away from the middle of the zone's segment. Exactly on the middle there is
        // no direction, so it steps towards -z; with no zone close, away stays zero and the body
        // stands still.
        away = v.Length() > 1e-3f ? v * (1 / v.Length()) : Vec2{0, -1};
      }
    }
    input.SetWalk(away, true, false);
    activity_ = Activity::Waiting;
    return;
  }
  while (next_ + 1 < path_.size() && (path_[next_] - at).Length() < 0.8f) ++next_;
  const Vec2 aim = next_ < path_.size() ? path_[next_] : goal;
  const Vec2 d = aim - at;
  const float len = d.Length();
  // Close enough to count as there. Stopping here also keeps len, a divisor below, away from zero.
  if (len < 0.15f) {
    input.SetWalk({}, false, false);
    activity_ = Activity::Idle;
    return;
  }
  // Slowing onto the very last point keeps the rescuer from overshooting a
  // small marker and walking back and forth over it.
  const float scale = next_ + 1 >= path_.size() && len < 0.6f ? len / 0.6f : 1.0f;
  // Dividing by len makes the input's length equal to scale: 0.3 m from the last point gives 0.5,
  // and 0.6 m or more gives 1.
  input.SetWalk(d * (scale / len), true, false);
  activity_ = Activity::Walking;
}

void Autopilot::Drive(engine::Input& input, GameObject& boat, Vec2 goal, float holdRadius, double now) {
  const Vec2 at = Plane(boat);
  const float yaw = Yaw(boat);
  auto* vc = boat.GetComponent<engine::VehicleController>();
  const float v = vc ? vc->ForwardSpeed() : 0;
  // A boat without its controller cannot move; the middle boat's numbers stand in.
  const engine::BoatTuning tuning = vc ? vc->Tuning() : BoatTuningOf(1);

  if (now < reverseUntil_) {
    input.SetDrive(-1, reverseSteer_, false);
    activity_ = Activity::Reversing;
    return;
  }
  const float toGoal = (goal - at).Length();
  if (holdRadius > 0 && (toGoal < holdRadius || (holding_ && toGoal < holdRadius + 1.5f))) {
    holding_ = true;
    input.SetDrive(0, 0, true);
    activity_ = Activity::Holding;
    return;
  }
  holding_ = false;
  if (path_.empty()) {
    input.SetDrive(0, 0, true);
    activity_ = Activity::Waiting;
    return;
  }

  AdvanceAlongWay(at, std::max(3.0f, std::fabs(v) * 0.6f));
  const Vec2 aim = path_[std::min(next_, path_.size() - 1)];
  float remaining = (aim - at).Length();
  for (std::size_t i = next_ + 1; i < path_.size(); ++i) remaining += (path_[i] - path_[i - 1]).Length();

  const float err = WrapDegrees(HeadingTo(at, aim) - yaw);
  const float steer = std::clamp(err / 25.0f, -1.0f, 1.0f);
  const float vmax = tuning.maxSpeed;
  const float wanted = WantedSpeed(at, aim, err, remaining, tuning);

  float throttle = (wanted / vmax) * (wanted / vmax) + 0.6f * (wanted - v);
  bool brake = false;
  if (v > wanted + 1.5f) {
    throttle = 0;
    brake = v > wanted + 2.5f;
  }
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  if (BackOffWhenStuck(input, throttle, v, err, now)) return;
  input.SetDrive(throttle, steer, brake);
  activity_ = Activity::Driving;
}

// Passes the points of the way that are near or behind the boat.
void Autopilot::AdvanceAlongWay(Vec2 at, float switchDistance) {
  while (next_ + 1 < path_.size()) {
    const Vec2 seg = path_[next_ + 1] - path_[next_];
    const Vec2 rel = at - path_[next_];
    const bool passed = seg.x * rel.x + seg.y * rel.y > 0;
    if ((path_[next_] - at).Length() < switchDistance || passed) ++next_;
    else break;
  }
}

// The speed to drive at towards `aim`, `err` degrees off course, `remaining`
// along the way.
float Autopilot::WantedSpeed(Vec2 at, Vec2 aim, float err, float remaining, const engine::BoatTuning& tuning) const {
  const float vmax = tuning.maxSpeed;
  float wanted = vmax;
  // Stop where the way ends: on the hold zone's middle, or at the goal.
  const float decel = 0.5f * tuning.brake;
  wanted = std::min(wanted, std::sqrt(2 * decel * std::max(0.0f, remaining - 0.5f)));
  // Slow for a sharp corner ahead, and when pointing well off the way.
  if (next_ + 1 < path_.size()) {
    const float turn = std::fabs(WrapDegrees(HeadingTo(aim, path_[next_ + 1]) - HeadingTo(at, aim)));
    const float toCorner = (aim - at).Length();
    if (turn > 30 && toCorner < 20) wanted = std::min(wanted, vmax * (0.45f + 0.55f * toCorner / 20));
  }
  if (std::fabs(err) > 35) wanted = std::min(wanted, std::max(0.45f * vmax, 4.0f));
  // A boat at rest cannot turn, so it keeps some way on while off course.
  if (std::fabs(err) > 20 && remaining > 3) wanted = std::max(wanted, 0.4f * vmax);
  return wanted;
}

// Aground or against something: back off and think again. True while it
// reverses.
bool Autopilot::BackOffWhenStuck(engine::Input& input, float throttle, float v, float err, double now) {
  if (!(throttle > 0.5f && std::fabs(v) < 0.6f)) {
    slowSince_ = -1;
    return false;
  }
  if (slowSince_ < 0) slowSince_ = now;
  if (!(now - slowSince_ > 1.5)) return false;
  reverseUntil_ = now + 1.5;
  reverseSteer_ = err > 0 ? -1.0f : 1.0f;
  slowSince_ = -1;
  path_.clear();
  input.SetDrive(-1, reverseSteer_, false);
  activity_ = Activity::Reversing;
  return true;
}

// The director of the level being played, while the autopilot drives and
// the game runs; a new director starts it afresh. Nothing, with the controls
// at rest, when it is off.
LevelManager* Autopilot::DirectorToFollow(engine::Runtime& rt, engine::Input& input) {
  if (!enabled_) {
    if (wasEnabled_) Rest(input, Mode::None);
    wasEnabled_ = false;
    activity_ = Activity::Idle;
    return nullptr;
  }
  wasEnabled_ = true;
  LevelManager* director = LevelManager::Instance;
  if (director_.Get() != director) {
    Reset();
    director_ = director;
  }
  if (!director) {
    activity_ = Activity::Idle;
    return nullptr;
  }
  if (rt.GetClock().TimeScale() <= 0) return nullptr;
  return director;
}

void Autopilot::Step(engine::Runtime& rt) {
  engine::Input* input = rt.FindService<engine::Input>();
  if (!input) return;
  LevelManager* director = DirectorToFollow(rt, *input);
  if (!director) return;
  const double now = rt.GetClock().Time();
  if (grid_.Empty()) BuildMap(*director);
  PressSkipWhenShown(rt);

  GameObject* level = director->Level >= 1 && director->Level <= kLevelCount
                          ? director->Levels[std::size_t(director->Level - 1)].Get()
                          : nullptr;
  if (level) UpdateHazards(*level, now);

  GameObject* boat = director->SelectedBoat();
  GameObject* rescuer = director->ThirdPersonPlayer.Get();
  GameObject* controlled = director->ControlTarget();
  const Mode mode = !controlled ? Mode::None : controlled == rescuer ? Mode::Walker : Mode::Boat;
  GameObject* target = CurrentTarget();

  // Nothing more to do once the level has its outcome, and nothing to see
  // while the view is faded.
  const bool over = director->Phase() == PlayPhase::Outcome;
  if (mode == Mode::None || !target || director->FadeOn() || over) {
    Rest(*input, mode);
    activity_ = Activity::Idle;
    if (mode != mode_) path_.clear();
    mode_ = mode;
    return;
  }

  GameObject& body = mode == Mode::Walker ? *rescuer : *boat;
  const Vec2 at = Plane(body);
  const Vec2 goal = Plane(*target);
  bool carrying = false;
  if (mode == Mode::Walker)
    if (auto* p1 = rescuer->GetComponent<Player1>()) carrying = p1->CheckCurrentDummyCharacterStatus();
  const std::vector<NavHazard> hazards = HazardsFor(mode, carrying, target);
  PlanWhenDue(mode, *target, at, goal, hazards, now);

  if (mode == Mode::Walker) {
    Walk(*input, at, goal, hazards);
  } else {
    const float hold = IsHoldZone(*target) ? std::max(1.5f, HoldRadius(*target) - 2.5f) : 0.0f;
    Drive(*input, *boat, goal, hold, now);
  }
}

// The end zone once it shows, else what the arrow points at; nothing while
// that is not in the scene.
GameObject* Autopilot::CurrentTarget() {
  GameObject* target = nullptr;
  if (LevelsData* data = LevelsData::Instance; data && IsActive(data->EndPoint)) target = data->EndPoint.Get();
  else if (ArrowFollowTarget* arrow = ArrowFollowTarget::Instance) target = arrow->Target.Get();
  if (target && !target->ActiveInHierarchy()) target = nullptr;
  return target;
}

// A new task (another body or target) is planned at once; the way to the same
// one is looked at again once a replanning period has passed.
void Autopilot::PlanWhenDue(Mode mode, GameObject& target, Vec2 at, Vec2 goal, const std::vector<NavHazard>& hazards,
                            double now) {
  const bool newTask = mode != mode_ || target_.Get() != &target;
  if (newTask) {
    mode_ = mode;
    target_ = &target;
    holding_ = false;
    slowSince_ = reverseUntil_ = -1;
    Plan(at, goal, hazards, now);
  } else if (now >= reverseUntil_ && now - plannedAt_ >= settings_.replanSeconds) {
    // Looked at again whether or not the way turned out clear: checking every
    // frame cost more than the driving.
    if (path_.empty() || !PathStillClear(at, hazards)) Plan(at, goal, hazards, now);
    else plannedAt_ = now;
  }
}

}  // namespace game
