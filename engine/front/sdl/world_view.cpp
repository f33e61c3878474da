#include "engine/front/sdl/world_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/runtime.h"
#include "engine/front/sdl/painter.h"
#include "engine/front/sdl/picture_cache.h"
#include "engine/front/sdl/text_cache.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/picture_library.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/platform.h"
#include "engine/ui/surface_paint.h"
#include "engine/ui/view_camera.h"
#include "engine/ui/world_marker.h"
#include "engine/ui/world_picture.h"

namespace engine {

namespace {

constexpr SDL_Color kWater{28, 92, 150, 255};
constexpr SDL_Color kGrid{44, 110, 168, 255};
constexpr SDL_Color kEdge{20, 28, 40, 230};
constexpr SDL_Color kBow{210, 46, 40, 255};
constexpr SDL_Color kLightBow{250, 250, 250, 235};
constexpr SDL_Color kLabel{255, 255, 255, 255};
constexpr SDL_Color kShadow{0, 0, 0, 160};
constexpr SDL_Color kPlate{10, 30, 50, 170};
// World units between two lines of the grid that stands in for a missing water picture.
constexpr float kGridStep = 10.0f;
// The water picture covers this much of the sea; its two layers drift apart
// at these speeds (world units a second), the upper one faint.
constexpr float kWaterTile = 22.0f;
constexpr Vec2 kWaterDrift{0.35f, 0.6f};
// At High, glints of light ride on the swell: one to a cell of this size (world
// units), drifting across it and fading in and out.
constexpr float kGlintCell = 9.0f;
constexpr Vec2 kGlintSize{5.0f, 2.2f};
constexpr Vec2 kSwellDrift{-0.5f, 0.25f};
constexpr const char* kWaterPicture = "water";
constexpr const char* kGlintPicture = "water_glint";
constexpr const char* kParticlePicture = "particle";
constexpr float kLabelSize = 16.0f;  // canvas units: no word on screen is smaller
constexpr float kCaptionSize = 20.0f;
constexpr double kFollowRate = 6.0;  // per second; higher follows tighter

// Turns counter-clockwise by radians with y pointing up: {1, 0} turned by a quarter becomes {0,
// 1}.
Vec2 Rotate(Vec2 p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

SDL_Color WithAlpha(SDL_Color c, Uint8 a) { return {c.r, c.g, c.b, a}; }

// Corners of a shape in the body's frame; circles give none.
std::vector<Vec2> LocalCorners(const ShapeDesc& s) {
  std::vector<Vec2> pts;
  if (s.kind == ShapeDesc::Kind::Box) {
    // The shape's own angle turns it about its offset, not about the body's origin, so the offset
    // is added after the rotation. The body's angle is applied later, when the corners go to the
    // window.
    for (Vec2 c : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
      pts.push_back(s.offset + Rotate({c.x * s.halfSize.x, c.y * s.halfSize.y}, s.angle));
  } else if (s.kind == ShapeDesc::Kind::Polygon) {
    for (Vec2 p : s.points) pts.push_back(s.offset + Rotate(p, s.angle));
  }
  return pts;
}

// A convex outline moved out by `by` along each edge's normal, corners mitred.
std::vector<Vec2> Grown(const std::vector<Vec2>& pts, float by) {
  const std::size_t n = pts.size();
  if (n < 3) return pts;
  // Twice the signed area: positive for counter-clockwise points. Its sign flips the normals
  // below, so they point outward whichever way the outline winds.
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) area += pts[i].x * pts[(i + 1) % n].y - pts[(i + 1) % n].x * pts[i].y;
  const float side = area >= 0 ? 1.0f : -1.0f;
  auto normal = [&](Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    // Two equal neighbouring points give an edge of length zero; the floor turns that into a zero
    // normal instead of a division by zero.
    const float len = std::max(1e-6f, std::hypot(d.x, d.y));
    return Vec2{d.y / len * side, -d.x / len * side};
  };
  std::vector<Vec2> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 n1 = normal(pts[(i + n - 1) % n], pts[i]), n2 = normal(pts[i], pts[(i + 1) % n]);
    // At a right angle the normals' dot product is 0, so k equals `by` and the corner moves by
    // `by` along both normals. On a straight run the product is 1, and half of the doubled normal
    // gives `by` again. The 0.2 floor stops needle-sharp corners from shooting far out: a corner
    // moves at most about 3.2 times `by`.
    const float k = by / std::max(0.2f, 1.0f + n1.x * n2.x + n1.y * n2.y);
    out.push_back(pts[i] + (n1 + n2) * k);
  }
  return out;
}

// A word on a dark plate reads on sand and surf alike; `plate` puts one under it.
void DrawLabel(Painter& painter, TextCache& text, const std::string& label, SDL_FPoint centre, int px,
               bool plate = false) {
  TextCache::Entry shadow = text.Get(label, px, kShadow);
  TextCache::Entry e = text.Get(label, px, kLabel);
  // Without a texture for the word nothing is drawn, not even the plate.
  if (!e.texture) return;
  SDL_FRect r{centre.x - float(e.width) * 0.5f, centre.y - float(e.height) * 0.5f, float(e.width),
              float(e.height)};
  if (plate) {
    // The plate is widened at the sides only: at 20 pixels it reaches 7 past the word at each end.
    const float pad = float(px) * 0.35f;
    painter.FillRect({r.x - pad, r.y, r.w + 2 * pad, r.h}, kPlate);
  }
  SDL_FRect s = r;
  s.x += 1.5f;
  s.y += 1.5f;
  painter.Texture(shadow.texture, nullptr, s, {255, 255, 255, kShadow.a});
  painter.Texture(e.texture, nullptr, r, {255, 255, 255, 255});
}

}  // namespace

// One thing to paint, gathered by Collect and used up within the same Draw. The marker, picture
// and emitter pointers are borrowed from the objects' behaviours, so a list of items must not be
// kept beyond the frame. Draw tests emitter, picture, the Shore layer and marker in that order,
// and treats what is left as plain shapes.
struct WorldView::Item {
  // The order here is the paint order, lowest first: Draw sorts by it and Collect compares layers
  // with std::max. Moving an entry changes what covers what.
  enum class Layer {
    Shallows, Shore, Land, GroundPicture, Wall, Zone, PropPicture, Particles, Marker, FigurePicture, Body,
    VehiclePicture, OverheadPicture, Pointer
  };
  Layer layer;
  Vec2 position;
  // Radians, counter-clockwise on the plane, as Rotate expects.
  float angle = 0;
  std::vector<ShapeDesc> shapes;
  SDL_Color fill{}, edge{};
  float shoreWidth = 0;  // world units; a Shore item rings its shapes
  // A Shore item under an opaque land: only its band outside the land shows.
  bool hollow = false;
  std::string label;
  const WorldMarker* marker = nullptr;
  const WorldPicture* picture = nullptr;
  const ParticleEmitter* emitter = nullptr;
};


// A tag without a style of its own gets the default one. The result refers into the view's own
// data, so it is not to be held across a change of the styles.
const ZoneStyle& WorldView::StyleFor(const std::string& tag) const {
  auto it = zoneStyles_.find(tag);
  return it == zoneStyles_.end() ? defaultZone_ : it->second;
}

// What one object carries that the view draws.
struct WorldView::Parts {
  std::vector<ShapeDesc> solid, triggers;
  const RigidBody* body = nullptr;
  bool land = false;
  const WorldMarker* marker = nullptr;
  const WorldPicture* picture = nullptr;
  const SurfacePaint* paint = nullptr;
  const ParticleEmitter* emitter = nullptr;
};

WorldView::Parts WorldView::PartsOf(const GameObject& obj) {
  Parts p;
  for (auto& b : obj.Behaviours()) {
    if (b->IsDestroyed() || !b->Enabled()) continue;
    if (auto* c = dynamic_cast<const Collider*>(b.get())) (c->IsTrigger() ? p.triggers : p.solid).push_back(c->Shape());
    else if (auto* r = dynamic_cast<const RigidBody*>(b.get())) p.body = r;
    else if (dynamic_cast<const LandArea*>(b.get())) p.land = true;
    else if (auto* m = dynamic_cast<const WorldMarker*>(b.get())) p.marker = m;
    else if (auto* w = dynamic_cast<const WorldPicture*>(b.get())) p.picture = w;
    else if (auto* sp = dynamic_cast<const SurfacePaint*>(b.get())) p.paint = sp;
    else if (auto* e = dynamic_cast<const ParticleEmitter*>(b.get()); e && e->Settings().space == ParticleSettings::Space::World)
      p.emitter = e;
  }
  return p;
}

// An object is drawn by its picture when it has one the library holds, else
// by its shapes, zones and marker; whatever rides on it after it.
void WorldView::Collect(GameObject& obj, bool onBody, int parentLayer, PictureLibrary* library,
                        const CollisionTable& table, std::vector<Item>& items) const {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  Parts parts = PartsOf(obj);
  const Transform& t = obj.GetTransform();
  const Vec3 p = t.Position();
  Item base{};
  base.position = {p.x, p.z};
  base.angle = -t.Rotation().YawDegrees() * kDegToRad;

  if (parts.emitter && !parts.emitter->Particles().empty()) {
    Item item = base;
    item.layer = Item::Layer::Particles;
    item.emitter = parts.emitter;
    items.push_back(std::move(item));
  }
  const bool onABody = onBody || parts.body;
  // An empty picture is a thing that has no look of its own (a point the arrow
  // aims at); whatever it carries is still drawn.
  if (parts.picture && parts.picture->Picture().empty()) {
    for (GameObject* child : obj.Children()) Collect(*child, onABody, parentLayer, library, table, items);
    return;
  }
  if (parts.picture && library && library->Find(parts.picture->Picture())) {
    const int layer = CollectPicture(*parts.picture, base, parentLayer, items);
    for (GameObject* child : obj.Children()) Collect(*child, onABody, layer, library, table, items);
    return;
  }
  if (!parts.solid.empty()) CollectSolid(parts, base, table, items);
  if (!parts.triggers.empty()) CollectZone(std::move(parts.triggers), StyleFor(obj.Tag()), base, items);
  if (parts.marker) {
    Item item = base;
    item.label = onBody ? "" : parts.marker->Label();
    item.layer = parts.marker->GetShape() == WorldMarker::Shape::Arrow ? Item::Layer::Pointer : Item::Layer::Marker;
    item.marker = parts.marker;
    items.push_back(std::move(item));
  }
  for (GameObject* child : obj.Children()) Collect(*child, onABody, parentLayer, library, table, items);
}

// Whatever rides on a picture (people aboard, a pilot) is drawn over it: the
// layer its children get.
int WorldView::CollectPicture(const WorldPicture& picture, const Item& base, int parentLayer,
                              std::vector<Item>& items) {
  Item item = base;
  using L = Item::Layer;
  L own = L::PropPicture;
  switch (picture.GetLayer()) {
    case WorldPicture::Layer::Ground: own = L::GroundPicture; break;
    case WorldPicture::Layer::Prop: own = L::PropPicture; break;
    case WorldPicture::Layer::Figure: own = L::FigurePicture; break;
    case WorldPicture::Layer::Vehicle: own = L::VehiclePicture; break;
    case WorldPicture::Layer::Overhead: own = L::OverheadPicture; break;
  }
  item.layer = std::max(own, L(parentLayer));
  item.picture = &picture;
  item.label = picture.Caption();
  const int layer = int(item.layer);
  items.push_back(std::move(item));
  return layer;
}

// The solid shapes in their category's look: land (ringed by its shore when
// it has one), shallows, a wall or a body. A body's own marker colours it and
// is drawn by nothing else.
void WorldView::CollectSolid(Parts& parts, const Item& base, const CollisionTable& table, std::vector<Item>& items) {
  Item item = base;
  item.shapes = std::move(parts.solid);
  const CategoryRule& rule = table.Rule(parts.body ? parts.body->Category() : parts.land ? table.landArea : table.wall);
  item.fill = ToSdl(rule.fill), item.edge = ToSdl(rule.edge);
  switch (rule.look) {
    case CategoryRule::Look::Land:
      item.layer = Item::Layer::Land;
      if (const SurfacePaint* paint = parts.paint) {
        item.fill = ToSdl(paint->Fill()), item.edge = ToSdl(paint->Edge());
        if (paint->ShoreWidth() > 0) {
          Item shore = item;
          shore.layer = Item::Layer::Shore;
          shore.fill = ToSdl(paint->Shore());
          shore.shoreWidth = paint->ShoreWidth();
          shore.hollow = item.fill.a == 255;
          items.push_back(std::move(shore));
        }
      }
      break;
    case CategoryRule::Look::Shallows: item.layer = Item::Layer::Shallows; break;
    case CategoryRule::Look::Wall:
      item.layer = Item::Layer::Wall;
      if (parts.body) item.fill = ToSdl(rule.bodyFill);
      break;
    case CategoryRule::Look::Body: item.layer = Item::Layer::Body; break;
  }
  if (parts.body && parts.marker && parts.marker->GetShape() != WorldMarker::Shape::Arrow) {
    item.fill = ToSdl(parts.marker->GetColor());
    item.label = parts.marker->Label();
    parts.marker = nullptr;
  }
  items.push_back(std::move(item));
}

void WorldView::CollectZone(std::vector<ShapeDesc> triggers, const ZoneStyle& style, const Item& base,
                            std::vector<Item>& items) {
  Item item = base;
  item.layer = Item::Layer::Zone;
  item.shapes = std::move(triggers);
  item.fill = ToSdl(style.color);
  item.edge = WithAlpha(item.fill, item.fill.a == 0 ? Uint8(0) : Uint8(std::min(255, item.fill.a * 3 + 40)));
  item.label = style.label;
  items.push_back(std::move(item));
}

// Zero or a negative zoom selects the default. Without `snap` only the goal changes and Follow
// eases towards it.
void WorldView::SetZoom(float zoom, bool snap) {
  zoomGoal_ = zoom > 0 ? zoom : kDefaultZoom;
  if (snap) zoom_ = zoomGoal_;
}

void WorldView::Follow(double realDelta) {
  // The share of the remaining distance covered in this step. The exponential makes it independent
  // of the frame rate: one step of 0.1 s covers about 45 per cent, and two steps of 0.05 s end at
  // the same place. A negative delta counts as zero.
  const float k = float(1.0 - std::exp(-kFollowRate * std::max(realDelta, 0.0)));
  zoom_ += (zoomGoal_ - zoom_) * k;
  // The callback may call SetZoom, as the one from FollowViewCameras does. The zoom has already
  // been eased by then, so a new goal takes effect from the next call.
  GameObject* target = target_ ? target_() : nullptr;
  if (!target || target->IsDestroyed() || !target->ActiveInHierarchy()) {
    // A scene with no world to look at (a menu) shows a still sea, so that an
    // idle screen has nothing to redraw.
    tracking_ = false;
    return;
  }
  waterClock_ += std::max(realDelta, 0.0);
  const Vec2 goal = GroundPointOf(target->GetTransform());
  // The first frame with a target jumps straight to it; easing from a stale centre would sweep the
  // view across the map.
  if (!tracking_) {
    centre_ = goal;
    tracking_ = true;
    return;
  }
  centre_ = centre_ + (goal - centre_) * k;
}

// The view's centre falls on the middle of the window and y is flipped. At 10 pixels per unit in a
// 1280 × 720 window, a point 5 units right of the centre and 3 above it lands at (690, 330). It
// reads `mapping_`, so it is right only once Draw has stored the current mapping.
SDL_FPoint WorldView::ToWindow(Vec2 plane) const {
  const float s = zoom_ * mapping_.Scale();
  return {float(mapping_.WindowWidth()) * 0.5f + (plane.x - centre_.x) * s,
          float(mapping_.WindowHeight()) * 0.5f - (plane.y - centre_.y) * s};
}

void WorldView::DrawWater(Painter& painter, const CanvasMapping& mapping, PictureCache& pictures,
                          PictureLibrary* library, int quality) {
  // Quality 0 or less gives a flat colour, 1 the moving tiles, and 2 or more adds the glints.
  if (quality <= 0) {
    painter.Clear(kWater);
    return;
  }
  const float pixelsPerUnit = zoom_ * mapping.Scale();
  const float width = float(mapping.WindowWidth()), height = float(mapping.WindowHeight());
  SDL_Texture* water = library ? pictures.Get(*library, kWaterPicture, kWaterTile * pixelsPerUnit,
                                              kWaterTile * pixelsPerUnit) : nullptr;
  if (!water) {
    painter.Clear(kWater);
    // No pictures: a faint grid still shows the motion.
    const float halfW = width * 0.5f / pixelsPerUnit, halfH = height * 0.5f / pixelsPerUnit;
    const float gridWidth = std::max(1.0f, mapping.Scale());
    // Starting from a multiple of the step ties the lines to the world, so they slide as the view
    // moves. With the centre at 23 and a half width of 64 the first line is at -50, just outside
    // the left edge.
    for (float x = std::floor((centre_.x - halfW) / kGridStep) * kGridStep; x <= centre_.x + halfW; x += kGridStep) {
      SDL_FPoint a = ToWindow({x, 0});
      painter.FillRect({a.x - gridWidth * 0.5f, 0, gridWidth, height}, kGrid);
    }
    for (float z = std::floor((centre_.y - halfH) / kGridStep) * kGridStep; z <= centre_.y + halfH; z += kGridStep) {
      SDL_FPoint a = ToWindow({0, z});
      painter.FillRect({0, a.y - gridWidth * 0.5f, width, gridWidth}, kGrid);
    }
    return;
  }
  int tw = 0, th = 0;
  SDL_QueryTexture(water, nullptr, nullptr, &tw, &th);
  // The tile is drawn at the size it was rendered: the sea's pattern may be a
  // few per cent off the zoom, but it is never stretched.
  const float fw = float(tw), fh = float(th);
  const float t = float(waterClock_);
  // How far the window's left edge lies into a tile, in pixels. The vertical one below negates the
  // centre because window y runs downward.
  const float ox = std::fmod((centre_.x + kWaterDrift.x * t) * pixelsPerUnit - width * 0.5f, fw);
  const float oy = std::fmod(-(centre_.y + kWaterDrift.y * t) * pixelsPerUnit - height * 0.5f, fh);
  // std::fmod keeps the sign of its first argument, so a negative remainder is wrapped. With tiles
  // 220 wide, -30 becomes 190 and the first tile starts at -190, leaving no gap at the edge.
  const float x0 = -(ox < 0 ? ox + fw : ox), y0 = -(oy < 0 ? oy + fh : oy);
  // Drawn pixel for pixel, so the cheapest sampling looks the same.
  SDL_SetTextureScaleMode(water, SDL_ScaleModeNearest);
  waterTiles_.clear();
  for (float y = y0; y < height; y += fh)
    for (float x = x0; x < width; x += fw) waterTiles_.push_back({std::floor(x), std::floor(y), fw, fh});
  // The opaque tiles cover the window: no clearing under them.
  painter.Tiles(water, waterTiles_);
  if (quality < 2) return;
  // The library cannot be null here: without one there would be no water texture and the function
  // would have returned above.
  SDL_Texture* glint = pictures.Get(*library, kGlintPicture, kGlintSize.x * pixelsPerUnit, kGlintSize.y * pixelsPerUnit);
  if (!glint) return;
  const float halfW = width * 0.5f / pixelsPerUnit + kGlintCell, halfH = height * 0.5f / pixelsPerUnit + kGlintCell;
  for (float cz = std::floor((centre_.y - halfH) / kGlintCell); cz * kGlintCell <= centre_.y + halfH; ++cz)
    for (float cx = std::floor((centre_.x - halfW) / kGlintCell); cx * kGlintCell <= centre_.x + halfW; ++cx) {
      // A fixed pseudo-random place and phase per cell, so the sea does not shimmer at random.
      const std::uint32_t h = std::uint32_t(int(cx)) * 73856093u ^ std::uint32_t(int(cz)) * 19349663u;
      // Three separate groups of ten bits from the hash, each scaled to 0..1, give the place
      // within the cell and the phase.
      const float u = float(h & 1023u) / 1023.0f, v = float((h >> 10) & 1023u) / 1023.0f;
      const float phase = float((h >> 20) & 1023u) / 1023.0f;
      // One cycle takes about 2.9 seconds, and the glint shows during the positive half of it.
      // Skipping the rest also keeps a negative value out of the conversion to an alpha below.
      const float life = std::sin((t * 0.35f + phase) * 6.2831853f);
      if (life <= 0) continue;
      const Vec2 at{(cx + u) * kGlintCell + kSwellDrift.x * t, (cz + v) * kGlintCell + kSwellDrift.y * t};
      const SDL_FPoint c = ToWindow(at);
      const float w = kGlintSize.x * pixelsPerUnit, h2 = kGlintSize.y * pixelsPerUnit;
      painter.Texture(glint, nullptr, {c.x - w * 0.5f, c.y - h2 * 0.5f, w, h2}, {255, 255, 255, Uint8(life * 200)});
    }
}

// What the stages of one frame's drawing share: the scale and size of the
// window, the sizes of edges and words, and scratch lists kept across items so
// that a frame allocates little.
struct WorldView::Frame {
  Painter& painter;
  TextCache& text;
  PictureCache& pictures;
  PictureLibrary* library;
  float scale;  // window pixels per canvas unit
  float pixelsPerUnit;
  float viewW, viewH;
  float edgeWidth;
  int labelPx;
  // The words on the zones the player heads for are read at a glance.
  int captionPx;
  SDL_Texture* dot;
  std::vector<SDL_FPoint> corners;
  std::vector<Spot> dots;

  bool OnScreen(SDL_FPoint c, float radius) const {
    return c.x + radius >= 0 && c.y + radius >= 0 && c.x - radius <= viewW && c.y - radius <= viewH;
  }
};

// The sea first, then every thing of the active and the persistent scene, layer
// by layer (world_view.h lists the layers), each by the stage for its kind.
void WorldView::Draw(Runtime& runtime, Painter& painter, const CanvasMapping& mapping, TextCache& text,
                     PictureCache& pictures) {
  mapping_ = mapping;
  PictureLibrary* library = runtime.FindService<PictureLibrary>();
  const Platform* platform = runtime.FindService<Platform>();
  const int quality = platform ? platform->QualityLevel() : 2;
  painter.SetLayer(FillLayer::Sea);
  DrawWater(painter, mapping, pictures, library, quality);
  painter.SetLayer(FillLayer::World);

  const std::vector<Item> items = CollectItems(runtime, library);
  Frame frame{painter,
              text,
              pictures,
              library,
              mapping.Scale(),
              zoom_ * mapping.Scale(),
              float(mapping.WindowWidth()),
              float(mapping.WindowHeight()),
              std::max(1.0f, 1.5f * mapping.Scale()),
              std::max(8, int(std::lround(kLabelSize * mapping.Scale()))),
              std::max(10, int(std::lround(kCaptionSize * mapping.Scale()))),
              library ? pictures.Get(*library, kParticlePicture, 32, 32) : nullptr,
              {},
              {}};
  for (const Item& item : items) {
    if (item.emitter) DrawParticles(item, frame);
    else if (item.picture) DrawPicture(item, frame);
    else if (item.layer == Item::Layer::Shore) DrawShore(item, frame);
    else if (item.marker) DrawMarker(item, frame);
    else DrawShapes(item, frame);
  }
}

std::vector<WorldView::Item> WorldView::CollectItems(Runtime& runtime, PictureLibrary* library) const {
  std::vector<Item> items;
  // The game's categories say how a plain shape of each is drawn.
  const CollisionTable& table = PhysicsSystem::Require(runtime).World().Table();
  for (Scene* scene : {runtime.GetScenes().Active(), &runtime.GetScenes().Persistent()})
    if (scene)
      for (GameObject* root : scene->Roots()) Collect(*root, false, 0, library, table, items);
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.layer < b.layer; });
  return items;
}

void WorldView::DrawParticles(const Item& item, Frame& f) const {
  f.dots.clear();
  for (const Particle& p : item.emitter->Particles()) {
    const SDL_FPoint c = ToWindow(p.position);
    const float r = std::max(1.0f, item.emitter->SizeOf(p) * 0.5f * f.pixelsPerUnit);
    if (f.OnScreen(c, r)) f.dots.push_back({c, r, ToSdl(item.emitter->ColorOf(p))});
  }
  f.painter.Spots(f.dot, f.dots);
}

void WorldView::DrawPicture(const Item& item, Frame& f) const {
  const WorldPicture& pic = *item.picture;
  const SDL_FPoint c = ToWindow(item.position);
  const float w = pic.Size().x * f.pixelsPerUnit, h = pic.Size().y * f.pixelsPerUnit;
  if (!f.OnScreen(c, 0.5f * std::hypot(w, h) + float(f.labelPx) * 3)) return;
  const SDL_FRect rect{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
  double degrees = -double(item.angle) / double(kDegToRad);
  if (pic.Upright()) degrees = 0;
  else if (pic.FacesMotion()) degrees = double(pic.MotionHeading()) / double(kDegToRad);
  if (SDL_Texture* texture = f.library ? f.pictures.Get(*f.library, pic.Picture(), w, h) : nullptr)
    f.painter.Texture(texture, nullptr, rect, {255, 255, 255, Uint8(std::lround(255 * pic.Opacity()))}, degrees);
  if (const float fill = pic.Fill(); fill > 0 && !pic.FillPicture().empty())
    if (SDL_Texture* ring = f.pictures.Get(*f.library, pic.FillPicture(), w, h))
      f.painter.FillRadial(rect, fill, {255, 255, 255, 255}, ring);
  if (!item.label.empty()) DrawLabel(f.painter, f.text, f.text.Translate(item.label), c, f.captionPx, true);
}

void WorldView::DrawShore(const Item& item, Frame& f) const {
  const float pixelsPerUnit = f.pixelsPerUnit;
  const float band = item.shoreWidth * pixelsPerUnit;
  for (const ShapeDesc& s : item.shapes) {
    // The land's outline exactly as the land itself is drawn, so that a
    // hollow band meets it without a seam.
    std::vector<SDL_FPoint> inner;
    const SDL_FPoint centre = ToWindow(item.position + Rotate(s.offset, item.angle));
    if (s.kind == ShapeDesc::Kind::Circle) inner = CircleCorners(centre, s.radius * pixelsPerUnit);
    else
      for (Vec2 local : LocalCorners(s)) inner.push_back(ToWindow(item.position + Rotate(local, item.angle)));
    // A wide faint band of shallows, then the surf.
    for (const auto& [width, alpha] : {std::pair{2.6f * band, 0.45f}, std::pair{band, 1.0f}}) {
      const SDL_Color colour = WithAlpha(item.fill, Uint8(float(item.fill.a) * alpha));
      f.corners.clear();
      if (s.kind == ShapeDesc::Kind::Circle) {
        const float grow = (s.radius * pixelsPerUnit + width) / std::max(1e-3f, s.radius * pixelsPerUnit);
        for (const SDL_FPoint& p : inner)
          f.corners.push_back({centre.x + (p.x - centre.x) * grow, centre.y + (p.y - centre.y) * grow});
      } else {
        for (Vec2 local : Grown(LocalCorners(s), width / pixelsPerUnit))
          f.corners.push_back(ToWindow(item.position + Rotate(local, item.angle)));
      }
      // Under an opaque land the inside would be drawn twice, blended, only to
      // be covered: on a beach that was most of a frame's pixels.
      if (item.hollow && f.corners.size() == inner.size()) f.painter.FillBand(f.corners, inner, colour);
      else f.painter.FillConvex(f.corners, colour);
    }
  }
}

void WorldView::DrawMarker(const Item& item, Frame& f) const {
  const WorldMarker& m = *item.marker;
  std::vector<SDL_FPoint>& corners = f.corners;
  const SDL_Color fill = ToSdl(m.GetColor());
  float r = std::max(4.0f * f.scale, m.Size() * 0.5f * f.pixelsPerUnit);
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
      r = std::max(half.x, half.y) * f.pixelsPerUnit;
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
      f.painter.FillConvex({corners[0], corners[1], corners[2]}, fill);
      f.painter.FillConvex({corners[0], corners[2], corners[3]}, fill);
      f.painter.Outline(corners, kEdge, f.edgeWidth);
      corners.clear();
      break;
    }
  }
  if (!corners.empty()) {
    f.painter.FillConvex(corners, fill);
    f.painter.Outline(corners, kEdge, f.edgeWidth);
  }
  if (!item.label.empty()) DrawLabel(f.painter, f.text, item.label, {c.x, c.y - r - float(f.labelPx)}, f.labelPx);
}

// Walls, zones, land and bodies: their shapes filled and outlined, a body with
// a bow mark.
void WorldView::DrawShapes(const Item& item, Frame& f) const {
  std::vector<SDL_FPoint>& corners = f.corners;
  float frontY = -1e9f, halfWidth = 0;
  Vec2 labelAt{};
  for (const ShapeDesc& s : item.shapes) {
    labelAt = labelAt + s.offset * (1.0f / float(item.shapes.size()));
    if (s.kind == ShapeDesc::Kind::Circle) {
      const SDL_FPoint c = ToWindow(item.position + Rotate(s.offset, item.angle));
      corners = CircleCorners(c, s.radius * f.pixelsPerUnit);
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
    f.painter.FillConvex(corners, item.fill);
    f.painter.Outline(corners, item.edge, f.edgeWidth);
  }
  if (item.layer == Item::Layer::Body && frontY > -1e9f) {
    // The bow shows where the body heads: red, or white on a dark or red hull.
    const float len = std::max(0.3f, halfWidth * 0.9f);
    corners.clear();
    for (Vec2 v : {Vec2{0, frontY}, Vec2{halfWidth * 0.6f, frontY - len}, Vec2{-halfWidth * 0.6f, frontY - len}})
      corners.push_back(ToWindow(item.position + Rotate(v, item.angle)));
    const int luma = (299 * item.fill.r + 587 * item.fill.g + 114 * item.fill.b) / 1000;
    f.painter.FillConvex(corners, luma > 140 ? kBow : kLightBow);
  }
  if (!item.label.empty())
    DrawLabel(f.painter, f.text, item.label, ToWindow(item.position + Rotate(labelAt, item.angle)), f.labelPx);
}

}  // namespace engine
