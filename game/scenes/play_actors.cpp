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
#include "game/level/boat_impact.h"
#include "game/level/player1.h"

namespace game {
namespace {

constexpr std::array<engine::Vec2, kBoatCount> kHull = {{{2.2f, 5.0f}, {2.4f, 5.4f}, {2.6f, 5.8f}}};
// Catalogue ratings (speed / acceleration / handling): 0.6/0.5/0.45,
// 0.7/0.6/0.65, 0.8/0.75/0.8. Measured: 80 % of the top speed after 2.6, 2.2
// and 1.7 s; a full-throttle, full-lock turn settles on radii of 7.0, 5.3, 4.3.
// Turning reaches its full rate at 22 % of the top speed (2 to 3 m/s), so a
// boat easing into a ring still answers a tap (bench/boat_turn_bench).
constexpr std::array<engine::BoatTuning, kBoatCount> kTunings = {{
    {.maxSpeed = 9.0f, .acceleration = 4.5f, .brake = 10.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
     .turnRate = 1.0f, .turnSpeed = 0.22f, .grip = 0.08f, .mass = 700.0f},
    {.maxSpeed = 11.0f, .acceleration = 6.5f, .brake = 12.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
     .turnRate = 1.5f, .turnSpeed = 0.22f, .grip = 0.12f, .mass = 600.0f},
    {.maxSpeed = 13.0f, .acceleration = 9.5f, .brake = 14.0f, .reverseFraction = 0.35f, .coastDrag = 0.3f,
     .turnRate = 2.1f, .turnSpeed = 0.22f, .grip = 0.16f, .mass = 500.0f},
}};
constexpr float kRescuerRadius = 0.35f;

}  // namespace

engine::Vec2 BoatHull(int index) { return kHull.at(std::size_t(index)); }

engine::BoatTuning BoatTuningOf(int index) { return kTunings[std::size_t(std::clamp(index, 0, kBoatCount - 1))]; }

void EquipBoat(engine::GameObject& boat, int index) {
  boat.AddComponent<engine::RigidBody>(Category::Boat);
  boat.AddComponent<engine::BoxCollider>(BoatHull(index));
  engine::BoatAudio::Create(boat, SoundClips::Get(SoundClips::kBoatEngine), SoundClips::Get(SoundClips::kWater));
  boat.AddComponent<engine::VehicleController>(BoatTuningOf(index));
  boat.AddComponent<BoatImpact>();
}

engine::GameObject& EquipRescuer(engine::GameObject& player) {
  player.AddComponent<engine::RigidBody>(Category::Walker);
  player.AddComponent<engine::CircleCollider>(kRescuerRadius);
  player.AddComponent<engine::CharacterController>();
  return engine::SwimmingEffects::Create(player, Player1::kSwimmingEffects,
                                         {{Player1::kSwimmingSound1, SoundClips::Get(SoundClips::kSwimming)}});
}

}  // namespace game
