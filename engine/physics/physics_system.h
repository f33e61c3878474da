#pragma once
// Scene objects in the physics world. The system owns one PhysicsWorld and keeps
// up to two bodies per object: the object's own body (from its RigidBody and
// solid colliders) and, when it has trigger colliders, a zone body for them.
//
// Kinds of body, from what the object carries:
//   RigidBody              its type and category (a boat, the rescuer)
//   solid colliders only   static, of the table's wall category, or of its
//                          landArea category with a LandArea
//   trigger colliders      of the table's zone category, following the object
// Colliders belong to the body of their own object; a child's colliders make a
// body of their own. Sizes are world units and ignore the object's scale.
//
// Each fixed step: bodies that are not dynamic take their object's pose, a
// dynamic body whose object was moved by hand jumps there, the world steps, the
// objects of dynamic bodies take the bodies' x, z and yaw (height and tilt are
// kept), and then the step's overlaps go to the behaviours on the body's object
// as OnTriggerEnter/Stay/Exit(zone object): Stay on every step the body is
// inside, the step it came in included (right after its Enter). Only started,
// enabled behaviours on active objects hear them.
//
// Deactivating an object disables its bodies and destroying it removes them,
// both at once: from then on no callback names it, not even later in the
// dispatch that is running. No OnTriggerExit is sent for a pair ended that way,
// since its zone or body is on the way out; the game treats a zone that is
// switched off as gone. A reactivated object's dynamic body comes back at the
// object's pose, at rest.
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Behaviour;
class GameObject;
class RigidBody;
class Runtime;

class PhysicsSystem : public System {
 public:
  // The runtime's physics system, registered on first use.
  static PhysicsSystem& Require(Runtime& runtime);

  // The game's categories, given when it sets its runtime up.
  void SetCollisionTable(const CollisionTable& table) { world_.SetCollisionTable(table); }
  PhysicsWorld& World() { return world_; }
  const PhysicsWorld& World() const { return world_; }

  // The object's own body, or a null id.
  BodyId BodyOf(const GameObject& obj) const;
  // The body of the object's trigger colliders, or a null id.
  BodyId ZoneOf(const GameObject& obj) const;
  GameObject* ObjectOf(BodyId body) const;

  bool IsOnLand(Vec3 worldPosition) const { return world_.IsOnLand({worldPosition.x, worldPosition.z}); }

  // Rebuilds the object's bodies from its components.
  void Refresh(GameObject& obj);
  // What the physics components call when they change: refreshes their object
  // once its scene is live.
  static void ComponentChanged(Behaviour& component);

  void FixedStep(double dt) override;
  void OnActiveChanged(GameObject& obj, bool active) override;
  void OnDestroyed(GameObject& obj) override;

 private:
  struct Entry {
    BodyId body, zone;
    BodyType type = BodyType::Static;
    BodyCategory category = 0;
    bool fixedRotation = false;
    std::vector<ShapeDesc> bodyShapes, zoneShapes;
    // The pose last written into the object's transform from a dynamic body.
    bool written = false;
    Vec3 writtenPosition;
    float writtenYaw = 0;
    // The yaw of the rotation last asked about: every body is compared every
    // step, and the arc tangent was a fifteenth of a headless autopilot run,
    // while a body whose rotation changed is the rarer case.
    Quat yawOf{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0};
    float yawDegrees = 0;
    // The transform's change stamp when the body and zone last matched it:
    // most entries (land, zones) never move, and comparing every one every
    // step was a tenth of a headless run. kUnsynced until they are compared.
    static constexpr std::uint64_t kUnsynced = ~std::uint64_t{0};
    std::uint64_t syncedStamp = kUnsynced;
  };

  void Remove(Entry& e);
  // The stages of Refresh.
  static void CollectShapes(GameObject& obj, std::vector<ShapeDesc>& bodyShapes, std::vector<ShapeDesc>& zoneShapes);
  void SyncBody(GameObject& obj, const RigidBody* rb, bool wantBody, std::vector<ShapeDesc> bodyShapes, Entry& e);
  void SyncZone(GameObject& obj, std::vector<ShapeDesc> zoneShapes, Entry& e);
  void PushPose(GameObject& obj, Entry& e);
  void PullPose(GameObject& obj, Entry& e);
  void Dispatch();
  bool Live(BodyId body) const { return world_.IsEnabled(body); }

  PhysicsWorld world_;
  std::unordered_map<const GameObject*, Entry> entries_;
};

}  // namespace engine
