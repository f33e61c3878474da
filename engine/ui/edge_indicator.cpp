#include "engine/ui/edge_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

GameObject* Live(const WeakRef<GameObject>& ref) {
  GameObject* o = ref.Get();
  return o && o->ActiveInHierarchy() ? o : nullptr;
}

}  // namespace

GameObject* EdgeIndicator::Target() const { return Live(target_); }

GameObject* EdgeIndicator::ReckonedFrom() const { return Live(from_); }

float EdgeIndicator::Distance() const {
  const GameObject* target = Target();
  const GameObject* from = ReckonedFrom();
  if (!target || !from) return -1;
  const Vec3 d = target->GetTransform().Position() - from->GetTransform().Position();
  // Height is dropped: offsets of 3 in x, 50 in y and 4 in z give 5.
  return Vec2{d.x, d.z}.Length();
}

Message EdgeIndicator::DistanceMessage() const {
  const float d = Distance();
  if (d < 0) return {};
  return Tr("{1} m", std::to_string(long(std::lround(d))));
}

std::string EdgeIndicator::DistanceText() const {
  const float d = Distance();
  if (d < 0) return {};
  return std::to_string(long(std::lround(d))) + " m";
}

void EdgeIndicator::Describe(Json& state) const {
  const GameObject* target = Target();
  state["indicator_target"] = target ? target->Name() : std::string();
  state["indicator_distance"] = DistanceText();
  state["indicator_caption"] = caption_;
}

EdgePlacement PlaceOnEdge(Vec2 viewSize, Vec2 target, EdgeInsets insets, EdgeInsets covered, EdgeCorners corners) {
  EdgePlacement out;
  if (target.x >= covered.left && target.y >= covered.top && target.x <= viewSize.x - covered.right &&
      target.y <= viewSize.y - covered.bottom)
    return out;
  out.onScreen = false;
  const Vec2 centre = viewSize * 0.5f;
  const Vec2 d = target - centre;
  out.angle = std::atan2(d.y, d.x);
  // Insets wider than half the view leave the badge at the centre, never
  // outside the view.
  const float room[4] = {std::max(centre.x - insets.left, 0.0f), std::max(centre.y - insets.top, 0.0f),
                         std::max(centre.x - insets.right, 0.0f), std::max(centre.y - insets.bottom, 0.0f)};
  // The tightest side sets s. In an 800 by 600 view with insets of 50, a target at (1200, 700)
  // gives d = (800, 400), s = min(350/800, 250/400) = 0.4375 and a badge at (750, 475). Starting
  // at 1 keeps a target under a covered band, yet within the insets, at its own position.
  float s = 1;
  if (d.x < 0) s = std::min(s, room[0] / -d.x);
  if (d.x > 0) s = std::min(s, room[2] / d.x);
  if (d.y < 0) s = std::min(s, room[1] / -d.y);
  if (d.y > 0) s = std::min(s, room[3] / d.y);
  out.at = centre + d * s;
  const bool inCorner = out.at.x < corners.width || out.at.x > viewSize.x - corners.width;
  // Only y moves, so angle still gives the direction from the centre.
  if (inCorner && out.at.y > viewSize.y - corners.height) out.at.y = viewSize.y - corners.height;
  return out;
}

BesidePlacement PlaceBeside(Vec2 viewSize, Vec2 target, float radius, Vec2 size, float gap, EdgeInsets insets,
                            const std::vector<KeepClear>& avoid) {
  // The four sides close in, then further out a step at a time when what
  // else is watched (the body, another target round the same spot) sits
  // there: a tag a little further off reads better than one on the body.
  constexpr int kSteps = 4;
  std::vector<Vec2> candidates;
  for (int step = 0; step < kSteps; ++step) {
    const float reach = radius + gap + float(step) * size.y;
    candidates.insert(candidates.end(), {
                                            {target.x + reach, target.y - size.y * 0.5f},           // right
                                            {target.x - reach - size.x, target.y - size.y * 0.5f},  // left
                                            {target.x - size.x * 0.5f, target.y - reach - size.y},  // above
                                            {target.x - size.x * 0.5f, target.y + reach},           // below
                                        });
  }
  const std::size_t closest = 4;
  const float left = insets.left, top = insets.top;
  const float right = viewSize.x - insets.right, bottom = viewSize.y - insets.bottom;
  auto fits = [&](Vec2 p) { return p.x >= left && p.y >= top && p.x + size.x <= right && p.y + size.y <= bottom; };
  auto clear = [&](Vec2 p) {
    return p.x >= target.x + radius || p.x + size.x <= target.x - radius || p.y >= target.y + radius ||
           p.y + size.y <= target.y - radius;
  };
  auto pushed = [&](Vec2 p) {
    return Vec2{std::clamp(p.x, left, std::max(left, right - size.x)), std::clamp(p.y, top, std::max(top, bottom - size.y))};
  };
  auto apart = [&](Vec2 p) {
    for (const KeepClear& k : avoid)
      if (p.x < k.max.x && p.x + size.x > k.min.x && p.y < k.max.y && p.y + size.y > k.min.y) return false;
    return true;
  };
  BesidePlacement out;
  out.size = size;
  out.topLeft = pushed(candidates[0]);
  bool found = false;
  // Apart from everything at any step out; else close in, over the rest.
  for (int pass = 0; pass < 2 && !found; ++pass)
    for (std::size_t i = 0; i < (pass == 0 ? candidates.size() : closest); ++i)
      if (fits(candidates[i]) && (pass == 1 || apart(candidates[i]))) {
        out.topLeft = candidates[i];
        found = true;
        break;
      }
  if (!found)
    for (std::size_t i = 0; i < closest; ++i)
      if (clear(pushed(candidates[i]))) {
        out.topLeft = pushed(candidates[i]);
        break;
      }
  const Vec2 mid = out.topLeft + size * 0.5f;
  out.angle = std::atan2(target.y - mid.y, target.x - mid.x);
  return out;
}

BadgeView BadgeViewOf(Vec2 size, Vec2 canvasMin, Vec2 canvasMax, float px, float growth) {
  using I = BadgeInsets;
  const float below = size.y - canvasMax.y;
  BadgeView view;
  view.size = size;
  view.px = px;
  view.growth = growth;
  view.insets = {I::kSideInset * px, canvasMin.y + I::kTopInset * px, I::kSideInset * px, below + I::kBottomInset * px};
  view.corners = {canvasMin.x + I::kControlsWidth * px, below + I::kCornerHeight * px};
  return view;
}

std::vector<KeepClear> BadgeKeepClear(const std::vector<const EdgeIndicator*>& indicators,
                                      const std::function<Vec2(Vec2)>& toView, float pixelsPerMetre) {
  std::vector<KeepClear> out;
  auto add = [&](const GameObject* obj, float metres) {
    if (!obj) return;
    const Vec3 p = obj->GetTransform().Position();
    const Vec2 at = toView({p.x, p.z});
    const Vec2 r{metres * pixelsPerMetre, metres * pixelsPerMetre};
    out.push_back({at - r, at + r});
  };
  for (const EdgeIndicator* e : indicators) {
    for (const auto& [low, high] : e->KeepOff()) {
      const Vec2 a = toView(low), b = toView(high);
      out.push_back({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
    }
    if (!e->Target()) continue;
    add(e->Target(), e->TargetRadius());
    add(e->ReckonedFrom(), kBodyReach);
  }
  return out;
}

std::string MarkerText(const EdgeIndicator& indicator) {
  if (indicator.GetStyle() == EdgeIndicator::Style::Warning) return "!";
  if (indicator.CaptionOnTag() && !indicator.Caption().empty()) return indicator.Caption();
  // The zones and people say what they are in the world; the tag tells how far.
  return indicator.DistanceText();
}

namespace {

// Each step of a badge's layout works at the interface's growth: `unit` pixels
// a canvas unit.
struct BadgeSteps {
  const EdgeIndicator& indicator;
  const BadgeView& view;
  const std::vector<KeepClear>& avoid;
  float unit;

  // A grown badge keeps as far in as it grew.
  EdgeInsets GrownInsets() const {
    const float extra = (unit - view.px) * (BadgeLayout::kRadius + BadgeLayout::kPointer);
    return {view.insets.left + extra, view.insets.top + extra, view.insets.right + extra, view.insets.bottom + extra};
  }

  // The small tag beside a target the view shows.
  void Tag(Vec2 target, float targetRadius, BadgeLayout& out) const {
    // About the width of its words: the window centres the text it draws in it.
    const std::string words = MarkerText(indicator);
    const float font = BadgeLayout::kMarkerFont * unit;
    const Vec2 size{std::max(font * 1.6f, font * 0.62f * float(words.size()) + 16 * unit), font * 1.5f};
    const BesidePlacement b = PlaceBeside(view.size, target, targetRadius, size, 10 * unit, {}, avoid);
    out.beside = true;
    out.captionPx = font;
    out.centre = b.topLeft + size * 0.5f;
    out.angle = b.angle;
    out.boxMin = b.topLeft;
    out.boxMax = b.topLeft + size;
  }

  // All an edge badge centred at `c` draws: its ring and pointer, and its
  // caption on the side away from the nearer edge.
  void EdgeBox(Vec2 c, const BadgeLayout& layout, Vec2& min, Vec2& max) const {
    const float reach = layout.radius + BadgeLayout::kPointer * unit;
    min = c - Vec2{reach, reach};
    max = c + Vec2{reach, reach};
    if (indicator.Caption().empty()) return;
    const float w = layout.captionPx * 0.62f * float(indicator.Caption().size()) + 16 * unit;
    const float h = layout.captionPx * 1.3f + 4 * unit;
    const bool above = c.y > view.size.y * 0.5f;
    const float top = above ? c.y - layout.radius - 6 * unit - h : c.y + layout.radius + 6 * unit;
    min = {std::min(min.x, c.x - w * 0.5f), std::min(min.y, top)};
    max = {std::max(max.x, c.x + w * 0.5f), std::max(max.y, top + h)};
  }

  // Under the display's top row, at whatever size the interface scale gave
  // it, rather than over the countdown or a counter: each box it would touch
  // sends it down below that box.
  Vec2 BelowTopRow(Vec2 c, BadgeLayout& layout) const {
    EdgeBox(c, layout, layout.boxMin, layout.boxMax);
    for (std::size_t pass = 0; pass < view.topRow.size(); ++pass) {
      bool moved = false;
      for (const KeepClear& row : view.topRow)
        if (layout.boxMin.x < row.max.x && row.min.x < layout.boxMax.x && layout.boxMin.y < row.max.y &&
            row.min.y < layout.boxMax.y) {
          c.y += row.max.y + kTopRowGap * unit - layout.boxMin.y;
          EdgeBox(c, layout, layout.boxMin, layout.boxMax);
          moved = true;
        }
      if (!moved) break;
    }
    return c;
  }

  bool OnSomething(const BadgeLayout& layout) const {
    for (const KeepClear& k : avoid)
      if (layout.boxMin.x < k.max.x && layout.boxMax.x > k.min.x && layout.boxMin.y < k.max.y && layout.boxMax.y > k.min.y)
        return true;
    return false;
  }

  // The edge badge: where PlaceOnEdge puts it, below the top row, slid along
  // its edge away from the body, a danger or a badge it would sit on.
  void Edge(const EdgePlacement& edge, const EdgeInsets& insets, BadgeLayout& out) const {
    out.radius = BadgeLayout::kRadius * unit;
    const float step = (out.radius + BadgeLayout::kPointer * unit) * 0.5f;
    Vec2 at = BelowTopRow(edge.at, out);
    if (OnSomething(out)) {
      const bool sideEdge = std::abs(std::cos(edge.angle)) > std::abs(std::sin(edge.angle));
      const Vec2 along = sideEdge ? Vec2{0, 1} : Vec2{1, 0};
      const Vec2 lo{insets.left, insets.top};
      const Vec2 hi{view.size.x - insets.right, view.size.y - insets.bottom};
      BadgeLayout tried = out;
      for (int k = 1; k <= 24; ++k) {
        bool moved = false;
        for (float sign : {1.0f, -1.0f}) {
          Vec2 c = edge.at + along * (sign * float(k) * step);
          c = {std::clamp(c.x, lo.x, std::max(lo.x, hi.x)), std::clamp(c.y, lo.y, std::max(lo.y, hi.y))};
          c = BelowTopRow(c, tried);
          if (!OnSomething(tried)) {
            at = c;
            out = tried;
            moved = true;
            break;
          }
        }
        if (moved) break;
      }
    }
    EdgeBox(at, out, out.boxMin, out.boxMax);
    out.centre = at;
  }
};

}  // namespace

BadgeLayout LayOutBadge(const EdgeIndicator& indicator, Vec2 target, float targetRadius, const BadgeView& view,
                        const std::vector<KeepClear>& avoid, Vec2 targetHalf) {
  BadgeLayout out;
  const BadgeSteps steps{indicator, view, avoid, view.px * std::max(view.growth, 1.0f)};
  out.distancePx = BadgeLayout::kDistanceFont * steps.unit;
  out.captionPx = BadgeLayout::kCaptionFont * steps.unit;
  const EdgeInsets insets = steps.GrownInsets();
  const EdgePlacement edge = PlaceOnEdge(view.size, target, insets, {}, view.corners);
  // Part of it in the view (a whale's tail): the view shows it, the tag says what it is.
  const float reachesIn = BadgeLayout::kReachesIn * steps.unit;
  const bool partly = target.x - targetHalf.x < view.size.x - reachesIn && target.x + targetHalf.x > reachesIn &&
                      target.y - targetHalf.y < view.size.y - reachesIn && target.y + targetHalf.y > reachesIn;
  if (edge.onScreen || ((targetHalf.x > 0 || targetHalf.y > 0) && partly)) {
    steps.Tag(target, targetRadius, out);
    return out;
  }
  steps.Edge(edge, insets, out);
  out.angle = std::atan2(target.y - out.centre.y, target.x - out.centre.x);
  return out;
}

std::vector<KeepClear> TopRowBoxes(const std::vector<CanvasBox>& covers, const std::function<Vec2(Vec2)>& toView) {
  std::vector<KeepClear> out;
  for (const CanvasBox& b : covers) {
    if (b.min.y < 0 || b.max.x - b.min.x > kCanvasSize.x * 0.5f) continue;
    const Vec2 a = toView({b.min.x, b.max.y}), c = toView({b.max.x, b.min.y});
    out.push_back({{std::min(a.x, c.x), std::min(a.y, c.y)}, {std::max(a.x, c.x), std::max(a.y, c.y)}});
  }
  return out;
}

}  // namespace engine
