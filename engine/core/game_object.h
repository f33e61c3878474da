#pragma once
// A scene object: a name, a tag, a transform, an ordered list of children and the
// behaviours attached to it. Objects are made by their Scene and destroyed with
// Runtime::Destroy; a destroyed object leaves lookups and dispatch at once and is
// freed at the end of the frame.
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/transform.h"
#include "engine/core/type_key.h"

namespace engine {

class Behaviour;
class Scene;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  // Activation: Awake (once), OnEnable and OnDisable run on the transitions of
  // ActiveInHierarchy, parent before children.
  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }

  GameObject* Parent() const { return parent_; }
  // Keeps the local position, rotation and scale. A parent that is this object
  // or lies inside it would make a cycle: refused as a program fault
  // (fault.h), and false.
  bool SetParent(GameObject* parent);
  const std::vector<GameObject*>& Children() const { return children_; }
  GameObject* Child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
  }
  // Direct child by exact name, or a path of names joined by "/".
  GameObject* Find(std::string_view path) const;
  // Path of names from the root, joined by "/".
  std::string Path() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

  Scene& GetScene() const { return *scene_; }
  bool IsDestroyed() const { return destroyed_; }
  // Made when first asked for: most objects are never watched, and two
  // allocations fewer each made a level's scene quicker to build.
  std::weak_ptr<const void> LifeToken() const {
    if (!token_) token_ = std::make_shared<const int>(0);
    return token_;
  }

 private:
  friend class ObjectHost;
  friend class SceneManager;
  friend class Scene;
  Behaviour& Attach(std::unique_ptr<Behaviour> behaviour);
  // Forgets what GetComponent found: a behaviour was added or destroyed.
  void ForgetComponents() const { found_.clear(); }
  void RefreshActiveInHierarchy(std::vector<GameObject*>& changed);
  void ActivityChanged(const std::vector<GameObject*>& changed, bool active);

  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  // What GetComponent found for each type asked (null when none): the same
  // few are asked for every frame, and a dynamic_cast over every behaviour
  // each time was a twentieth of a headless run.
  mutable std::vector<std::pair<TypeKey, const void*>> found_;
  Scene* scene_;
  mutable std::shared_ptr<const int> token_;
};

}  // namespace engine

#include "engine/core/behaviour.h"

namespace engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  auto made = std::make_unique<T>(std::forward<Args>(args)...);
  // A type that inherits the base's empty per-frame call is known idle in that
  // phase before it ever runs: inactive content is then never walked at all.
  made->idlePhases_ = static_cast<unsigned char>(
      (std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()> ? Behaviour::kIdleFixed : 0) |
      (std::is_same_v<decltype(&T::Update), void (Behaviour::*)()> ? Behaviour::kIdleUpdate : 0) |
      (std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()> ? Behaviour::kIdleLate : 0));
  return static_cast<T&>(Attach(std::move(made)));
}

template <class T>
T* GameObject::GetComponent() const {
  const TypeKey key = TypeKeyOf<T>();
  for (const auto& [type, found] : found_)
    if (type == key) return static_cast<T*>(const_cast<void*>(found));
  T* hit = nullptr;
  for (auto& b : behaviours_)
    if (auto* t = dynamic_cast<T*>(b.get()); t && !b->IsDestroyed()) {
      hit = t;
      break;
    }
  found_.emplace_back(key, hit);
  return hit;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* c : children_)
    if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (auto& b : behaviours_)
    if (auto* t = dynamic_cast<T*>(b.get()); t && !b->IsDestroyed()) out.push_back(t);
  for (auto* c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
