/*
 * Creates a scene's objects and looks them up by path. Objects are held by pointer, so references
 * to them stay valid as the list grows.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, GameObject* parent, bool active) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& obj = *objects_.back();
  obj.activeSelf_ = active;
  obj.activeInHierarchy_ = active;
  if (parent) obj.SetParent(parent);
  // Before the scene is live nothing wakes here; SceneManager::Perform wakes the finished trees
  // instead.
  if (live_ && obj.ActiveInHierarchy()) Runtime::Current().WakeTree(obj);
  return obj;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->Parent() && !o->IsDestroyed()) roots.push_back(o.get());
  return roots;
}

GameObject* Scene::Find(std::string_view path) const {
  std::string_view head = path.substr(0, path.find('/'));
  for (auto& o : objects_) {
    if (o->Parent() || o->IsDestroyed() || o->Name() != head) continue;
    if (head.size() == path.size()) return o.get();
    // For "Canvas/Pause" the head is "Canvas" and the rest "Pause"; if the rest is not found,
    // later roots of the same name are tried.
    if (GameObject* found = o->Find(path.substr(head.size() + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
