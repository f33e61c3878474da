/*
 * Lets groups of interface elements grow with the interface scale without leaving their room.
 * AnchorGroup and AnchorChildren measure the elements at rest and give each a UiAnchor, whose
 * constructor works out the largest growth that fits. Growth then reads the current runtime's
 * InterfaceScale each time and caps it at that limit.
 */
#include "engine/ui/ui_anchor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_rect.h"

namespace engine {

CanvasBox CanvasBox::United(const CanvasBox& o) const {
  return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)}, {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
}

CanvasBox CanvasBox::GrownAbout(Vec2 about, float scale) const {
  return {about + (min - about) * scale, about + (max - about) * scale};
}

void InterfaceScale::Set(float value) {
  // std::clamp would pass NaN through, so it is caught first.
  value_ = std::isnan(value) ? kMin : std::clamp(value, kMin, kMax);
}

float InterfaceScale::Of(const Runtime& rt) {
  const InterfaceScale* s = rt.FindService<InterfaceScale>();
  return s ? s->Value() : 1.0f;
}

InterfaceScale& InterfaceScale::Require(Runtime& rt) {
  if (InterfaceScale* s = rt.FindService<InterfaceScale>()) return *s;
  return rt.AddService(std::make_unique<InterfaceScale>());
}

namespace {

// How far growing about `a` may go before edge `v` passes the room's bound `r`
// on the side where `v` lies away from `a` (lower: -1, upper: +1).
float Limit(float a, float v, float r, int side) {
  // Multiplying by side mirrors the lower edge onto the upper case. With a = 100, v = 300, r = 500
  // and side 1, reach is 200, room is 400 and the limit is 2.
  const float reach = (v - a) * float(side), room = (r - a) * float(side);
  // An edge level with the anchor or beyond its other side never nears this bound by growing; this
  // also keeps zero out of the division.
  if (reach <= 0) return INFINITY;
  return room / reach;
}

}  // namespace

UiAnchor::UiAnchor(Vec2 anchor, CanvasBox extent, CanvasBox room) : anchor_(anchor), extent_(extent), room_(room) {
  const float most = std::min({Limit(anchor.x, extent.min.x, room.min.x, -1),
                               Limit(anchor.x, extent.max.x, room.max.x, 1),
                               Limit(anchor.y, extent.min.y, room.min.y, -1),
                               Limit(anchor.y, extent.max.y, room.max.y, 1)});
  // A group that already overflows its room gets a limit below 1, raised here so it keeps its size
  // instead of shrinking.
  most_ = std::clamp(most, 1.0f, InterfaceScale::kMax);
}

float UiAnchor::Growth() const {
  if (most_ <= 1.0f || !Runtime::HasCurrent()) return 1.0f;
  return std::min(InterfaceScale::Of(Runtime::Current()), most_);
}

void UiAnchor::Describe(Json& state) const {
  state["ui_growth"] = Growth();
  state["ui_anchor"] = {anchor_.x, anchor_.y};
}

namespace {

// Walks the tree carrying each object's accumulated centre and scale; any tells whether box holds
// a real rect yet, so the first one replaces the starting value.
void Cover(const GameObject& obj, Vec2 center, Vec2 scale, CanvasBox& box, bool& any) {
  if (const UiRect* rect = obj.GetComponent<UiRect>()) {
    const Vec2 half{std::abs(rect->Size().x * scale.x) / 2, std::abs(rect->Size().y * scale.y) / 2};
    const CanvasBox own{center - half, center + half};
    box = any ? box.United(own) : own;
    any = true;
  }
  for (const GameObject* c : obj.Children()) {
    const Vec3 l = c->GetTransform().LocalPosition();
    Vec3 s = c->GetTransform().LocalScale();
    // An element resting at zero scale is measured at scale 1, else it would add no area to the
    // extent.
    if (s.x == 0 || s.y == 0) s = {1, 1, 1};
    Cover(*c, {center.x + scale.x * l.x, center.y + scale.y * l.y}, {scale.x * s.x, scale.y * s.y}, box, any);
  }
}

}  // namespace

CanvasBox RestExtent(const GameObject& root, float rootScale) {
  const Vec3 l = root.GetTransform().LocalPosition();
  // Without a UiRect in the tree, the result stays this single point. The root's own local scale
  // is not read; rootScale takes its place.
  CanvasBox box{{l.x, l.y}, {l.x, l.y}};
  bool any = false;
  Cover(root, {l.x, l.y}, {rootScale, rootScale}, box, any);
  return box;
}

void AnchorGroup(const std::vector<GameObject*>& members, Vec2 anchor, CanvasBox room, float rootScale) {
  bool any = false;
  CanvasBox extent{};
  for (GameObject* m : members) {
    const CanvasBox own = RestExtent(*m, rootScale);
    extent = any ? extent.United(own) : own;
    any = true;
  }
  // Added only once the whole extent is known: sharing anchor, extent and room gives every member
  // the same limit, so they grow together.
  for (GameObject* m : members) m->AddComponent<UiAnchor>(anchor, extent, room);
}

void AnchorChildren(GameObject& panel, Vec2 anchor, CanvasBox room) {
  bool any = false;
  CanvasBox extent{};
  for (GameObject* c : panel.Children()) {
    const CanvasBox own = RestExtent(*c);
    extent = any ? extent.United(own) : own;
    any = true;
  }
  for (GameObject* c : panel.Children()) c->AddComponent<UiAnchor>(anchor, extent, room);
}

}  // namespace engine
