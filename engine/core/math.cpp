/*
 * Builds rotations from an axis and angle, Euler degrees or a facing direction, and reads a
 * heading back from one. Euler multiplies three AxisAngle turns, while LookRotation makes
 * perpendicular axes first and converts them.
 */
#include "engine/core/math.h"

namespace engine {

Quat Quat::AxisAngle(Vec3 axis, float radians) {
  Vec3 a = axis.Normalized();
  float s = std::sin(radians * 0.5f);
  return {a.x * s, a.y * s, a.z * s, std::cos(radians * 0.5f)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  Quat qx = AxisAngle({1, 0, 0}, xDeg * kDegToRad);
  Quat qy = AxisAngle({0, 1, 0}, yDeg * kDegToRad);
  Quat qz = AxisAngle({0, 0, 1}, zDeg * kDegToRad);
  // The rightmost factor acts on a vector first.
  return qy * qx * qz;
}


Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.Length() < 1e-6f) return Identity();
  Vec3 r = Cross(up, f);
  if (r.Length() < 1e-6f) {
    // Looking straight along up: any right axis will do, keep it stable.
    r = Cross(Vec3{0, 0, 1}, f);
    // The z axis fails too when forward runs along it, as with up given as +z.
    if (r.Length() < 1e-6f) r = Cross(Vec3{1, 0, 0}, f);
  }
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Rotation matrix with columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // In each branch s is four times the component found without a division, chosen well away from
  // zero. Identity has trace 3, so s is 4 and w is 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

float Quat::YawDegrees() const {
  Vec3 f = Rotate(Vec3::Forward());
  // Passing x first makes +z the zero heading: forward (1, 0, 0) gives atan2(1, 0), or 90 degrees.
  return std::atan2(f.x, f.z) * kRadToDeg;
}

}  // namespace engine
