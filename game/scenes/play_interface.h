#pragma once
// The play scene's interface: the "Canvas" root with PlayUI on it and every
// panel, text and button PlayUI names, laid out on the 1280 × 720 canvas, each
// button bound to its handler. It rests as a level opens: the description
// showing, the display's pause button, countdown and counter off until the
// reveal, the tutorial and the fail panel waiting at scale 0, the other panels,
// the on-screen controls, the fades, the fireworks and the loading overlay off.
// The play-scene builder wires what the level behaviours need from it.
#include "engine/core/scene.h"
#include "game/scenes/game_config.h"

namespace engine {
class DrivingButtons;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class OutcomeCard;
class PlayUI;

class CaptionStrip;

struct PlayInterface {
  PlayUI* ui = nullptr;
  engine::GameObject* canvas = nullptr;
  // On-screen control groups for LevelManager; both start inactive.
  engine::GameObject* thirdPersonControls = nullptr;
  engine::GameObject* boatControls = nullptr;
  // Full-screen fades for LevelManager (and the boat's boarding fade); inactive.
  engine::GameObject* blackIn = nullptr;
  engine::GameObject* blackOut = nullptr;
  // The boat's hold gauge (PlayerBoat::ParkingImage), empty at start.
  engine::Image* parkingImage = nullptr;
  // The vehicle controller's driving buttons on the canvas object, disabled
  // until LevelManager enables them for the boat phase (LevelManager::DrivingButtons).
  engine::DrivingButtons* drivingButtons = nullptr;
  // The description backdrop and text, which the boat reuses for its own story.
  engine::GameObject* levelDescriptionImage = nullptr;
  engine::Text* levelDescriptionText = nullptr;
  // The two outcome cards, to be told what each level looks like.
  OutcomeCard* completeCard = nullptr;
  OutcomeCard* failCard = nullptr;
  // The captions of the sounds, along the left edge.
  CaptionStrip* captions = nullptr;
};

PlayInterface BuildPlayInterface(engine::Scene& scene, const GameConfig& config);

}  // namespace game
