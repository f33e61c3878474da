/*
 * Turns bare objects into a drivable boat or a walking rescuer by attaching components. In both
 * cases the rigid body goes on first, then the collider, and the controller after them, with its
 * tuning looked up in the same call. One table holds the boat outlines, so the collider made here
 * and anyone who asks for a hull get the same numbers.
 */
#include "game/scenes/play_actors.h"

#include <algorithm>
#include <array>

#include "engine/controllers/boat_audio.h"
#include "engine/controllers/character_controller.h"
#include "engine/controllers/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/sound_clips.h"
#include "game/core/body_categories.h"
#include "game/core/data_provider.h"
#include "game/core/tunings.h"
#include "game/level/boat_impact.h"
#include "game/level/player1.h"

namespace game {
namespace {

constexpr std::array<engine::Vec2, kBoatCount> kHull = {{{2.2f, 5.0f}, {2.4f, 5.4f}, {2.6f, 5.8f}}};
constexpr float kRescuerRadius = 0.35f;

}  // namespace

// at() checks the range: index 3 throws, and so does -1, which the cast turns into a huge value.
engine::Vec2 BoatHull(int index) { return kHull.at(std::size_t(index)); }

void EquipBoat(engine::GameObject& boat, int index) {
  boat.AddComponent<engine::RigidBody>(Category::Boat);
  boat.AddComponent<engine::BoxCollider>(BoatHull(index));
  engine::BoatAudio::Create(boat, SoundClips::Get(SoundClips::kBoatEngine), SoundClips::Get(SoundClips::kWater));
  boat.AddComponent<engine::VehicleController>(BoatTuningOf(index), BoatSoundCurve());
  boat.AddComponent<BoatImpact>();
}

engine::GameObject& EquipRescuer(engine::GameObject& player) {
  player.AddComponent<engine::RigidBody>(Category::Walker);
  player.AddComponent<engine::CircleCollider>(kRescuerRadius);
  player.AddComponent<engine::CharacterController>(RescuerTuning());
  return engine::SwimmingEffects::Create(player, Player1::kSwimmingEffects,
                                         {{Player1::kSwimmingSound1, SoundClips::Get(SoundClips::kSwimming)}});
}

}  // namespace game
