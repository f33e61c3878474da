#pragma once
// A boat's sounds: a child "All Audio Sources" holding two looping sources, the
// engine ("EngineSound") and the water rushing past ("WaterSound"), each on its
// own child object so that the game can walk them in child order. The vehicle
// controller bends the engine's pitch and the water's volume with the speed.
#include "engine/audio/audio_clip.h"

namespace engine {

class AudioSource;
class GameObject;

struct BoatAudio {
  static constexpr const char* kContainer = "All Audio Sources";
  static constexpr const char* kEngine = "EngineSound";
  static constexpr const char* kWater = "WaterSound";

  GameObject* container = nullptr;
  AudioSource* engine = nullptr;
  AudioSource* water = nullptr;

  // Makes the container under `boat`; either clip may be null (a silent source).
  static BoatAudio Create(GameObject& boat, AudioClipPtr engineClip, AudioClipPtr waterClip);
  // The sources of an existing container, or empty pointers.
  static BoatAudio Find(const GameObject& boat);
};

}  // namespace engine
