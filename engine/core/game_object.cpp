/*
 * Keeps the object tree and each object's derived active state, and tells the host what changed.
 * SetActive and SetParent first update the links and flags through the subtree, collecting the
 * objects that flipped, and only then report them, so lifecycle code meets a settled tree.
 * Children are plain pointers, while behaviours are owned by their object. The ObjectHost
 * functions at the end give the host its access to private object state.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/fault.h"
#include "engine/core/object_host.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : name_(std::move(name)), transform_(*this), scene_(&scene) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  std::vector<GameObject*> changed;
  RefreshActiveInHierarchy(changed);
  ActivityChanged(changed, active);
}

void GameObject::RefreshActiveInHierarchy(std::vector<GameObject*>& changed) {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // A child's state depends only on its own switch and this result, so an unchanged result ends
  // the walk. Switching on an object under an inactive parent therefore collects nothing.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  changed.push_back(this);
  for (GameObject* c : children_) c->RefreshActiveInHierarchy(changed);
}

bool GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return true;
  for (const GameObject* up = parent; up; up = up->parent_)
    if (up == this) {
      ProgrammingFault("\"" + Path() + "\" cannot be put under \"" + parent->Path() +
                       (parent == this ? "\": it is itself" : "\", which lies inside it"));
      return false;
    }
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Runtime::NoteChange();
  transform_.Touch();
  // Read before the refresh overwrites it. If the state flips at all it flips to the opposite,
  // hence !wasActive below; otherwise the list is empty and nothing is reported.
  bool wasActive = activeInHierarchy_;
  std::vector<GameObject*> changed;
  RefreshActiveInHierarchy(changed);
  ActivityChanged(changed, !wasActive);
  return true;
}

void GameObject::ActivityChanged(const std::vector<GameObject*>& changed, bool active) {
  if (changed.empty()) return;
  // A scene still being built runs no lifecycle calls, but the frame's walks
  // trust their lists only while no object has been switched since.
  ObjectHost* host = ObjectHost::Current();
  if (scene_->IsLive()) host->ActiveChanged(changed, active);
  else if (host) host->OrderChanged();
}

GameObject* GameObject::Find(std::string_view path) const {
  std::string_view head = path.substr(0, path.find('/'));
  for (GameObject* c : children_) {
    if (c->destroyed_ || c->name_ != head) continue;
    if (head.size() == path.size()) return c;
    // A miss below this child goes on to the next sibling of the same name. For "a/b", head is "a"
    // and the search continues with "b".
    if (GameObject* found = c->Find(path.substr(head.size() + 1))) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

Behaviour& GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& b = *behaviour;
  b.owner_ = this;
  // GetComponent remembers misses as well, so a stored null would hide the new behaviour.
  ForgetComponents();
  behaviours_.push_back(std::move(behaviour));
  ObjectHost::Current()->Attached(b, scene_->IsLive() && activeInHierarchy_);
  return b;
}

void ObjectHost::MarkDestroyed(GameObject& obj) { obj.destroyed_ = true; }

void ObjectHost::DetachFromParent(GameObject& obj) {
  if (obj.parent_) std::erase(obj.parent_->children_, &obj);
  obj.parent_ = nullptr;
  obj.transform_.Touch();
}

void ObjectHost::ForgetComponents(const GameObject& obj) { obj.ForgetComponents(); }

}  // namespace engine
