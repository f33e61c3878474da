#include "game/level/boarding.h"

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
    if (!holder) continue;
    if (engine::GameObject* figure = ChildNamed(*holder, passenger->Name())) figure->SetActive(true);
  }
}

}  // namespace game
