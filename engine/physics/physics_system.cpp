#include "engine/physics/physics_system.h"

#include <cstring>

#include "engine/core/runtime.h"
#include "engine/core/weak_ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/physics/rigid_body.h"

namespace engine {
namespace {

Vec2 PlanePosition(const Transform& t) {
  Vec3 p = t.Position();
  return {p.x, p.z};
}

float PlaneAngle(const Transform& t) { return -t.Rotation().YawDegrees() * kDegToRad; }

// Bit for bit: -0 and +0 compare equal yet can turn an arc tangent half a turn.
float YawOf(const Quat& q, Quat& yawOf, float& yawDegrees) {
  // The cached rotation starts out holding a NaN, so an ordinary rotation misses on the first call
  // and its yaw is computed.
  if (std::memcmp(&q, &yawOf, sizeof q) != 0) {
    yawOf = q;
    yawDegrees = q.YawDegrees();
  }
  return yawDegrees;
}

// The first match in behaviour order wins. Disabled ones are passed over, so an object whose
// RigidBody is switched off is treated as having none.
template <class T>
T* FindEnabled(const GameObject& obj) {
  for (auto& b : obj.Behaviours())
    if (auto* t = dynamic_cast<T*>(b.get()); t && !t->IsDestroyed() && t->Enabled()) return t;
  return nullptr;
}

}  // namespace

PhysicsSystem& PhysicsSystem::Require(Runtime& runtime) {
  if (auto* sys = runtime.FindService<PhysicsSystem>()) return *sys;
  return runtime.AddService(std::make_unique<PhysicsSystem>());
}

void PhysicsSystem::ComponentChanged(Behaviour& component) {
  if (!Runtime::HasCurrent()) return;
  GameObject& obj = component.Owner();
  // A change dropped here is not lost: Refresh reads the components afresh, and OnActiveChanged
  // calls it when the object becomes active.
  if (!obj.GetScene().IsLive()) return;
  Require(Runtime::Current()).Refresh(obj);
}

BodyId PhysicsSystem::BodyOf(const GameObject& obj) const {
  auto it = entries_.find(&obj);
  return it == entries_.end() ? BodyId{} : it->second.body;
}

BodyId PhysicsSystem::ZoneOf(const GameObject& obj) const {
  auto it = entries_.find(&obj);
  return it == entries_.end() ? BodyId{} : it->second.zone;
}

GameObject* PhysicsSystem::ObjectOf(BodyId body) const {
  // The validity check comes first because user data is a plain object pointer; an id from a
  // destroyed body gives null.
  return world_.IsValid(body) ? reinterpret_cast<GameObject*>(world_.UserData(body)) : nullptr;
}

// Null or outdated ids are harmless here, as DestroyBody ignores them. The Exit events it returns
// are dropped on purpose: a pair ended this way sends no OnTriggerExit.
void PhysicsSystem::Remove(Entry& e) {
  (void)world_.DestroyBody(e.body);
  (void)world_.DestroyBody(e.zone);
  e.body = e.zone = BodyId{};
}

void PhysicsSystem::Refresh(GameObject& obj) {
  auto it = entries_.find(&obj);
  if (obj.IsDestroyed()) {
    if (it != entries_.end()) {
      Remove(it->second);
      entries_.erase(it);
    }
    return;
  }

  RigidBody* rb = FindEnabled<RigidBody>(obj);
  std::vector<ShapeDesc> bodyShapes, zoneShapes;
  CollectShapes(obj, bodyShapes, zoneShapes);
  const bool wantBody = rb || !bodyShapes.empty();
  if (!wantBody && zoneShapes.empty() && it == entries_.end()) return;
  Entry& e = it != entries_.end() ? it->second : entries_[&obj];
  SyncBody(obj, rb, wantBody, std::move(bodyShapes), e);
  SyncZone(obj, std::move(zoneShapes), e);

  if (!world_.IsValid(e.body) && !world_.IsValid(e.zone)) {
    entries_.erase(&obj);
    return;
  }
  (void)world_.SetEnabled(e.body, obj.ActiveInHierarchy());
  (void)world_.SetEnabled(e.zone, obj.ActiveInHierarchy());
  e.syncedStamp = Entry::kUnsynced;
}

// The shapes of the object's enabled colliders, solid and trigger apart; a
// shape that is no shape is logged and left out.
void PhysicsSystem::CollectShapes(GameObject& obj, std::vector<ShapeDesc>& bodyShapes,
                                  std::vector<ShapeDesc>& zoneShapes) {
  for (auto& b : obj.Behaviours()) {
    auto* c = dynamic_cast<Collider*>(b.get());
    if (!c || c->IsDestroyed() || !c->Enabled()) continue;
    ShapeDesc shape = c->Shape();
    if (std::string fault = ValidateShape(shape); !fault.empty()) {
      Runtime::Current().GetLog().Error("Physics: a collider on '" + obj.Path() + "' is left out: " + fault);
      continue;
    }
    (c->IsTrigger() ? zoneShapes : bodyShapes).push_back(std::move(shape));
  }
}

// The solid body, made anew when its kind changed, its shapes replaced when
// they did.
void PhysicsSystem::SyncBody(GameObject& obj, const RigidBody* rb, bool wantBody, std::vector<ShapeDesc> bodyShapes,
                             Entry& e) {
  const BodyType type = rb ? rb->Type() : BodyType::Static;
  const CollisionTable& table = world_.Table();
  const BodyCategory category = rb ? rb->Category() : FindEnabled<LandArea>(obj) ? table.landArea : table.wall;
  const bool fixedRotation = rb && rb->FixedRotation();
  const Transform& t = obj.GetTransform();

  if (world_.IsValid(e.body) &&
      (!wantBody || e.type != type || e.category != category || e.fixedRotation != fixedRotation)) {
    (void)world_.DestroyBody(e.body);
    e.body = BodyId{};
  }
  if (wantBody && !world_.IsValid(e.body)) {
    e.body = world_.CreateBody({.type = type,
                                .category = category,
                                .position = PlanePosition(t),
                                .angle = PlaneAngle(t),
                                .linearDamping = rb ? rb->LinearDamping() : 0,
                                .angularDamping = rb ? rb->AngularDamping() : 0,
                                .mass = rb ? rb->MassSetting() : 0,
                                .fixedRotation = fixedRotation,
                                .shapes = bodyShapes,
                                .userData = reinterpret_cast<std::uintptr_t>(&obj)});
    e.type = type;
    e.category = category;
    e.fixedRotation = fixedRotation;
    e.bodyShapes = std::move(bodyShapes);
    e.written = false;
  } else if (wantBody && bodyShapes != e.bodyShapes) {
    world_.ClearShapes(e.body);
    for (const ShapeDesc& s : bodyShapes) world_.AddShape(e.body, s);
    e.bodyShapes = std::move(bodyShapes);
  }
}

// The body of the trigger colliders: gone with the last of them.
void PhysicsSystem::SyncZone(GameObject& obj, std::vector<ShapeDesc> zoneShapes, Entry& e) {
  const Transform& t = obj.GetTransform();
  if (zoneShapes.empty()) {
    (void)world_.DestroyBody(e.zone);
    e.zone = BodyId{};
  } else if (!world_.IsValid(e.zone)) {
    e.zone = world_.CreateBody({.category = world_.Table().zone,
                                .position = PlanePosition(t),
                                .angle = PlaneAngle(t),
                                .shapes = zoneShapes,
                                .userData = reinterpret_cast<std::uintptr_t>(&obj)});
    e.zoneShapes = std::move(zoneShapes);
  } else if (zoneShapes != e.zoneShapes) {
    world_.ClearShapes(e.zone);
    for (const ShapeDesc& s : zoneShapes) world_.AddShape(e.zone, s);
    e.zoneShapes = std::move(zoneShapes);
  }
}

void PhysicsSystem::OnActiveChanged(GameObject& obj, bool active) {
  auto it = entries_.find(&obj);
  if (active) {
    Refresh(obj);
    // Refresh may have added or erased the entry, so the earlier iterator cannot be reused.
    it = entries_.find(&obj);
    if (it == entries_.end()) return;
    Entry& e = it->second;
    const Transform& t = obj.GetTransform();
    // FixedStep skips inactive objects, so the object may have moved while its bodies stayed
    // behind. Calls on a null id do nothing.
    world_.SetTransform(e.body, PlanePosition(t), PlaneAngle(t));
    world_.SetTransform(e.zone, PlanePosition(t), PlaneAngle(t));
    if (e.type == BodyType::Dynamic) {
      world_.SetVelocity(e.body, {});
      world_.SetAngularVelocity(e.body, 0);
    }
    e.written = false;
    e.syncedStamp = Entry::kUnsynced;
  } else if (it != entries_.end()) {
    (void)world_.SetEnabled(it->second.body, false);
    (void)world_.SetEnabled(it->second.zone, false);
  }
}

void PhysicsSystem::OnDestroyed(GameObject& obj) {
  auto it = entries_.find(&obj);
  if (it == entries_.end()) return;
  Remove(it->second);
  entries_.erase(it);
}

void PhysicsSystem::PushPose(GameObject& obj, Entry& e) {
  const Transform& t = obj.GetTransform();
  // Unmoved since the body and zone last matched it: a static body or a zone
  // never moves by itself, and a dynamic body is pushed only when its object
  // was moved by hand (its pose from the last step is written back with a new
  // stamp), so there is nothing to compare.
  const std::uint64_t stamp = t.ChangeStamp();
  if (stamp == e.syncedStamp) return;
  const Vec2 p = PlanePosition(t);
  const float yaw = YawOf(t.Rotation(), e.yawOf, e.yawDegrees);
  // As PlaneAngle computes it.
  const float a = -yaw * kDegToRad;
  // A kinematic body moves with its velocity, and a dynamic one pushed by
  // hand is compared again until the step writes it back.
  bool again = false;
  if (world_.IsValid(e.body)) {
    if (e.type != BodyType::Dynamic) {
      if (world_.Position(e.body) != p || world_.Angle(e.body) != a) world_.SetTransform(e.body, p, a);
      again = e.type == BodyType::Kinematic;
    } else if (e.written && (t.Position() != e.writtenPosition || yaw != e.writtenYaw)) {
      // Moved by hand since the last step: the body jumps there and keeps its velocity.
      world_.SetTransform(e.body, p, a);
      again = true;
    }
  }
  // The zone is placed before the world steps and overlaps are found after it, so a zone on a
  // moving dynamic object is tested at the pose the object had before the step.
  if (world_.IsValid(e.zone) && (world_.Position(e.zone) != p || world_.Angle(e.zone) != a))
    world_.SetTransform(e.zone, p, a);
  e.syncedStamp = again ? Entry::kUnsynced : stamp;
}

void PhysicsSystem::PullPose(GameObject& obj, Entry& e) {
  Transform& t = obj.GetTransform();
  const Vec2 p = world_.Position(e.body);
  const Vec3 old = t.Position();
  t.SetPosition({p.x, old.y, p.y});
  // Turning about the world's up axis keeps whatever tilt the object has.
  const Quat q = t.Rotation();
  const float yaw = -world_.Angle(e.body) * kRadToDeg;
  // Applies only the difference in yaw: an object at 30 degrees whose body is at -40 in the plane
  // has a new yaw of 40 and turns by 10. Multiplying on the left turns it about the world's axis,
  // not its own.
  t.SetRotation(Quat::AxisAngle(Vec3::Up(), (yaw - YawOf(q, e.yawOf, e.yawDegrees)) * kDegToRad) * q);
  // Read back from the transform, not taken from the body, because PushPose compares exactly and a
  // rounding difference would look like a move by hand.
  e.writtenPosition = t.Position();
  e.writtenYaw = YawOf(t.Rotation(), e.yawOf, e.yawDegrees);
  e.written = true;
}

void PhysicsSystem::FixedStep(double dt) {
  // All poses go in before the step, so that bodies meet at their current places.
  for (auto& [obj, e] : entries_)
    if (obj->ActiveInHierarchy()) PushPose(const_cast<GameObject&>(*obj), e);
  world_.Step(float(dt));
  // IsEnabled is false for null ids and switched-off bodies, so entries with only a zone are
  // passed over.
  for (auto& [obj, e] : entries_)
    if (e.type == BodyType::Dynamic && world_.IsEnabled(e.body)) PullPose(const_cast<GameObject&>(*obj), e);
  Dispatch();
}

void PhysicsSystem::Dispatch() {
  // Callbacks may destroy or switch off bodies and zones, or step nothing but
  // change the world; walk a copy and recheck before every call.
  const std::vector<OverlapEvent> events = world_.Events();
  std::vector<WeakRef<Behaviour>> targets;
  for (const OverlapEvent& ev : events) {
    if (!Live(ev.body) || !Live(ev.zone)) continue;
    GameObject* body = ObjectOf(ev.body);
    GameObject* zone = ObjectOf(ev.zone);
    // An object's own body inside its own zone is not reported.
    if (body == zone) continue;
    // Weak references, because a callback may destroy behaviours or alter the list. Those added
    // during this event are not called for it.
    targets.assign(body->Behaviours().size(), {});
    for (std::size_t i = 0; i < targets.size(); ++i) targets[i] = body->Behaviours()[i].get();
    auto deliver = [&](OverlapEvent::Kind kind) {
      for (auto& ref : targets) {
        // Checked before each behaviour: once a callback switches off the body or zone, the
        // remaining ones hear nothing more of this event.
        if (!Live(ev.body) || !Live(ev.zone)) return;
        Behaviour* b = ref.Get();
        if (!b || !b->HasStarted() || !b->IsActiveAndEnabled()) continue;
        switch (kind) {
          case OverlapEvent::Enter: b->OnTriggerEnter(*zone); break;
          case OverlapEvent::Stay: b->OnTriggerStay(*zone); break;
          case OverlapEvent::Exit: b->OnTriggerExit(*zone); break;
        }
      }
    };
    // A body inside for three steps thus hears one Enter and three Stays, then an Exit on the step
    // after.
    deliver(ev.kind);
    // The step a body comes in is a step inside: holds count it too.
    if (ev.kind == OverlapEvent::Enter) deliver(OverlapEvent::Stay);
  }
}

}  // namespace engine
