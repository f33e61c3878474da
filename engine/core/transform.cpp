/*
 * Composes world poses from local values along the parent chain and caches them. A setter writes
 * only the local value and takes a fresh stamp. Nothing is pushed to the children: on their next
 * read they find that the newest stamp in their chain differs from the one their cache was made
 * for.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <atomic>

#include "engine/core/game_object.h"

namespace engine {

namespace {
// Shared by every transform; a test may run runtimes on several threads.
std::atomic<std::uint64_t> g_stamps{0};

const Transform* ParentOf(const Transform& t) {
  GameObject* p = t.Owner().Parent();
  return p ? &p->GetTransform() : nullptr;
}
// An axis with scale 0 has no inverse and gives 0 instead of infinity.
Vec3 SafeDivide(Vec3 v, Vec3 s) {
  auto d = [](float a, float b) { return b == 0 ? 0 : a / b; };
  return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Position() + Rotation().Rotate(local.Scaled(LossyScale()));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return SafeDivide(Rotation().Inverse().Rotate(world - Position()), LossyScale());
}

void Transform::Touch() { stamp_ = g_stamps.fetch_add(1, std::memory_order_relaxed) + 1; }

// Stamps only grow, so touching a member of the chain raises the maximum: with 3 on the object and
// 5 on its parent, touching the object gives it at least 6.
std::uint64_t Transform::ChainStamp() const {
  std::uint64_t newest = stamp_;
  for (const Transform* p = ParentOf(*this); p; p = ParentOf(*p)) newest = std::max(newest, p->stamp_);
  return newest;
}

std::uint64_t Transform::ChangeStamp() const { return ChainStamp(); }

const Transform::WorldPose& Transform::World() const {
  const std::uint64_t stamp = ChainStamp();
  if (stamp == worldStamp_) return world_;
  if (const Transform* p = ParentOf(*this)) {
    const WorldPose& up = p->World();
    world_.scale = up.scale.Scaled(localScale_);
    // With the parent at x = 10, scaled by 2 and not rotated, a local x of 1 lands at 12.
    world_.position = up.position + up.rotation.Rotate(localPosition_.Scaled(up.scale));
    world_.rotation = (up.rotation * localRotation_).Normalized();
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldStamp_ = stamp;
  return world_;
}

Vec3 Transform::Position() const { return World().position; }

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentOf(*this);
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Touch();
}

Quat Transform::Rotation() const { return World().rotation; }

void Transform::SetRotation(Quat world) {
  const Transform* p = ParentOf(*this);
  localRotation_ = (p ? p->Rotation().Inverse() * world : world).Normalized();
  Touch();
}

Vec3 Transform::LossyScale() const { return World().scale; }

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - Position();
  // Too short a direction has no heading, so the rotation stays as it was.
  if (dir.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

}  // namespace engine
