#include "game/scenes/play_actors.h"

#include <array>

#include "engine/controllers/boat_audio.h"
#include "engine/controllers/character_controller.h"
#include "engine/controllers/vehicle_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/sound_clips.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

constexpr std::array<engine::Vec2, kBoatCount> kHull = {{{2.2f, 5.0f}, {2.4f, 5.4f}, {2.6f, 5.8f}}};
constexpr float kRescuerRadius = 0.35f;

}  // namespace

engine::Vec2 BoatHull(int index) { return kHull.at(std::size_t(index)); }

void EquipBoat(engine::GameObject& boat, int index) {
  boat.AddComponent<engine::RigidBody>(engine::BodyCategory::Boat);
  boat.AddComponent<engine::BoxCollider>(BoatHull(index));
  engine::BoatAudio::Create(boat, SoundClips::Get(SoundClips::kBoatEngine), SoundClips::Get(SoundClips::kWater));
  boat.AddComponent<engine::VehicleController>(engine::BoatTuning::Preset(index));
}

engine::GameObject& EquipRescuer(engine::GameObject& player) {
  player.AddComponent<engine::RigidBody>(engine::BodyCategory::Walker);
  player.AddComponent<engine::CircleCollider>(kRescuerRadius);
  player.AddComponent<engine::CharacterController>();
  return engine::SwimmingEffects::Create(player, {SoundClips::Get(SoundClips::kSwimming)});
}

}  // namespace game
