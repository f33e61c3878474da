/*
 * Keeps a value within a range and tells listeners when it moves. A drag becomes a fraction of the
 * width in DragTo, a value in SetNormalizedValue, and is clamped, compared and announced in
 * SetValue.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

Slider::Slider(float min, float max, float value) {
  SetRange(min, max);
  value_ = Clamped(value);
}

float Slider::Clamped(float value) const {
  if (std::isnan(value)) return min_;
  return std::clamp(value, min_, max_);
}

void Slider::SetRange(float min, float max) {
  if (std::isnan(min)) min = 0;
  if (std::isnan(max)) max = min;
  // std::clamp needs its bounds in order, so they are sorted before SetValue uses them.
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  SetValue(value_);
}

void Slider::SetValue(float value) {
  const float clamped = Clamped(value);
  if (clamped == value_) return;
  // Stored before the calls, so a listener that reads Value() sees the new one.
  value_ = clamped;
  // A listener may add or drop listeners; this change reaches those present now.
  const std::vector<Listener> notified = listeners_;
  for (const Listener& fn : notified) fn(value_);
}

void Slider::SetValueWithoutNotify(float value) { value_ = Clamped(value); }

float Slider::NormalizedValue() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_));
}

void Slider::AddListener(Listener fn) {
  if (fn) listeners_.push_back(std::move(fn));
}

bool Slider::DragTo(Vec2 canvasPoint) {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  const UiRect* rect = Owner().GetComponent<UiRect>();
  if (!rect) return false;
  const Vec2 size = rect->CanvasSize();
  // Written as a negation so that a NaN size is refused along with zero.
  if (!(size.x > 0 && size.y > 0)) return false;
  const float left = rect->CanvasCenter().x - size.x / 2;
  // A width of 200 centred at 500 starts at 400, so a point at 450 gives 0.25.
  SetNormalizedValue((canvasPoint.x - left) / size.x);
  return true;
}

}  // namespace engine
