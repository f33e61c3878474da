/*
 * Finds the enabled indicators in the active and the persistent scene and paints a badge for each
 * one that has a target. Draw builds a single BadgeView for the frame, then lets LayOutBadge place
 * the badges one after another; each placed box joins the list that later badges must keep clear
 * of, so the order of collection decides who gets room first. The result travels in a BadgeDraw,
 * in window pixels, to the tag, warning or ring painter. Within each painter the order of calls is
 * back to front, since later shapes cover earlier ones.
 */
#include "engine/front/sdl/edge_indicator_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/front/sdl/painter.h"
#include "engine/front/sdl/text_cache.h"
#include "engine/front/sdl/world_view.h"
#include "engine/ui/edge_indicator.h"
#include "engine/ui/interface_covers.h"
#include "engine/ui/ui_anchor.h"

namespace engine {

namespace {

constexpr SDL_Color kBadgeFill{12, 30, 56, 225};
constexpr SDL_Color kDistanceText{255, 255, 255, 255};
constexpr float kRingWidth = 4;        // canvas units
constexpr SDL_Color kWarningInside{40, 8, 8, 235};
// In canvas units like the ring width, so it is multiplied by the interface's unit before it
// becomes a font size.
constexpr float kWarningMarkSize = 30;

// Walks depth first, a parent before its children. A destroyed or inactive object ends its whole
// branch. The pointers put in `out` are borrowed from the objects, so they serve only for the
// current draw.
void Collect(GameObject& obj, std::vector<const EdgeIndicator*>& out) {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  for (auto& b : obj.Behaviours())
    if (auto* e = dynamic_cast<const EdgeIndicator*>(b.get()); e && !e->IsDestroyed() && e->Enabled())
      out.push_back(e);
  for (GameObject* child : obj.Children()) Collect(*child, out);
}

// A warning: a triangle standing on its base in the danger's colour, a dark
// one inside with "!", a small wedge towards the danger and the distance in a
// box under it.
void DrawWarning(Painter& painter, TextCache& text, SDL_FPoint c, float cs, float sn, float radius, float px,
                 SDL_Color colour, const std::string& distance, float distancePx) {
  // The triangle's corners lie on a circle 15% larger than the layout's radius: a radius of 40
  // gives r = 46.
  const float r = radius * 1.15f;
  // Window y runs down, so -90 degrees is the top corner, and 30 and 150 are the two ends of the
  // base, half of r below the centre.
  auto corner = [&](float scale, float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return SDL_FPoint{c.x + std::cos(a) * r * scale, c.y + std::sin(a) * r * scale};
  };
  const float base = radius * 0.35f;
  // The wedge's tip reaches kPointer units past r. Its other two corners sit 0.6 r out, moved
  // sideways along (-sn, cs), the perpendicular of the direction.
  const SDL_FPoint tip{c.x + cs * (r + BadgeLayout::kPointer * px), c.y + sn * (r + BadgeLayout::kPointer * px)};
  const SDL_FPoint left{c.x + cs * r * 0.6f - sn * base, c.y + sn * r * 0.6f + cs * base};
  const SDL_FPoint right{c.x + cs * r * 0.6f + sn * base, c.y + sn * r * 0.6f - cs * base};
  painter.FillConvex({tip, left, right}, colour);
  painter.FillConvex({corner(1, -90), corner(1, 30), corner(1, 150)}, colour);
  painter.FillConvex({corner(0.62f, -90), corner(0.62f, 30), corner(0.62f, 150)}, kWarningInside);
  // The floor of 8 keeps the font size usable when a tiny window makes the scaled size round to
  // almost nothing.
  const int markPx = std::max(8, int(std::lround(kWarningMarkSize * px)));
  // Lifting the mark by 0.42 of its height instead of half sets it slightly below the centre,
  // where the triangle is wider.
  if (TextCache::Entry e = text.Get("!", markPx, colour); e.texture)
    painter.Texture(e.texture, nullptr,
                    {c.x - float(e.width) * 0.5f, c.y - float(e.height) * 0.42f, float(e.width), float(e.height)},
                    colour);
  const int fontPx = std::max(8, int(std::lround(distancePx)));
  if (TextCache::Entry e = text.Get(distance, fontPx, kDistanceText); e.texture) {
    const float padX = 6 * px, w = float(e.width) + 2 * padX, h = float(e.height);
    // The base lies at 0.5 r, so the box starts just under it: with r = 46 and px = 1 the base is
    // 23 below the centre and the box 29.3.
    const float top = c.y + r * 0.55f + 4 * px;
    painter.FillRect({c.x - w * 0.5f, top, w, h}, kWarningInside);
    painter.Texture(e.texture, nullptr, {c.x - float(e.width) * 0.5f, top, float(e.width), h}, kDistanceText);
  }
}

}  // namespace

// Gives the layout the window's size and the canvas rectangle's two corners, all in window pixels.
// The top row is not set here; ViewNow adds it.
BadgeView EdgeIndicatorView::ViewOf(const CanvasMapping& mapping, float growth) {
  return BadgeViewOf({float(mapping.WindowWidth()), float(mapping.WindowHeight())}, {mapping.Left(), mapping.Top()},
                     {mapping.Left() + mapping.Width(), mapping.Top() + mapping.Height()}, mapping.Scale(), growth);
}

BadgeView EdgeIndicatorView::ViewNow(Runtime& runtime, const CanvasMapping& mapping) {
  BadgeView view = ViewOf(mapping, InterfaceScale::Of(runtime));
  // The covers are in canvas units while the layout works in window pixels, hence the conversion
  // through the mapping.
  view.topRow = TopRowBoxes(InterfaceCovers(runtime), [&mapping](Vec2 canvas) { return mapping.CanvasToWindow(canvas); });
  return view;
}

namespace {

// What every way of drawing a badge needs: where LayOutBadge put it, its
// colour, its direction and the interface's unit in window pixels.
struct BadgeDraw {
  // The references, `badge` among them, point at locals of Draw's loop, so a BadgeDraw must not
  // outlive its iteration.
  Painter& painter;
  TextCache& text;
  const EdgeIndicator& indicator;
  const BadgeLayout& badge;
  SDL_Color colour;
  SDL_FPoint c;
  // Cosine and sine of the badge's angle, with y down as in the window.
  float cs, sn, unit;
};

// A small tag beside what it names, a wedge at its edge towards it.
void DrawTag(const BadgeDraw& d) {
  const BadgeLayout& badge = d.badge;
  const SDL_FPoint c = d.c;
  const float cs = d.cs, sn = d.sn, unit = d.unit;
  const SDL_FRect box{badge.boxMin.x, badge.boxMin.y, badge.boxMax.x - badge.boxMin.x, badge.boxMax.y - badge.boxMin.y};
  const float half = std::min(box.w, box.h) * 0.5f;
  // Distance from the centre to the box's edge along the direction, the nearer of the side and the
  // top or bottom. For an 80 by 30 box and direction (0.6, 0.8) it is min(66.7, 18.75) = 18.75. A
  // component near zero would divide by almost nothing, so 1e9 takes it out of the comparison.
  const float reach = std::min(std::abs(cs) > 1e-3f ? box.w * 0.5f / std::abs(cs) : 1e9f,
                               std::abs(sn) > 1e-3f ? box.h * 0.5f / std::abs(sn) : 1e9f);
  const SDL_FPoint tip{c.x + cs * (reach + 8 * unit), c.y + sn * (reach + 8 * unit)};
  // The wedge's root lies 2 pixels inside the edge, and the box is painted over it afterwards, so
  // the two join without a gap.
  const SDL_FPoint l{c.x + cs * (reach - 2) - sn * half * 0.5f, c.y + sn * (reach - 2) + cs * half * 0.5f};
  const SDL_FPoint r{c.x + cs * (reach - 2) + sn * half * 0.5f, c.y + sn * (reach - 2) - cs * half * 0.5f};
  d.painter.FillConvex({tip, l, r}, d.colour);
  const bool warning = d.indicator.GetStyle() == EdgeIndicator::Style::Warning;
  d.painter.FillRect(box, warning ? kWarningInside : kBadgeFill);
  d.painter.OutlineRect(box, d.colour, std::max(1.5f, 2.0f * unit));
  const std::string marker = MarkerText(d.indicator);
  // A marker that is just the distance text is replaced by the distance message, which is what
  // gets translated; another marker is translated as it stands.
  const std::string words = marker == d.indicator.DistanceText() ? d.text.Translate(d.indicator.DistanceMessage())
                                                                 : d.text.Translate(marker);
  const int fontPx = std::max(8, int(std::lround(badge.captionPx)));
  if (TextCache::Entry e = d.text.Get(words, fontPx, warning ? d.colour : kDistanceText); e.texture) {
    // Text is only ever shrunk, by one factor for both sides to keep its proportions. With unit 1,
    // a box 88 wide leaves 80, so text 100 wide is drawn at 0.8.
    const float shrink = float(e.width) > box.w - 8 * unit ? (box.w - 8 * unit) / float(e.width) : 1.0f;
    const float tw = float(e.width) * shrink, th = float(e.height) * shrink;
    d.painter.Texture(e.texture, nullptr, {c.x - tw * 0.5f, c.y - th * 0.5f, tw, th}, warning ? d.colour : kDistanceText);
  }
}

// The edge badge: a ring with the distance in it and a wedge from the ring
// out towards the target.
void DrawRing(const BadgeDraw& d) {
  const SDL_FPoint c = d.c;
  const float cs = d.cs, sn = d.sn, unit = d.unit;
  const float radius = d.badge.radius;
  // Narrow enough to read as a pointer whichever way it turns.
  const float base = radius * 0.45f, from = radius * 0.82f;
  const SDL_FPoint tip{c.x + cs * (radius + BadgeLayout::kPointer * unit), c.y + sn * (radius + BadgeLayout::kPointer * unit)};
  // Both root corners are about 0.94 of the radius from the centre (0.82 along, 0.45 across), so
  // the disc painted next hides them.
  const SDL_FPoint left{c.x + cs * from - sn * base, c.y + sn * from + cs * base};
  const SDL_FPoint right{c.x + cs * from + sn * base, c.y + sn * from - cs * base};
  d.painter.FillConvex({tip, left, right}, d.colour);
  d.painter.FillCircle(c, radius, d.colour);
  // The smaller dark disc leaves a rim of the indicator's colour, kRingWidth units wide.
  d.painter.FillCircle(c, radius - kRingWidth * unit, kBadgeFill);

  const std::string label = d.text.Translate(d.indicator.DistanceMessage());
  const int fontPx = std::max(8, int(std::lround(d.badge.distancePx)));
  if (TextCache::Entry e = d.text.Get(label, fontPx, kDistanceText); e.texture) {
    // Wider labels ("1250 m") shrink to fit inside the ring.
    const float room = 2 * (radius - kRingWidth * unit) * 0.86f;
    // With radius 40 and unit 1 the room is 2 * 36 * 0.86, about 62, so a label 80 wide is drawn
    // at 0.77.
    const float shrink = float(e.width) > room ? room / float(e.width) : 1.0f;
    const float tw = float(e.width) * shrink, th = float(e.height) * shrink;
    d.painter.Texture(e.texture, nullptr, {c.x - tw * 0.5f, c.y - th * 0.5f, tw, th}, kDistanceText);
  }
}

// The caption hangs under the ring, or stands over it in the lower half of
// the view, so that it never leaves the screen.
void DrawRingCaption(const BadgeDraw& d, const CanvasMapping& mapping) {
  const std::string& caption = d.indicator.Caption();
  const int captionPx = std::max(8, int(std::lround(d.badge.captionPx)));
  // An empty caption never reaches the text cache and leaves by the same test as text without a
  // texture.
  TextCache::Entry e = caption.empty() ? TextCache::Entry{} : d.text.Get(d.text.Translate(caption), captionPx, kDistanceText);
  if (!e.texture) return;
  const SDL_FPoint c = d.c;
  const float unit = d.unit, radius = d.badge.radius;
  const float padX = 8 * unit, padY = 2 * unit, gap = 6 * unit;
  const float boxW = float(e.width) + 2 * padX, boxH = float(e.height) + 2 * padY;
  const bool above = c.y > float(mapping.WindowHeight()) * 0.5f;
  const float top = above ? c.y - radius - gap - boxH : c.y + radius + gap;
  // Slides the box sideways to stay in the window. The inner max keeps the upper bound from
  // falling below the lower one, which std::clamp does not allow; a caption wider than the window
  // starts at 0.
  const float x = std::clamp(c.x - boxW * 0.5f, 0.0f, std::max(0.0f, float(mapping.WindowWidth()) - boxW));
  d.painter.FillRect({x, top, boxW, boxH}, kBadgeFill);
  d.painter.OutlineRect({x, top, boxW, boxH}, d.colour, std::max(1.0f, 1.5f * unit));
  d.painter.Texture(e.texture, nullptr, {x + padX, top + padY, float(e.width), float(e.height)}, kDistanceText);
}

}  // namespace

void EdgeIndicatorView::Draw(Runtime& runtime, Painter& painter, const WorldView& world,
                             const CanvasMapping& mapping, TextCache& text) {
  std::vector<const EdgeIndicator*> indicators;
  for (Scene* scene : {runtime.GetScenes().Active(), &runtime.GetScenes().Persistent()})
    if (scene)
      for (GameObject* root : scene->Roots()) Collect(*root, indicators);
  if (indicators.empty()) return;

  const float px = mapping.Scale();
  const BadgeView view = ViewNow(runtime, mapping);
  // Growth below 1 does not thin the badge's lines and gaps: at scale 1.5, growth 0.8 still gives
  // 1.5, while 1.2 gives 1.8.
  const float unit = px * std::max(view.growth, 1.0f);
  std::vector<KeepClear> avoid = BadgeKeepClear(
      indicators,
      [&world](Vec2 ground) {
        const SDL_FPoint w = world.ToWindow(ground);
        return Vec2{w.x, w.y};
      },
      world.Zoom() * px);
  for (const EdgeIndicator* indicator : indicators) {
    const GameObject* target = indicator->Target();
    if (!target) continue;
    // The ground plane is x and z; the target's height plays no part in where the badge points.
    const Vec3 p = target->GetTransform().Position();
    const SDL_FPoint w = world.ToWindow({p.x, p.z});
    const BadgeLayout badge =
        LayOutBadge(*indicator, {w.x, w.y}, indicator->TargetRadius() * world.Zoom() * px, view, avoid,
                    indicator->TargetHalfSize() * (world.Zoom() * px));
    // The next badge keeps clear of this one too.
    avoid.push_back({badge.boxMin, badge.boxMax});
    const BadgeDraw d{painter, text, *indicator, badge, ToSdl(indicator->GetColor()), {badge.centre.x, badge.centre.y},
                      std::cos(badge.angle), std::sin(badge.angle), unit};
    // Tested before the style, so a warning laid out beside its target is a tag too, in the
    // warning's colours.
    if (badge.beside) {
      DrawTag(d);
    } else if (indicator->GetStyle() == EdgeIndicator::Style::Warning) {
      DrawWarning(painter, text, d.c, d.cs, d.sn, badge.radius, unit, d.colour,
                  text.Translate(indicator->DistanceMessage()), badge.distancePx);
    } else {
      DrawRing(d);
      // Only the ring carries a caption box.
      DrawRingCaption(d, mapping);
    }
  }
}
}  // namespace engine
