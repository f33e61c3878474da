#include "engine/front/sdl/world_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/front/sdl/painter.h"
#include "engine/front/sdl/text_cache.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/world_marker.h"

namespace engine {

namespace {

constexpr SDL_Color kWater{28, 92, 150, 255};
constexpr SDL_Color kGrid{44, 110, 168, 255};
constexpr SDL_Color kSand{222, 196, 140, 255};
constexpr SDL_Color kSandEdge{186, 156, 100, 255};
constexpr SDL_Color kShallows{58, 130, 180, 255};
constexpr SDL_Color kWall{120, 124, 130, 255};
constexpr SDL_Color kWallEdge{70, 72, 78, 255};
constexpr SDL_Color kBoat{244, 244, 238, 255};
constexpr SDL_Color kWalker{255, 132, 36, 255};
constexpr SDL_Color kOtherBody{200, 200, 200, 255};
constexpr SDL_Color kEdge{20, 28, 40, 230};
constexpr SDL_Color kBow{210, 46, 40, 255};
constexpr SDL_Color kLightBow{250, 250, 250, 235};
constexpr SDL_Color kLabel{255, 255, 255, 255};
constexpr SDL_Color kShadow{0, 0, 0, 160};
constexpr float kGridStep = 10.0f;
constexpr float kLabelSize = 13.0f;  // canvas units
constexpr double kFollowRate = 6.0;  // per second; higher follows tighter
// A forward axis this far below the horizon counts as looking at the ground,
// which is followed up to this many units away.
constexpr float kLooksDown = 0.2f;
constexpr float kLongestLook = 300.0f;

Vec2 Rotate(Vec2 p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

SDL_Color WithAlpha(SDL_Color c, Uint8 a) { return {c.r, c.g, c.b, a}; }

// Corners of a shape in the body's frame; circles give none.
std::vector<Vec2> LocalCorners(const ShapeDesc& s) {
  std::vector<Vec2> pts;
  if (s.kind == ShapeDesc::Kind::Box) {
    for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
      pts.push_back(s.offset + Rotate({c.x * s.halfSize.x, c.y * s.halfSize.y}, s.angle));
  } else if (s.kind == ShapeDesc::Kind::Polygon) {
    for (Vec2 p : s.points) pts.push_back(s.offset + Rotate(p, s.angle));
  }
  return pts;
}

void DrawLabel(Painter& painter, TextCache& text, const std::string& label, SDL_FPoint centre, int px) {
  TextCache::Entry shadow = text.Get(label, px, kShadow);
  TextCache::Entry e = text.Get(label, px, kLabel);
  if (!e.texture) return;
  SDL_FRect r{centre.x - float(e.width) * 0.5f, centre.y - float(e.height) * 0.5f, float(e.width),
              float(e.height)};
  SDL_FRect s = r;
  s.x += 1.5f;
  s.y += 1.5f;
  painter.Texture(shadow.texture, nullptr, s, {255, 255, 255, kShadow.a});
  painter.Texture(e.texture, nullptr, r, {255, 255, 255, 255});
}

}  // namespace

struct WorldView::Item {
  enum class Layer { Shallows, Land, Wall, Zone, Marker, Body, Pointer };
  Layer layer;
  Vec2 position;
  float angle = 0;
  std::vector<ShapeDesc> shapes;
  SDL_Color fill{}, edge{};
  std::string label;
  const WorldMarker* marker = nullptr;
};

const ZoneStyle& WorldView::StyleFor(const std::string& tag) const {
  auto it = zoneStyles_.find(tag);
  return it == zoneStyles_.end() ? defaultZone_ : it->second;
}

void WorldView::Collect(GameObject& obj, bool onBody, std::vector<Item>& items) const {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  std::vector<ShapeDesc> solid, triggers;
  const RigidBody* body = nullptr;
  bool land = false;
  const WorldMarker* marker = nullptr;
  for (auto& b : obj.Behaviours()) {
    if (b->IsDestroyed() || !b->Enabled()) continue;
    if (auto* c = dynamic_cast<const Collider*>(b.get())) (c->IsTrigger() ? triggers : solid).push_back(c->Shape());
    else if (auto* r = dynamic_cast<const RigidBody*>(b.get())) body = r;
    else if (dynamic_cast<const LandArea*>(b.get())) land = true;
    else if (auto* m = dynamic_cast<const WorldMarker*>(b.get())) marker = m;
  }
  const Transform& t = obj.GetTransform();
  const Vec3 p = t.Position();
  Item base{};
  base.position = {p.x, p.z};
  base.angle = -t.Rotation().YawDegrees() * kDegToRad;

  if (!solid.empty()) {
    Item item = base;
    item.shapes = std::move(solid);
    BodyCategory category = body ? body->Category() : (land ? BodyCategory::Land : BodyCategory::Wall);
    switch (category) {
      case BodyCategory::Land:
        item.layer = Item::Layer::Land, item.fill = kSand, item.edge = kSandEdge;
        break;
      case BodyCategory::Water:
        item.layer = Item::Layer::Shallows, item.fill = kShallows, item.edge = kShallows;
        break;
      case BodyCategory::Wall:
      case BodyCategory::Zone:
        item.layer = Item::Layer::Wall, item.fill = kWall, item.edge = kWallEdge;
        break;
      case BodyCategory::Boat:
        item.layer = Item::Layer::Body, item.fill = kBoat, item.edge = kEdge;
        break;
      case BodyCategory::Walker:
        item.layer = Item::Layer::Body, item.fill = kWalker, item.edge = kEdge;
        break;
    }
    if (body && item.layer == Item::Layer::Wall) item.fill = kOtherBody;
    if (body && marker && marker->GetShape() != WorldMarker::Shape::Arrow) {
      item.fill = ToSdl(marker->GetColor());
      item.label = marker->Label();
      marker = nullptr;
    }
    items.push_back(std::move(item));
  }
  if (!triggers.empty()) {
    const ZoneStyle& style = StyleFor(obj.Tag());
    Item item = base;
    item.layer = Item::Layer::Zone;
    item.shapes = std::move(triggers);
    item.fill = ToSdl(style.color);
    item.edge = WithAlpha(item.fill, Uint8(std::min(255, item.fill.a * 3 + 40)));
    item.label = style.label;
    items.push_back(std::move(item));
  }
  if (marker) {
    Item item = base;
    item.label = onBody ? "" : marker->Label();
    item.layer = marker->GetShape() == WorldMarker::Shape::Arrow ? Item::Layer::Pointer : Item::Layer::Marker;
    item.marker = marker;
    items.push_back(std::move(item));
  }
  for (GameObject* child : obj.Children()) Collect(*child, onBody || body, items);
}

void WorldView::SetZoom(float zoom, bool snap) {
  zoomGoal_ = zoom > 0 ? zoom : kDefaultZoom;
  if (snap) zoom_ = zoomGoal_;
}

void WorldView::Follow(double realDelta) {
  const float k = float(1.0 - std::exp(-kFollowRate * std::max(realDelta, 0.0)));
  zoom_ += (zoomGoal_ - zoom_) * k;
  GameObject* target = target_ ? target_() : nullptr;
  if (!target || target->IsDestroyed() || !target->ActiveInHierarchy()) {
    tracking_ = false;
    return;
  }
  const Transform& t = target->GetTransform();
  Vec3 p = t.Position();
  const Vec3 f = t.Forward();
  if (f.y < -kLooksDown && p.y > 0) p = p + f * std::min(-p.y / f.y, kLongestLook);
  const Vec2 goal{p.x, p.z};
  if (!tracking_) {
    centre_ = goal;
    tracking_ = true;
    return;
  }
  centre_ = centre_ + (goal - centre_) * k;
}

SDL_FPoint WorldView::ToWindow(Vec2 plane) const {
  const float s = zoom_ * mapping_.Scale();
  return {float(mapping_.WindowWidth()) * 0.5f + (plane.x - centre_.x) * s,
          float(mapping_.WindowHeight()) * 0.5f - (plane.y - centre_.y) * s};
}

void WorldView::Draw(Runtime& runtime, Painter& painter, const CanvasMapping& mapping, TextCache& text) {
  mapping_ = mapping;
  painter.Clear(kWater);

  const float pixelsPerUnit = zoom_ * mapping.Scale();
  const float halfW = float(mapping.WindowWidth()) * 0.5f / pixelsPerUnit;
  const float halfH = float(mapping.WindowHeight()) * 0.5f / pixelsPerUnit;
  const float gridWidth = std::max(1.0f, mapping.Scale());
  for (float x = std::floor((centre_.x - halfW) / kGridStep) * kGridStep; x <= centre_.x + halfW; x += kGridStep) {
    SDL_FPoint a = ToWindow({x, 0});
    painter.FillRect({a.x - gridWidth * 0.5f, 0, gridWidth, float(mapping.WindowHeight())}, kGrid);
  }
  for (float z = std::floor((centre_.y - halfH) / kGridStep) * kGridStep; z <= centre_.y + halfH; z += kGridStep) {
    SDL_FPoint a = ToWindow({0, z});
    painter.FillRect({0, a.y - gridWidth * 0.5f, float(mapping.WindowWidth()), gridWidth}, kGrid);
  }

  std::vector<Item> items;
  for (Scene* scene : {runtime.ActiveScene(), &runtime.PersistentScene()})
    if (scene)
      for (GameObject* root : scene->Roots()) Collect(*root, false, items);
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.layer < b.layer; });

  const float edgeWidth = std::max(1.0f, 1.5f * mapping.Scale());
  const int labelPx = std::max(8, int(std::lround(kLabelSize * mapping.Scale())));
  std::vector<SDL_FPoint> corners;
  for (const Item& item : items) {
    if (item.marker) {
      const WorldMarker& m = *item.marker;
      const SDL_Color fill = ToSdl(m.GetColor());
      float r = std::max(4.0f * mapping.Scale(), m.Size() * 0.5f * pixelsPerUnit);
      const SDL_FPoint c = ToWindow(item.position);
      switch (m.GetShape()) {
        case WorldMarker::Shape::Dot:
          corners = CircleCorners(c, r);
          break;
        case WorldMarker::Shape::Square: {
          const Vec2 e = m.Extent();
          const Vec2 half = e.x > 0 && e.y > 0 ? e * 0.5f : Vec2{m.Size() * 0.5f, m.Size() * 0.5f};
          corners.clear();
          for (Vec2 v : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
            corners.push_back(ToWindow(item.position + Rotate({v.x * half.x, v.y * half.y}, item.angle)));
          r = std::max(half.x, half.y) * pixelsPerUnit;
          break;
        }
        case WorldMarker::Shape::Arrow: {
          // One length ahead of its object, so that it never hides whoever
          // carries it.
          corners.clear();
          for (Vec2 v : {Vec2{0, 3}, Vec2{0.7f, 1.2f}, Vec2{0, 1.6f}, Vec2{-0.7f, 1.2f}}) {
            Vec2 w = Rotate(v, item.angle);
            corners.push_back({c.x + w.x * r, c.y - w.y * r});
          }
          // Concave: fill as two halves.
          painter.FillConvex({corners[0], corners[1], corners[2]}, fill);
          painter.FillConvex({corners[0], corners[2], corners[3]}, fill);
          painter.Outline(corners, kEdge, edgeWidth);
          corners.clear();
          break;
        }
      }
      if (!corners.empty()) {
        painter.FillConvex(corners, fill);
        painter.Outline(corners, kEdge, edgeWidth);
      }
      if (!item.label.empty()) DrawLabel(painter, text, item.label, {c.x, c.y - r - float(labelPx)}, labelPx);
      continue;
    }

    float frontY = -1e9f, halfWidth = 0;
    Vec2 labelAt{};
    for (const ShapeDesc& s : item.shapes) {
      labelAt = labelAt + s.offset * (1.0f / float(item.shapes.size()));
      if (s.kind == ShapeDesc::Kind::Circle) {
        const SDL_FPoint c = ToWindow(item.position + Rotate(s.offset, item.angle));
        corners = CircleCorners(c, s.radius * pixelsPerUnit);
        frontY = std::max(frontY, s.offset.y + s.radius);
        halfWidth = std::max(halfWidth, s.radius);
      } else {
        corners.clear();
        for (Vec2 local : LocalCorners(s)) {
          corners.push_back(ToWindow(item.position + Rotate(local, item.angle)));
          frontY = std::max(frontY, local.y);
          halfWidth = std::max(halfWidth, std::abs(local.x));
        }
      }
      painter.FillConvex(corners, item.fill);
      painter.Outline(corners, item.edge, edgeWidth);
    }
    if (item.layer == Item::Layer::Body && frontY > -1e9f) {
      // The bow shows where the body heads: red, or white on a dark or red hull.
      const float len = std::max(0.3f, halfWidth * 0.9f);
      corners.clear();
      for (Vec2 v : {Vec2{0, frontY}, Vec2{halfWidth * 0.6f, frontY - len}, Vec2{-halfWidth * 0.6f, frontY - len}})
        corners.push_back(ToWindow(item.position + Rotate(v, item.angle)));
      const int luma = (299 * item.fill.r + 587 * item.fill.g + 114 * item.fill.b) / 1000;
      painter.FillConvex(corners, luma > 140 ? kBow : kLightBow);
    }
    if (!item.label.empty())
      DrawLabel(painter, text, item.label, ToWindow(item.position + Rotate(labelAt, item.angle)), labelPx);
  }
}

}  // namespace engine
