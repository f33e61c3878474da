#pragma once
// Position, rotation and scale of a scene object, local to its parent. World
// values are composed through the parent chain on demand and kept until the
// object or one of its parents moves (or it changes parent): every change
// takes a fresh stamp from one counter, so a chain whose newest stamp is the
// one the world values were made for has not moved since.
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q.Normalized();
    Touch();
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Touch();
  }

  Vec3 Position() const;
  void SetPosition(Vec3 world);
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 LossyScale() const;

  Vec3 Forward() const { return Rotation().Rotate(Vec3::Forward()); }
  Vec3 Right() const { return Rotation().Rotate(Vec3::Right()); }
  // Turns the forward axis towards `target`, with `up` as the up direction.
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  GameObject& Owner() const { return owner_; }

  // Marks the world values stale; the object calls it when its parent changes.
  void Touch();
  // Changes whenever the object or one of its parents moves (or it changes
  // parent): while it is the same, so is the world pose.
  std::uint64_t ChangeStamp() const;

 private:
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  const WorldPose& World() const;
  // The newest stamp along the parent chain.
  std::uint64_t ChainStamp() const;

  GameObject& owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::uint64_t stamp_ = 0;
  mutable std::uint64_t worldStamp_ = ~std::uint64_t{0};
  mutable WorldPose world_{};
};

}  // namespace engine
