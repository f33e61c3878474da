#pragma once
// The world layer of the window: a top-down camera over the x–z plane, screen up
// being world +z. It knows nothing of the game; it draws what the scene holds:
//   water                  the "water" picture tiled and drifting in two layers
//                          (plain at quality Low, a faint grid without pictures)
//   WorldPicture objects   their picture, by layer (see world_picture.h); an
//                          object with one is drawn by nothing else
//   land (LandArea)        its shapes in its SurfacePaint colours, ringed by its
//                          shore, or sand
//   other solid colliders  grey walls
//   trigger colliders      translucent zones coloured by their object's tag
//   WorldMarker objects    dots and boxes with labels
//   RigidBody objects      oriented shapes (boats, the swimmer) with a bow mark,
//                          in the colour of their own marker if they have one
//   ParticleEmitter        world particles, as soft dots, under the figures
//   WorldMarker arrows     over everything
// Markers riding on a body (figures aboard a boat) go without their labels.
// Only active objects with enabled components are drawn. The camera follows the
// object a hook names, eased over real time, and stays put while there is none.
// A target that looks down at the ground (a camera object) is followed at the
// point it looks at.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/math.h"
#include "engine/front/sdl/canvas_mapping.h"
#include "engine/core/color.h"

namespace engine {

struct CollisionTable;
class GameObject;
class Painter;
class PictureCache;
class PictureLibrary;
class Runtime;
class TextCache;
class WorldPicture;
struct ShapeDesc;

struct ZoneStyle {
  Color color{1, 1, 1, 0.3f};
  std::string label;  // drawn at the zone's centre when not empty
};

class WorldView {
 public:
  static constexpr float kDefaultZoom = 14.0f;

  // Canvas units per world unit. A change eases in over Follow, unless `snap`.
  void SetZoom(float zoom, bool snap = false);
  float Zoom() const { return zoom_; }

  void SetCameraTarget(std::function<GameObject*()> target) { target_ = std::move(target); }
  // Jumps the camera to a point of the x–z plane (x, z).
  void SetCameraCentre(Vec2 centre) { centre_ = centre; }
  Vec2 CameraCentre() const { return centre_; }

  void SetZoneStyle(const std::string& tag, ZoneStyle style) { zoneStyles_[tag] = std::move(style); }
  void SetDefaultZoneStyle(ZoneStyle style) { defaultZone_ = std::move(style); }

  // Moves the camera towards its target; a first sight of a target snaps to it.
  // The sea drifts only while there is a target: with none it stands still.
  void Follow(double realDelta);
  // Pictures come from the runtime's PictureLibrary; without one every thing is
  // drawn as its plain shape.
  void Draw(Runtime& runtime, Painter& painter, const CanvasMapping& mapping, TextCache& text,
            PictureCache& pictures);

  // A point of the x–z plane in window pixels, for the last drawn mapping.
  SDL_FPoint ToWindow(Vec2 plane) const;

 private:
  struct Item;
  void Collect(GameObject& obj, bool onBody, int parentLayer, PictureLibrary* library, const CollisionTable& table,
               std::vector<Item>& items) const;
  // The stages of Collect.
  struct Parts;
  static Parts PartsOf(const GameObject& obj);
  static int CollectPicture(const WorldPicture& picture, const Item& base, int parentLayer, std::vector<Item>& items);
  static void CollectSolid(Parts& parts, const Item& base, const CollisionTable& table, std::vector<Item>& items);
  static void CollectZone(std::vector<ShapeDesc> triggers, const ZoneStyle& style, const Item& base,
                          std::vector<Item>& items);
  void DrawWater(Painter& painter, const CanvasMapping& mapping, PictureCache& pictures, PictureLibrary* library,
                 int quality);
  // The stages of Draw, in its order: the sea, the things to draw sorted by
  // layer, then one stage for each kind of thing.
  struct Frame;
  std::vector<Item> CollectItems(Runtime& runtime, PictureLibrary* library) const;
  void DrawParticles(const Item& item, Frame& frame) const;
  void DrawPicture(const Item& item, Frame& frame) const;
  void DrawShore(const Item& item, Frame& frame) const;
  void DrawMarker(const Item& item, Frame& frame) const;
  void DrawShapes(const Item& item, Frame& frame) const;
  const ZoneStyle& StyleFor(const std::string& tag) const;

  float zoom_ = kDefaultZoom;
  float zoomGoal_ = kDefaultZoom;
  Vec2 centre_{};
  double waterClock_ = 0;
  // Kept between frames so the sea allocates nothing while it drifts.
  std::vector<SDL_FRect> waterTiles_;
  bool tracking_ = false;
  std::function<GameObject*()> target_;
  std::map<std::string, ZoneStyle> zoneStyles_;
  ZoneStyle defaultZone_;
  CanvasMapping mapping_;
};

}  // namespace engine
