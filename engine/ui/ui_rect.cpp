/*
 * Composes where interface elements lie on the canvas and converts between canvas units and window
 * pixels. PlacementOf gives one element's place in its parent's frame; CanvasScale and
 * CanvasCenter climb to the root through it, and UiRect's methods build on those two. Nothing is
 * cached, so each call walks the parents again.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/i18n/translator.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_mirror.h"

namespace engine {

UiPlacement PlacementOf(const GameObject& obj) {
  const Transform& tr = obj.GetTransform();
  const Vec3 l = tr.LocalPosition();
  const Vec3 s = tr.LocalScale();
  UiPlacement p{{l.x, l.y}, {s.x, s.y}};
  if (const UiAnchor* anchor = obj.GetComponent<UiAnchor>()) {
    const float g = anchor->Growth();
    if (g != 1.0f) {
      const Vec2 a = anchor->Anchor();
      // The anchor point stays put while the rest moves away from it: anchor x 600, position x 500
      // and growth 1.5 give 600 - 100 * 1.5 = 450.
      p = {a + (p.position - a) * g, p.scale * g, g};
    }
  }
  // Mirrored after the growth, so the grown offset is what changes sides.
  if (obj.GetComponent<UiMirror>() && RightToLeftLayout()) p.position.x = -p.position.x;
  return p;
}

bool RightToLeftLayout() {
  if (!Runtime::HasCurrent()) return false;
  const Translator* tr = Translator::Find(Runtime::Current());
  return tr && tr->Language().rightToLeft;
}

Vec2 CanvasScale(const GameObject& obj) {
  const Vec2 own = PlacementOf(obj).scale;
  if (const GameObject* p = obj.Parent()) {
    const Vec2 ps = CanvasScale(*p);
    return {ps.x * own.x, ps.y * own.y};
  }
  return own;
}

Vec2 CanvasCenter(const GameObject& obj) {
  const Vec2 l = PlacementOf(obj).position;
  const GameObject* p = obj.Parent();
  if (!p) return l;
  const Vec2 pc = CanvasCenter(*p);
  const Vec2 ps = CanvasScale(*p);
  return {pc.x + ps.x * l.x, pc.y + ps.y * l.y};
}

bool BoxContains(Vec2 center, Vec2 size, Vec2 scale, Vec2 point) {
  const float halfW = std::abs(size.x * scale.x) / 2;
  const float halfH = std::abs(size.y * scale.y) / 2;
  // Negated so that a NaN size or scale is turned away along with zero.
  if (!(halfW > 0 && halfH > 0)) return false;
  return std::abs(point.x - center.x) <= halfW && std::abs(point.y - center.y) <= halfH;
}

Vec2 UiRect::CanvasCenter() const { return engine::CanvasCenter(Owner()); }

Vec2 UiRect::CanvasSize() const {
  const Vec2 s = CanvasScale(Owner());
  return {std::abs(size_.x * s.x), std::abs(size_.y * s.y)};
}

bool UiRect::Contains(Vec2 canvasPoint) const {
  return BoxContains(CanvasCenter(), size_, CanvasScale(Owner()), canvasPoint);
}

float CanvasToWindowScale(Vec2 windowSize) {
  // The tighter axis decides: 1920 × 1200 gives min(1.5, 1.67) = 1.5, which leaves borders above
  // and below.
  return std::max(0.0f, std::min(windowSize.x / kCanvasSize.x, windowSize.y / kCanvasSize.y));
}

Vec2 WindowToCanvas(Vec2 windowPixel, Vec2 windowSize) {
  const float scale = CanvasToWindowScale(windowSize);
  // A window with no width or height has scale 0, which must not reach the division.
  if (scale <= 0) return {};
  return {(windowPixel.x - windowSize.x / 2) / scale, (windowSize.y / 2 - windowPixel.y) / scale};
}

Vec2 CanvasToWindow(Vec2 canvasPoint, Vec2 windowSize) {
  const float scale = CanvasToWindowScale(windowSize);
  return {windowSize.x / 2 + canvasPoint.x * scale, windowSize.y / 2 - canvasPoint.y * scale};
}

}  // namespace engine
