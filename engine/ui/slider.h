#pragma once
// A value between a minimum and a maximum (0..1 unless set), dragged along the
// element's width from the minimum at the left edge. Every write is clamped to
// the range; listeners hear of a write only when it changed the value.
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Slider : public Behaviour {
 public:
  using Listener = std::function<void(float)>;

  Slider() = default;
  Slider(float min, float max, float value);

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  // The bounds in either order; the value is clamped into the new range and
  // listeners hear of it if that moved it.
  void SetRange(float min, float max);

  float Value() const { return value_; }
  // Not a number sets the minimum.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // 0 at the minimum, 1 at the maximum.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  void AddListener(Listener fn);
  void RemoveAllListeners() { listeners_.clear(); }

  // The pointer pressed or dragged at a canvas point: sets the value under it
  // (clamped at the ends) when the slider is interactable, active and enabled
  // and has a UiRect. Returns whether it took the point.
  bool DragTo(Vec2 canvasPoint);

 private:
  float Clamped(float value) const;
  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
  bool interactable_ = true;
  std::vector<Listener> listeners_;
};

}  // namespace engine
