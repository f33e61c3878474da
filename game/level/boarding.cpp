/*
 * Looks up direct children by name, to swap waiting passengers for their figures and to route a
 * container's sounds to one output group.
 */
#include "game/level/boarding.h"

#include "engine/audio/audio_source.h"
#include "game/audio/sound_manager.h"
#include "game/core/services.h"

namespace game {

engine::GameObject* ChildNamed(const engine::GameObject& parent, std::string_view name) {
  for (engine::GameObject* child : parent.Children())
    if (!child->IsDestroyed() && child->Name() == name) return child;
  return nullptr;
}

void BoardPassengers(const ObjRefs& passengers, const ObjRef& figures) {
  engine::GameObject* holder = figures.Get();
  for (const ObjRef& ref : passengers) {
    engine::GameObject* passenger = ref.Get();
    if (!passenger) continue;
    passenger->SetActive(false);
    // The passenger is already hidden here; a missing holder or figure merely means that nothing
    // appears in its place.
    if (!holder) continue;
    if (engine::GameObject* figure = ChildNamed(*holder, passenger->Name())) figure->SetActive(true);
  }
}

void RouteSoundsToGameSound(engine::GameObject& owner, std::string_view container, ObjRef& found,
                            int& count) {
  engine::GameObject* box = ChildNamed(owner, container);
  found = box;
  // Reference and count are set before the early return, so a missing container gives null and 0.
  count = box ? int(box->Children().size()) : 0;
  GameLog().Info(std::to_string(count));
  SoundManager* sound = SoundManager::Instance;
  if (!box || !sound) return;
  for (engine::GameObject* child : box->Children())
    if (auto* source = child->GetComponent<engine::AudioSource>()) source->SetOutputGroup(sound->GameSound.name);
}

}  // namespace game
