#include "game/scenes/play_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "engine/core/scene.h"
#include "engine/media/particle_emitter.h"
#include "engine/ui/image.h"
#include "engine/ui/surface_paint.h"
#include "engine/ui/world_picture.h"
#include "game/level/zone_tags.h"

namespace game {
namespace {

using engine::Color;
using engine::ParticleEmitter;
using engine::ParticleSettings;
using engine::Vec2;
using engine::WorldPicture;
using Layer = WorldPicture::Layer;

// Width × length of whatever a shape covers, in its own frame.
Vec2 Extent(const engine::ShapeDesc& s) {
  switch (s.kind) {
    case engine::ShapeDesc::Kind::Circle: return {2 * s.radius, 2 * s.radius};
    case engine::ShapeDesc::Kind::Box: return s.halfSize * 2;
    case engine::ShapeDesc::Kind::Polygon: {
      float r = 0;
      // Polygons here are round-ish outlines; the picture covers their circle.
      for (Vec2 p : s.points) r = std::max(r, std::hypot(p.x, p.y));
      // The radius is the farthest point from the shape's own origin: points (3, 4) and (0, 2)
      // give r = 5 and a 10 by 10 picture. With no points the size is zero.
      return {2 * r, 2 * r};
    }
  }
  // Any kind without a case above gets a one by one picture.
  return {1, 1};
}

// One row of the land table. The shape is painted with the three colours, and the optional picture
// is sized as the shape's extent times pictureScale, so a scale above 1 overhangs the outline.
struct LandLook {
  const char* kind;
  Color fill, edge, shore;
  float shoreWidth;
  const char* picture;  // drawn over the shape, or none
  float pictureScale;
};

constexpr Color kSurf{0.86f, 0.97f, 1.0f, 0.65f};
constexpr Color kWetSand{0.55f, 0.85f, 0.88f, 0.7f};
// The first row doubles as the default: DressLand falls back to it for a kind that no row names.
// Keep beach on top.
constexpr LandLook kLooks[] = {
    {"beach", {0.96f, 0.87f, 0.62f, 1}, {0.86f, 0.74f, 0.48f, 1}, kSurf, 0.9f, nullptr, 1},
    {"island", {0.45f, 0.72f, 0.32f, 1}, {0.9f, 0.8f, 0.55f, 1}, kWetSand, 1.5f, "island", 1.12f},
    {"rock", {0.45f, 0.47f, 0.5f, 1}, {0.3f, 0.31f, 0.34f, 1}, kSurf, 0.6f, "rock", 1.08f},
    {"ship", {0.35f, 0.36f, 0.4f, 1}, {0.2f, 0.2f, 0.24f, 1}, kSurf, 0.5f, "ship", 1.0f},
    {"wreck", {0.3f, 0.3f, 0.3f, 1}, {0.15f, 0.15f, 0.15f, 1}, kSurf, 0.5f, "heli_wreck", 1.35f},
    {"pier", {0.62f, 0.45f, 0.28f, 1}, {0.4f, 0.28f, 0.16f, 1}, {1, 1, 1, 0.5f}, 0.3f, "pier", 1.0f},
};

// The same name always gets the same of the three looks of a person.
std::string PersonPicture(const std::string& base, const std::string& name) {
  // The remainder is 0 to 2, so the suffix is 1 to 3: a hash of 7 gives "person2". The number
  // depends on the name alone, so a swimmer shown as "person_swim2a" keeps look 2 as a standing
  // figure of the same name.
  return base + std::to_string(std::hash<std::string>{}(name) % 3 + 1);
}

// A starting point for two users: DressPerson takes it as it is, DressRescueCheer changes its own
// copy. The end colour has zero alpha, so drops fade out instead of vanishing.
ParticleSettings Splash() {
  ParticleSettings s;
  s.burst = 14;
  s.jitter = 0.3f;
  s.speed = 2.2f, s.speedJitter = 1.0f;
  s.life = 0.7f, s.lifeJitter = 0.25f;
  s.keep = 0.15f;
  s.sizeStart = 0.45f, s.sizeEnd = 0.9f;
  s.colorStart = {0.95f, 0.99f, 1, 0.95f}, s.colorEnd = {0.8f, 0.93f, 1, 0};
  return s;
}

// Setting the lowest bit keeps the seed from ever being zero. Neighbouring hashes can share a
// seed: 6 and 7 both give 7.
std::uint64_t SeedOf(const std::string& name) { return std::hash<std::string>{}(name) | 1u; }

// Things lying about on a beach, scattered over the inside of its box: by the
// same hash every build, so the beach looks the same every time.
void ScatterOnBeach(engine::GameObject& beach, const engine::ShapeDesc& shape) {
  if (shape.kind != engine::ShapeDesc::Kind::Box) return;
  constexpr float kMargin = 5, kStep = 9;
  // Whatever casts a shadow stays upright, so that every shadow falls the same way.
  const struct {
    const char* picture;
    Vec2 size;
    bool upright;
  } props[] = {{"umbrella1", {3.4f, 3.4f}, true}, {"umbrella2", {3.4f, 3.4f}, true},
               {"umbrella3", {3.4f, 3.4f}, true}, {"towel1", {1.0f, 2.0f}, false},
               {"towel2", {1.0f, 2.0f}, false},   {"palm", {5.5f, 5.5f}, true},
               {"sand_ripples", {4.5f, 2.7f}, false}, {"sand_ripples", {4.5f, 2.7f}, false}};
  const Vec2 half = shape.halfSize;
  // The hash starts from the same value for every beach and takes in only the cell number, so two
  // beaches of equal size get the same arrangement.
  std::uint32_t h = 2166136261u;
  int n = 0;
  // Cells are kStep apart and keep kMargin from the edges. A half size of 14 gives -9, 0 and 9
  // along that axis; one below 5 gives no cells at all.
  for (float z = -half.y + kMargin; z <= half.y - kMargin; z += kStep)
    for (float x = -half.x + kMargin; x <= half.x - kMargin; x += kStep) {
      // n advances for empty cells too, so each cell stirs in its own number. Unsigned overflow
      // wraps, which is well defined. The multiplier is odd, so evenness follows the cell numbers:
      // cell 0 stays empty, 1 and 2 are filled, 3 is empty, and so on in fours.
      h = (h ^ std::uint32_t(n++)) * 16777619u;
      // About one cell in two holds something.
      if (h % 2 != 0) continue;
      // "sand_ripples" fills two of the eight rows, which gives it twice the share of any other
      // prop.
      const auto& prop = props[(h >> 4) % std::size(props)];
      // Both values lie between -0.5 and 0.49. Times kStep * 0.6 that moves a prop by at most 2.7,
      // less than the margin of 5, so its centre stays inside the box.
      const float jx = float((h >> 8) % 100) / 100.0f - 0.5f, jz = float((h >> 16) % 100) / 100.0f - 0.5f;
      engine::GameObject& thing = beach.GetScene().CreateObject("BeachProp", &beach);
      // The grid is centred on the box, not on the beach object, so the shape's offset is added.
      // The shape's y becomes z on the ground.
      thing.GetTransform().SetLocalPosition({shape.offset.x + x + jx * kStep * 0.6f, 0, shape.offset.y + z + jz * kStep * 0.6f});
      thing.GetTransform().SetLocalRotation(engine::Quat::Euler(0, float((h >> 24) % 360), 0));
      thing.AddComponent<WorldPicture>(prop.picture, prop.size, Layer::Ground).SetUpright(prop.upright);
    }
}

// A beach's props are made when its level is first switched on: a play scene
// holds all fifteen levels, and their props were most of its objects, made
// and destroyed at every load for levels that stay off.
class BeachProps : public engine::Behaviour {
 public:
  explicit BeachProps(engine::ShapeDesc shape) : shape_(std::move(shape)) {}
  void Awake() override { ScatterOnBeach(Owner(), shape_); }

 private:
  // Held by value, so Awake can read it whenever it runs, without relying on the LandPiece given
  // to DressLand.
  engine::ShapeDesc shape_;
};

}  // namespace

void PlayArt::DressLand(engine::GameObject& obj, const LandPiece& land) {
  // An unknown kind keeps this beach paint but gets no props, because the check for props below
  // compares the kind itself and not the look found.
  const LandLook* look = &kLooks[0];
  for (const LandLook& l : kLooks)
    if (land.kind == l.kind) look = &l;
  obj.AddComponent<engine::SurfacePaint>(look->fill, look->edge, look->shore, look->shoreWidth);
  // An island of radius 10 has an extent of 20 and wears a picture 22.4 across.
  if (look->picture) obj.AddComponent<WorldPicture>(look->picture, Extent(land.shape) * look->pictureScale, Layer::Ground);
  if (land.kind == "beach" && land.shape.kind == engine::ShapeDesc::Kind::Box) obj.AddComponent<BeachProps>(land.shape);
}

// At most one branch runs, and a tag that none of them names leaves the object without a picture.
void PlayArt::DressZone(engine::GameObject& obj, const ZoneEntry& zone, const engine::Image* gauge) {
  const Vec2 size = Extent(zone.shape);
  const std::string& tag = zone.tag;
  // Shared by the four zones that show a ring and a word. Boarding alone passes false for `holds`,
  // so its ring is never tied to the gauge.
  auto ring = [&](const char* picture, const char* word, bool holds) -> WorldPicture& {
    auto& p = obj.AddComponent<WorldPicture>(picture, size, Layer::Prop);
    p.SetUpright(true);
    p.SetCaption(word);
    if (holds) p.SetFill(gauge, "ring_fill");
    return p;
  };
  if (tag == ZoneTags::Character) {
    // The size is fixed and not taken from the zone, so a swimmer stays person-sized however wide
    // the trigger around them is.
    auto& p = obj.AddComponent<WorldPicture>(PersonPicture("person_swim", zone.name) + "a", Vec2{3.0f, 3.0f},
                                             Layer::Figure);
    const std::string look = PersonPicture("person_swim", zone.name);
    p.AddAnimation("wave", {look + "a", look + "b"}, 2.5f);
    p.Play("wave");
    p.SetUpright(true);
  } else if (tag == ZoneTags::DropCharacter) {
    obj.AddComponent<WorldPicture>("drop_zone", size, Layer::Prop).SetCaption(kDropWord);
  } else if (tag == ZoneTags::BoatPickPoint) {
    ring("ring_board", kBoardWord, false);
  } else if (tag == ZoneTags::BoatParking) {
    ring("ring_hold", kParkWord, true);
  } else if (tag == ZoneTags::PickPassengers) {
    ring("ring_hold", kPickUpWord, true);
  } else if (tag == ZoneTags::EndPoint) {
    // This test for a path must come before the plain GameOVer branch, which would otherwise take
    // the whales as well and show them as fires.
    ring("ring_finish", kFinishWord, true);
  } else if (tag == ZoneTags::GameOVer && zone.path) {
    // Both sides derive from the width: a zone 4 across gives a whale 5.2 wide and 12 long. The
    // wake below starts 4.8 behind its middle, short of the tail at 6.
    auto& p = obj.AddComponent<WorldPicture>("whale1", Vec2{size.x * 1.3f, size.x * 3.0f}, Layer::Figure);
    p.AddAnimation("swim", {"whale1", "whale2"}, 1.5f);
    p.Play("swim");
    p.SetFacesMotion(true);
    ParticleSettings wake;
    wake.perUnit = 3;
    wake.offset = {0, -size.x * 1.2f};
    wake.jitter = 0.5f;
    wake.direction = 3.1416f, wake.spread = 0.5f;
    wake.speed = 0.6f;
    wake.life = 1.6f;
    wake.sizeStart = 0.6f, wake.sizeEnd = 1.6f;
    wake.colorStart = {1, 1, 1, 0.6f}, wake.colorEnd = {1, 1, 1, 0};
    obj.AddComponent<ParticleEmitter>(wake, SeedOf(zone.name));
  } else if (tag == ZoneTags::GameOVer) {
    auto& p = obj.AddComponent<WorldPicture>("fire1", size * 1.1f, Layer::Overhead);
    p.AddAnimation("burn", {"fire1", "fire2", "fire3"}, 7.0f);
    p.Play("burn");
    p.SetUpright(true);
    ParticleSettings embers;
    embers.rate = 10;
    embers.jitter = size.x * 0.3f;
    embers.direction = 0, embers.spread = 0.6f;
    embers.speed = 2.5f, embers.speedJitter = 1;
    embers.life = 1.4f, embers.lifeJitter = 0.4f;
    embers.sizeStart = 0.8f, embers.sizeEnd = 2.2f;
    embers.colorStart = {0.35f, 0.33f, 0.32f, 0.55f}, embers.colorEnd = {0.5f, 0.5f, 0.5f, 0};
    obj.AddComponent<ParticleEmitter>(embers, SeedOf(zone.name));
  } else if (tag == ZoneTags::BoatTarget) {
    // Width is used for both sides, so the buoy stays square even over an oblong zone.
    auto& p = obj.AddComponent<WorldPicture>("buoy1", Vec2{size.x * 1.2f, size.x * 1.2f}, Layer::Prop);
    p.AddAnimation("bob", {"buoy1", "buoy2"}, 1.2f);
    p.Play("bob");
    p.SetUpright(true);
  }
  // Look zones only turn props; nothing to see.
}

// Pictures count from 1 while boats count from 0, so boat 0 wears "boat1".
void PlayArt::DressBoat(engine::GameObject& boat, int index, Vec2 hull, bool driven) {
  const std::string picture = "boat" + std::to_string(index + 1);
  // A little larger than the hull, so that it reads when the camera is out wide.
  boat.AddComponent<WorldPicture>(picture, Vec2{hull.x * 1.25f, hull.y * 1.15f}, Layer::Vehicle);
  // A parked boat is finished here: no pilot, and no emitter to leave foam.
  if (!driven) return;
  engine::GameObject& pilot = boat.GetScene().CreateObject("Pilot", &boat);
  // At the wheel, a little aft of the middle.
  pilot.GetTransform().SetLocalPosition({0, 0, -hull.y * 0.12f});
  pilot.AddComponent<WorldPicture>("pilot", Vec2{1.3f, 1.3f}, Layer::Vehicle);

  ParticleSettings wake;
  // Foam thrown astern and out to both sides: a V that widens as it fades.
  wake.perUnit = 3.5f;
  // For a hull 5 long this is 2.25 behind the middle, just inside the stern at 2.5.
  wake.offset = {0, -hull.y * 0.45f};
  wake.jitter = hull.x * 0.3f;
  // Straight astern is about 3.14, so 2.5 points some 37 degrees off to one side; mirroring
  // supplies the other arm of the V.
  wake.direction = 2.5f, wake.spread = 0.25f;
  wake.mirrored = true;
  wake.speed = 3.2f, wake.speedJitter = 0.8f;
  wake.keep = 0.3f;
  wake.life = 2.4f, wake.lifeJitter = 0.6f;
  wake.sizeStart = 1.0f, wake.sizeEnd = 3.4f;
  wake.maxParticles = 300;
  wake.colorStart = {1, 1, 1, 0.8f}, wake.colorEnd = {0.85f, 0.95f, 1, 0};
  // The index is added so that boats sharing a name still get different seeds.
  boat.AddComponent<ParticleEmitter>(wake, SeedOf(boat.Name()) + std::uint64_t(index));
}

void PlayArt::DressRescuer(engine::GameObject& player, engine::GameObject& swimmingEffects) {
  auto& p = player.AddComponent<WorldPicture>("rescuer_idle", Vec2{2.8f, 2.8f}, Layer::Vehicle);
  // None of these is started here, unlike the zones' animations; whoever switches them has to use
  // these names.
  p.AddAnimation("idle", {"rescuer_idle"}, 1);
  // The idle frame comes between the two steps, so the legs pass through rest in each half of the
  // stride.
  p.AddAnimation("walk", {"rescuer_walk1", "rescuer_idle", "rescuer_walk2", "rescuer_idle"}, 8);
  p.AddAnimation("swim", {"rescuer_swim1", "rescuer_swim2"}, 3);
  ParticleSettings spray;
  spray.rate = 14;
  spray.perUnit = 3;
  spray.jitter = 0.5f;
  spray.direction = 3.1416f, spray.spread = 1.3f;
  spray.speed = 1.2f, spray.speedJitter = 0.5f;
  spray.keep = 0.3f;
  spray.life = 0.9f, spray.lifeJitter = 0.3f;
  spray.sizeStart = 0.35f, spray.sizeEnd = 0.9f;
  spray.colorStart = {0.95f, 1, 1, 0.85f}, spray.colorEnd = {0.85f, 0.95f, 1, 0};
  auto& emitter = swimmingEffects.AddComponent<ParticleEmitter>(spray, 7);
  // Starts switched off; with a steady rate set, it would otherwise throw spray while the rescuer
  // is still on land.
  emitter.SetEmitting(false);
}

void PlayArt::DressPerson(engine::GameObject& figure, const std::string& name, bool splash) {
  figure.AddComponent<WorldPicture>(PersonPicture("person", name), Vec2{2.0f, 2.0f}, Layer::Figure);
  // The burst goes off as the object wakes, so attaching the emitter is all it takes. Without
  // `splash` the figure has no emitter.
  if (splash) figure.AddComponent<ParticleEmitter>(Splash(), SeedOf(name));
}

// A picture of zero size covers no area, so the marker keeps its position and shows nothing.
void PlayArt::HideMarker(engine::GameObject& marker) { marker.AddComponent<WorldPicture>("", Vec2{}, Layer::Ground); }

void PlayArt::DressRescueCheer(engine::GameObject& cheer) {
  ParticleSettings splash = Splash();
  splash.burst = 0;  // only when cheered, not when the object wakes
  splash.maxParticles = 120;
  splash.jitter = 0.6f;
  splash.speed = 3.5f, splash.speedJitter = 1.5f;
  splash.life = 1.0f;
  splash.sizeStart = 0.7f, splash.sizeEnd = 1.6f;
  cheer.AddComponent<ParticleEmitter>(splash, 29);
  ParticleSettings sparks;
  sparks.maxParticles = 150;
  sparks.jitter = 0.3f;
  sparks.speed = 6.5f, sparks.speedJitter = 2.5f;
  sparks.keep = 0.1f;
  sparks.life = 1.1f, sparks.lifeJitter = 0.3f;
  sparks.sizeStart = 0.9f, sparks.sizeEnd = 0.3f;
  sparks.colorStart = {1, 1, 1, 1}, sparks.colorEnd = {1, 1, 1, 0};
  sparks.burstColors = {{1, 0.85f, 0.2f, 1}, {0.4f, 1, 0.5f, 1}, {1, 0.45f, 0.7f, 1}};
  cheer.AddComponent<ParticleEmitter>(sparks, 31);
  engine::GameObject& ring = cheer.GetScene().CreateObject("Ring", &cheer, false);
  ring.AddComponent<engine::WorldPicture>("rescue_ring", engine::Vec2{1, 1}, engine::WorldPicture::Layer::Ground);
}

void PlayArt::DressFirework(engine::GameObject& firework, int index) {
  ParticleSettings s;
  // Lengths are in canvas units here, hence a speed of 260 and a size of 22 where the world's
  // sparks use 6.5 and 0.55.
  s.space = ParticleSettings::Space::Canvas;
  s.burst = 56;
  // Firework 0 bursts every 0.8 and firework 1 every 1.05, so they drift apart and fall together
  // again only after 16.8 (21 and 16 intervals).
  s.burstEvery = 0.8f + 0.25f * float(index);
  // Room for the overlap: with lives up to about 2.0 and bursts 0.8 apart, three bursts of 56 can
  // be in the air, 168 in all.
  s.maxParticles = 240;
  s.burstScatter = 110;
  s.jitter = 4;
  s.speed = 260, s.speedJitter = 40;
  s.keep = 0.2f;
  s.gravity = {0, -120};
  s.life = 1.7f, s.lifeJitter = 0.3f;
  s.sizeStart = 22, s.sizeEnd = 8;
  s.colorStart = {1, 1, 1, 1}, s.colorEnd = {1, 1, 1, 0};
  s.burstColors = index == 0 ? std::vector<Color>{{1, 0.55f, 0.15f, 1}, {0.4f, 0.9f, 1, 1}, {1, 0.3f, 0.6f, 1}}
                             : std::vector<Color>{{1, 0.92f, 0.25f, 1}, {0.5f, 1, 0.4f, 1}, {0.75f, 0.5f, 1, 1}};
  // Seeds 101 and 102 keep the pair from scattering alike.
  firework.AddComponent<ParticleEmitter>(s, 101 + std::uint64_t(index));
}

// The order of the tests is the ranking, since the first match returns: a level with both an
// island and a whale shows the whale.
PlayArt::Emblem PlayArt::LevelEmblem(const LevelContent& level) {
  auto hasLand = [&](const char* kind) {
    for (const LandPiece& land : level.land)
      if (land.kind == kind) return true;
    return false;
  };
  auto hasDanger = [&](const char* danger) {
    for (const ZoneEntry& zone : level.zones)
      if (zone.danger == danger) return true;
    return false;
  };
  if (hasLand("ship")) return {"ship", "Ship on fire"};
  if (hasLand("wreck")) return {"heli_wreck", "Helicopter down"};
  if (hasDanger("whale")) return {"whale1", "Whale in the bay"};
  if (hasLand("island")) return {"island", "Lost on an island"};
  // The fallback, reached without looking for swimmers, so even an empty level gets an emblem. The
  // name is spelled as DressZone builds it: base, look number, frame letter.
  return {"person_swim1a", "Swimmers in trouble"};
}

}  // namespace game
