#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include <box2d/box2d.h>

#include "engine/core/fault.h"

// Box2D times each step, each island and each pass of continuous collision for
// a profile that nothing here reads, with a gettimeofday call every time: a
// tenth of a headless autopilot run. The library calls its timer through the
// dynamic linker (Debian's build offers no switch to leave it out), so these
// definitions stand in for its own and the timer costs nothing.
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0; }

namespace engine {
namespace {

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType ToB2(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
  }
  return b2_staticBody;
}

struct Pair {
  BodyId body, zone;
  bool operator<(const Pair& o) const {
    return body.index != o.body.index ? body.index < o.body.index : zone.index < o.zone.index;
  }
  bool operator==(const Pair& o) const { return body.index == o.body.index && zone.index == o.zone.index; }
};

struct Slot {
  b2Body* body = nullptr;
  std::uint32_t generation = 1;
  BodyCategory category = 0;
  float massOverride = 0;
  std::uintptr_t userData = 0;
};

}  // namespace

struct PhysicsWorld::Impl {
  // Made anew whenever the last body goes (a scene ends): a world then starts
  // as a new one would, whatever ran in it before, as a replay needs.
  std::unique_ptr<b2World> world = std::make_unique<b2World>(b2Vec2(0, 0));
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::vector<std::uint32_t> zones;     // slot indices, kept sorted
  std::vector<std::uint32_t> reported;  // slot indices of bodies whose overlaps are reported, sorted
  std::vector<Pair> pairs;           // overlaps as of the last step, sorted
  std::vector<Pair> scratch;
  std::vector<OverlapEvent> events;
  std::size_t live = 0;
  CollisionTable table;
  bool hasTable = false;

  b2Body* Get(BodyId id) const {
    if (id.index >= slots.size()) return nullptr;
    const Slot& s = slots[id.index];
    return s.generation == id.generation ? s.body : nullptr;
  }
  BodyId IdOf(b2Body* b) const {
    auto index = std::uint32_t(b->GetUserData().pointer - 1);
    return {index, slots[index].generation};
  }

  void AddFixture(b2Body* body, BodyCategory category, const ShapeDesc& desc) {
    // The loaders check shapes first; one that gets here is a fault of ours,
    // and is left out rather than handed to Box2D.
    if (std::string fault = ValidateShape(desc); !fault.empty()) {
      ProgrammingFault("physics shape: " + fault);
      return;
    }
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef def;
    switch (desc.kind) {
      case ShapeDesc::Kind::Box:
        polygon.SetAsBox(desc.halfSize.x, desc.halfSize.y, ToB2(desc.offset), desc.angle);
        def.shape = &polygon;
        break;
      case ShapeDesc::Kind::Circle:
        circle.m_radius = desc.radius;
        circle.m_p = ToB2(desc.offset);
        def.shape = &circle;
        break;
      case ShapeDesc::Kind::Polygon: {
        b2Transform place(ToB2(desc.offset), b2Rot(desc.angle));
        b2Vec2 pts[b2_maxPolygonVertices];
        for (std::size_t i = 0; i < desc.points.size(); ++i) pts[i] = b2Mul(place, ToB2(desc.points[i]));
        polygon.Set(pts, int32(desc.points.size()));
        def.shape = &polygon;
        break;
      }
    }
    // Zones take no part in Box2D contacts at all; their overlaps are found by query.
    def.isSensor = desc.sensor || table.Rule(category).zone;
    def.density = desc.density;
    def.friction = desc.friction;
    def.restitution = desc.restitution;
    def.filter.categoryBits = CategoryBit(category);
    def.filter.maskBits = table.Rule(category).blocks;
    body->CreateFixture(&def);
  }

  void ApplyMass(std::uint32_t index) {
    const Slot& s = slots[index];
    if (s.massOverride <= 0 || s.body->GetType() != b2_dynamicBody) return;
    b2MassData data;
    s.body->GetMassData(&data);
    // Scaling the inertia with the mass keeps the densities' spread and centre.
    data.I *= s.massOverride / data.mass;
    data.mass = s.massOverride;
    s.body->SetMassData(&data);
  }

  // Removes every pair that involves `index`, returning their Exits.
  std::vector<OverlapEvent> Drop(std::uint32_t index) {
    std::vector<OverlapEvent> exits;
    std::erase_if(pairs, [&](const Pair& p) {
      if (p.body.index != index && p.zone.index != index) return false;
      exits.push_back({p.body, p.zone, OverlapEvent::Exit});
      return true;
    });
    return exits;
  }

  // Every overlap of a reported body with a zone. Asked from the reported
  // bodies' side: they are a walker and a boat, while a level has dozens of
  // zones, each of which was a search of the whole tree every step. The set
  // is the same either way (the search only narrows what the exact test sees,
  // and the test is made with the zone's shape first as before), and it is
  // sorted before use.
  void CollectPairs() {
    scratch.clear();
    struct Query : b2QueryCallback {
      Impl* impl;
      b2Body* body;
      b2Fixture* bodyFixture;
      int32 bodyChild;
      bool ReportFixture(b2Fixture* other) override {
        b2Body* zone = other->GetBody();
        if (zone == body) return true;
        const Slot& s = impl->slots[zone->GetUserData().pointer - 1];
        if (!impl->table.Rule(s.category).zone) return true;
        for (int32 child = 0; child < other->GetShape()->GetChildCount(); ++child) {
          if (b2TestOverlap(other->GetShape(), child, bodyFixture->GetShape(), bodyChild, zone->GetTransform(),
                            body->GetTransform())) {
            impl->scratch.push_back({impl->IdOf(body), impl->IdOf(zone)});
            break;
          }
        }
        return true;
      }
    } query;
    query.impl = this;
    for (std::uint32_t r : reported) {
      b2Body* body = slots[r].body;
      if (!body->IsEnabled()) continue;
      query.body = body;
      for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        query.bodyFixture = f;
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
          query.bodyChild = child;
          b2AABB box;
          f->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
          world->QueryAABB(&query, box);
        }
      }
    }
    std::sort(scratch.begin(), scratch.end());
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
  }

  void Diff() {
    events.clear();
    auto prev = pairs.begin(), cur = scratch.begin();
    while (prev != pairs.end() || cur != scratch.end()) {
      if (cur == scratch.end() || (prev != pairs.end() && *prev < *cur)) {
        events.push_back({prev->body, prev->zone, OverlapEvent::Exit});
        ++prev;
      } else if (prev == pairs.end() || *cur < *prev) {
        events.push_back({cur->body, cur->zone, OverlapEvent::Enter});
        ++cur;
      } else {
        events.push_back({cur->body, cur->zone, OverlapEvent::Stay});
        ++prev;
        ++cur;
      }
    }
    pairs.swap(scratch);
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::PhysicsWorld(const CollisionTable& table) : PhysicsWorld() { SetCollisionTable(table); }
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetCollisionTable(const CollisionTable& table) {
  // The bodies already made were filtered by the old table.
  if (impl_->live > 0) return ProgrammingFault("physics: the collision table changed while bodies exist");
  impl_->table = table;
  impl_->hasTable = true;
}

const CollisionTable& PhysicsWorld::Table() const { return impl_->table; }

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  // Without the game's table every category would pass through every other.
  if (!impl_->hasTable) ProgrammingFault("physics: a body made before the game gave its collision table");
  for (const ShapeDesc& shape : desc.shapes)
    if (std::string fault = ValidateShape(shape); !fault.empty()) ProgrammingFault("physics shape: " + fault);
  Impl& w = *impl_;
  if (w.live == 0 && !w.slots.empty()) {
    w.world = std::make_unique<b2World>(b2Vec2(0, 0));
    // The lowest slot first, as in a new world.
    std::sort(w.freeSlots.begin(), w.freeSlots.end(), std::greater<>());
  }
  std::uint32_t index;
  if (!w.freeSlots.empty()) {
    index = w.freeSlots.back();
    w.freeSlots.pop_back();
  } else {
    index = std::uint32_t(w.slots.size());
    w.slots.emplace_back();
  }
  Slot& s = w.slots[index];
  s.category = desc.category;
  s.massOverride = desc.mass;
  s.userData = desc.userData;

  b2BodyDef def;
  def.type = ToB2(desc.type);
  def.position = ToB2(desc.position);
  def.angle = desc.angle;
  def.linearDamping = desc.linearDamping;
  def.angularDamping = desc.angularDamping;
  def.fixedRotation = desc.fixedRotation;
  def.userData.pointer = std::uintptr_t(index) + 1;
  s.body = w.world->CreateBody(&def);
  for (const ShapeDesc& shape : desc.shapes) w.AddFixture(s.body, s.category, shape);
  w.ApplyMass(index);

  if (w.table.Rule(s.category).zone) w.zones.insert(std::upper_bound(w.zones.begin(), w.zones.end(), index), index);
  if (w.table.Rule(s.category).reported)
    w.reported.insert(std::upper_bound(w.reported.begin(), w.reported.end(), index), index);
  ++w.live;
  return {index, s.generation};
}

std::vector<OverlapEvent> PhysicsWorld::DestroyBody(BodyId id) {
  Impl& w = *impl_;
  b2Body* body = w.Get(id);
  if (!body) return {};
  std::vector<OverlapEvent> exits = w.Drop(id.index);
  Slot& s = w.slots[id.index];
  if (w.table.Rule(s.category).zone) std::erase(w.zones, id.index);
  if (w.table.Rule(s.category).reported) std::erase(w.reported, id.index);
  w.world->DestroyBody(body);
  s = Slot{nullptr, s.generation + 1 == 0 ? 1 : s.generation + 1};
  w.freeSlots.push_back(id.index);
  --w.live;
  return exits;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Get(id) != nullptr; }
std::size_t PhysicsWorld::BodyCount() const { return impl_->live; }

namespace {

// FNV-1a over the values' bytes: floats are compared bit for bit.
struct Fnv {
  std::uint64_t h = 14695981039346656037ull;
  template <class T>
  void Add(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  }
};

}  // namespace

std::uint64_t PhysicsWorld::StateHash() const {
  Fnv f;
  for (std::uint32_t i = 0; i < impl_->slots.size(); ++i) {
    const b2Body* b = impl_->slots[i].body;
    if (!b) continue;
    f.Add(i);
    f.Add(b->GetPosition().x);
    f.Add(b->GetPosition().y);
    f.Add(b->GetAngle());
    f.Add(b->GetLinearVelocity().x);
    f.Add(b->GetLinearVelocity().y);
    f.Add(b->GetAngularVelocity());
    f.Add(b->IsEnabled());
  }
  for (const Pair& p : impl_->pairs) {
    f.Add(p.body.index);
    f.Add(p.zone.index);
  }
  return f.h;
}

void PhysicsWorld::AddShape(BodyId id, const ShapeDesc& shape) {
  if (b2Body* b = impl_->Get(id)) {
    impl_->AddFixture(b, impl_->slots[id.index].category, shape);
    impl_->ApplyMass(id.index);
  }
}

void PhysicsWorld::ClearShapes(BodyId id) {
  b2Body* b = impl_->Get(id);
  if (!b) return;
  while (b2Fixture* f = b->GetFixtureList()) b->DestroyFixture(f);
  impl_->ApplyMass(id.index);
}

std::vector<OverlapEvent> PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
  b2Body* b = impl_->Get(id);
  if (!b || b->IsEnabled() == enabled) return {};
  b->SetEnabled(enabled);
  return enabled ? std::vector<OverlapEvent>{} : impl_->Drop(id.index);
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
  b2Body* b = impl_->Get(id);
  return b && b->IsEnabled();
}

BodyType PhysicsWorld::Type(BodyId id) const {
  b2Body* b = impl_->Get(id);
  if (!b) return BodyType::Static;
  switch (b->GetType()) {
    case b2_kinematicBody: return BodyType::Kinematic;
    case b2_dynamicBody: return BodyType::Dynamic;
    default: return BodyType::Static;
  }
}

BodyCategory PhysicsWorld::Category(BodyId id) const {
  return impl_->Get(id) ? impl_->slots[id.index].category : BodyCategory{0};
}

std::uintptr_t PhysicsWorld::UserData(BodyId id) const {
  return impl_->Get(id) ? impl_->slots[id.index].userData : 0;
}

void PhysicsWorld::SetUserData(BodyId id, std::uintptr_t data) {
  if (impl_->Get(id)) impl_->slots[id.index].userData = data;
}

Vec2 PhysicsWorld::Position(BodyId id) const {
  b2Body* b = impl_->Get(id);
  return b ? FromB2(b->GetPosition()) : Vec2{};
}

float PhysicsWorld::Angle(BodyId id) const {
  b2Body* b = impl_->Get(id);
  return b ? b->GetAngle() : 0.0f;
}

void PhysicsWorld::SetTransform(BodyId id, Vec2 position, float angle) {
  if (b2Body* b = impl_->Get(id)) b->SetTransform(ToB2(position), angle);
}

void PhysicsWorld::SetPosition(BodyId id, Vec2 position) {
  if (b2Body* b = impl_->Get(id)) b->SetTransform(ToB2(position), b->GetAngle());
}

void PhysicsWorld::SetAngle(BodyId id, float angle) {
  if (b2Body* b = impl_->Get(id)) b->SetTransform(b->GetPosition(), angle);
}

Vec2 PhysicsWorld::Forward(BodyId id) const {
  b2Body* b = impl_->Get(id);
  return b ? FromB2(b->GetWorldVector(b2Vec2(0, 1))) : Vec2{};
}

Vec2 PhysicsWorld::Velocity(BodyId id) const {
  b2Body* b = impl_->Get(id);
  return b ? FromB2(b->GetLinearVelocity()) : Vec2{};
}

void PhysicsWorld::SetVelocity(BodyId id, Vec2 velocity) {
  if (b2Body* b = impl_->Get(id)) b->SetLinearVelocity(ToB2(velocity));
}

float PhysicsWorld::AngularVelocity(BodyId id) const {
  b2Body* b = impl_->Get(id);
  return b ? b->GetAngularVelocity() : 0.0f;
}

void PhysicsWorld::SetAngularVelocity(BodyId id, float radiansPerSecond) {
  if (b2Body* b = impl_->Get(id)) b->SetAngularVelocity(radiansPerSecond);
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
  if (b2Body* b = impl_->Get(id)) {
    b->SetLinearDamping(linear);
    b->SetAngularDamping(angular);
  }
}

float PhysicsWorld::Mass(BodyId id) const {
  b2Body* b = impl_->Get(id);
  return b ? b->GetMass() : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
  if (!impl_->Get(id)) return;
  impl_->slots[id.index].massOverride = mass;
  if (mass > 0) impl_->ApplyMass(id.index);
  else impl_->slots[id.index].body->ResetMassData();
}

void PhysicsWorld::ApplyForce(BodyId id, Vec2 force) {
  if (b2Body* b = impl_->Get(id)) b->ApplyForceToCenter(ToB2(force), true);
}

void PhysicsWorld::ApplyImpulse(BodyId id, Vec2 impulse) {
  if (b2Body* b = impl_->Get(id)) b->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

void PhysicsWorld::ApplyTorque(BodyId id, float torque) {
  if (b2Body* b = impl_->Get(id)) b->ApplyTorque(torque, true);
}

void PhysicsWorld::ApplyAngularImpulse(BodyId id, float impulse) {
  if (b2Body* b = impl_->Get(id)) b->ApplyAngularImpulse(impulse, true);
}

void PhysicsWorld::Step(float dt) {
  if (dt > 0) impl_->world->Step(dt, kVelocityIterations, kPositionIterations);
  impl_->CollectPairs();
  impl_->Diff();
}

const std::vector<OverlapEvent>& PhysicsWorld::Events() const { return impl_->events; }

bool PhysicsWorld::IsOverlapping(BodyId body, BodyId zone) const {
  if (!IsValid(body) || !IsValid(zone)) return false;
  return std::binary_search(impl_->pairs.begin(), impl_->pairs.end(), Pair{body, zone});
}

bool PhysicsWorld::IsOnLand(Vec2 point) const {
  struct Query : b2QueryCallback {
    const Impl* impl;
    b2Vec2 p;
    bool found = false;
    bool ReportFixture(b2Fixture* f) override {
      if (impl->table.Rule(impl->slots[f->GetBody()->GetUserData().pointer - 1].category).land && f->TestPoint(p))
        found = true;
      return !found;
    }
  } query;
  query.impl = impl_.get();
  query.p = ToB2(point);
  b2AABB box;
  box.lowerBound = query.p - b2Vec2(b2_epsilon, b2_epsilon);
  box.upperBound = query.p + b2Vec2(b2_epsilon, b2_epsilon);
  impl_->world->QueryAABB(&query, box);
  return query.found;
}

}  // namespace engine
