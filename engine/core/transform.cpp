#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
const Transform* ParentOf(const Transform& t) {
  GameObject* p = t.Owner().Parent();
  return p ? &p->GetTransform() : nullptr;
}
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

Vec3 Transform::Position() const {
  const Transform* p = ParentOf(*this);
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = ParentOf(*this);
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::Rotation() const {
  const Transform* p = ParentOf(*this);
  return p ? (p->Rotation() * localRotation_).Normalized() : localRotation_;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = ParentOf(*this);
  localRotation_ = (p ? p->Rotation().Inverse() * world : world).Normalized();
}

Vec3 Transform::LossyScale() const {
  const Transform* p = ParentOf(*this);
  return p ? p->LossyScale().Scaled(localScale_) : localScale_;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - Position();
  if (dir.Length() < 1e-6f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

}  // namespace engine
