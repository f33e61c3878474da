#pragma once
// The look of the play scene's things: which vector picture (assets/pictures)
// each one wears, at what size, what colours each kind of land is painted in,
// and the particle emitters that throw spray, wakes, splashes, embers and
// fireworks. The scene builder calls these as it makes the objects; the window
// only draws what they attach.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/level/level_content.h"

namespace engine {
class Image;
}

namespace game {

struct PlayArt {
  // Land, by LandPiece::kind: beach, island, rock, ship, wreck, pier.
  static void DressLand(engine::GameObject& obj, const LandPiece& land);
  // A trigger zone by its tag (and, for a danger, whether it patrols: the whale
  // swims, a fire stands). Hold zones show `gauge`'s fill.
  static void DressZone(engine::GameObject& obj, const ZoneEntry& zone, const engine::Image* gauge);
  // Boat `index` (0..2), driven (with its pilot) or parked; `hull` is width × length.
  static void DressBoat(engine::GameObject& boat, int index, engine::Vec2 hull, bool driven);
  static void DressRescuer(engine::GameObject& player, engine::GameObject& swimmingEffects);
  // A person standing on land or sitting aboard; `splash` throws a splash as
  // they appear (picked up from the water, seated on a boat).
  static void DressPerson(engine::GameObject& figure, const std::string& name, bool splash);
  // A point that is only there for the arrow (where a dummy boat parks): unseen.
  static void HideMarker(engine::GameObject& marker);
  // The splash and the sparks of a rescue (RescueCheer): its first emitter
  // the splash, its second the sparks.
  static void DressRescueCheer(engine::GameObject& cheer);
  // A completion firework over the interface, bursting and falling while active.
  static void DressFirework(engine::GameObject& firework, int index);

  // What stands for a level on its outcome panels: the picture of its main
  // danger or scene and a few words for it.
  struct Emblem {
    std::string picture;
    std::string caption;
  };
  static Emblem LevelEmblem(const LevelContent& level);

  // The words on the zones the player heads for.
  static constexpr const char* kBoardWord = "Board";
  static constexpr const char* kDropWord = "Drop off";
  static constexpr const char* kParkWord = "Park";
  static constexpr const char* kPickUpWord = "Pick up";
  static constexpr const char* kFinishWord = "Finish";
};

}  // namespace game
