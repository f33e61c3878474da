/*
 * Turns a pointer's path round the centre into a steering angle. A press records the starting
 * angle, each drag adds the change since the last one to degrees_, and Contribute, run once a
 * frame, either adds that turn to the steer axis or winds it back to zero, then places the mark.
 */
#include "engine/input/steering_wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

float SteeringWheel::Radius() const {
  const UiRect* rect = Owner().GetComponent<UiRect>();
  return rect ? std::max(rect->CanvasSize().x * 0.5f, 1.0f) : 1.0f;
}

bool SteeringWheel::AngleOf(Vec2 p, float& radians) const {
  const Vec2 d = p - CanvasCenter(Owner());
  if (d.Length() < Radius() * kDeadCentre) return false;
  radians = std::atan2(d.y, d.x);
  return true;
}

void SteeringWheel::OnPointerDown(Vec2 p) { haveAngle_ = AngleOf(p, lastAngle_); }

void SteeringWheel::OnPointerDrag(Vec2 p) {
  float a = 0;
  // Crossing the dead centre leaves lastAngle_ alone, so the next drag outside it measures from
  // the angle before.
  if (!AngleOf(p, a)) return;
  if (haveAngle_) {
    float d = a - lastAngle_;
    // atan2 jumps between pi and -pi on the left side. Going from 170 to -170 degrees gives -340,
    // which becomes 20, the short way round.
    if (d > kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    // Canvas angles run anticlockwise; the wheel counts clockwise.
    degrees_ = std::clamp(degrees_ - d * 180.0f / kPi, -kMaxDegrees, kMaxDegrees);
  }
  lastAngle_ = a;
  haveAngle_ = true;
}

void SteeringWheel::Contribute(const Input& input, ControlAxes& axes) {
  float goal = 0;
  if (IsHeld()) {
    AddAxis(axes.steer, degrees_ / kMaxDegrees);
    goal = degrees_;
  } else {
    const float step = kReturnDegreesPerSecond * RealDelta();
    // max and min stop the return at exactly 0, which the next line's test needs.
    degrees_ = degrees_ > 0 ? std::max(0.0f, degrees_ - step) : std::min(0.0f, degrees_ + step);
    goal = degrees_ != 0 ? degrees_ : std::clamp(input.Device().steer, -1.0f, 1.0f) * kMaxDegrees;
  }
  shown_ = goal;
  if (GameObject* mark = Owner().Find(kMark)) {
    const Vec2 scale = CanvasScale(Owner());
    const float r = Radius() * 0.8f;
    const float t = shown_ * kPi / 180.0f;
    // Sine for x and cosine for y put 0 degrees at the top and 90 at the right; dividing by the
    // scale gives local units.
    const Vec3 at{scale.x != 0 ? r * std::sin(t) / scale.x : 0, scale.y != 0 ? r * std::cos(t) / scale.y : 0, 0};
    if (!(mark->GetTransform().LocalPosition() == at)) mark->GetTransform().SetLocalPosition(at);
  }
}

}  // namespace engine
