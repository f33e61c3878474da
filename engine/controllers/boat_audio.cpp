/*
 * Builds a boat's two looping sounds under a container child, and finds them again later by name.
 * Create and Find go by the same three name constants, so renaming an object in the scene cuts it
 * off from Find.
 */
#include "engine/controllers/boat_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

AudioSource& AddLoop(GameObject& container, const char* name, AudioClipPtr clip) {
  GameObject& obj = container.GetScene().CreateObject(name, &container);
  auto& source = obj.AddComponent<AudioSource>();
  source.SetClip(std::move(clip));
  source.SetLoop(true);
  source.SetPlayOnAwake(true);
  return source;
}

// A null container, a missing child and a child without an AudioSource all give null, so Find can
// pass its container on unchecked.
AudioSource* SourceOf(const GameObject* container, const char* name) {
  GameObject* obj = container ? container->Find(name) : nullptr;
  return obj ? obj->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

BoatAudio BoatAudio::Create(GameObject& boat, AudioClipPtr engineClip, AudioClipPtr waterClip) {
  BoatAudio audio;
  audio.container = &boat.GetScene().CreateObject(kContainer, &boat);
  audio.engine = &AddLoop(*audio.container, kEngine, std::move(engineClip));
  audio.water = &AddLoop(*audio.container, kWater, std::move(waterClip));
  return audio;
}

BoatAudio BoatAudio::Find(const GameObject& boat) {
  BoatAudio audio;
  audio.container = boat.Find(kContainer);
  audio.engine = SourceOf(audio.container, kEngine);
  audio.water = SourceOf(audio.container, kWater);
  return audio;
}

}  // namespace engine
