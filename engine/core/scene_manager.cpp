/*
 * Switches the active scene and keeps a second one for objects that survive the switch. Load and
 * LoadAsync only record a build list index, which ApplyPending acts on at the end of a frame,
 * while LoadImmediate switches within the call. Either way Perform destroys the old scene, builds
 * the new one and then wakes it.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/event_bus.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/weak_ref.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime, Log& log, EventBus& events)
    : runtime_(runtime), log_(log), events_(events), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  // Live from the start, so active objects created directly in it wake at once.
  persistent_->live_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::Clear() {
  active_.reset();
  persistent_.reset();
}

std::size_t SceneManager::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i].name == name) return i;
  log_.Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build list");
  // The list size stands for "not found"; callers must check for it before using the index.
  return buildList_.size();
}

bool SceneManager::Load(std::string_view name) {
  const std::size_t i = IndexOf(name);
  if (i == buildList_.size()) return false;
  // A later request in the same frame replaces this one.
  pendingLoad_ = long(i);
  return true;
}

bool SceneManager::Load(int index) {
  if (index < 0 || std::size_t(index) >= buildList_.size()) {
    log_.Error("Scene at position " + std::to_string(index) + " couldn't be loaded: the build list has " +
               std::to_string(buildList_.size()) + " scenes");
    return false;
  }
  pendingLoad_ = index;
  return true;
}

bool SceneManager::LoadAsync(std::string_view name, int frames) {
  const std::size_t i = IndexOf(name);
  if (i == buildList_.size()) return false;
  pendingAsync_ = long(i);
  // With 3 frames the load happens at the third ApplyPending; zero or less counts as 1.
  asyncFramesLeft_ = std::max(1, frames);
  return true;
}

bool SceneManager::LoadImmediate(std::string_view name) {
  const std::size_t i = IndexOf(name);
  if (i == buildList_.size()) return false;
  // The old scene's objects are freed before this returns, so pointers to them must not be used
  // afterwards.
  Perform(i);
  return true;
}

void SceneManager::ApplyPending() {
  if (pendingAsync_ >= 0 && --asyncFramesLeft_ <= 0) {
    // A plain Load already pending wins, and the async request is dropped.
    if (pendingLoad_ < 0) pendingLoad_ = pendingAsync_;
    pendingAsync_ = -1;
  }
  if (pendingLoad_ >= 0) {
    const auto index = std::size_t(pendingLoad_);
    // Cleared first, so that a load requested by the builder or by a waking behaviour is kept for
    // the next frame.
    pendingLoad_ = -1;
    Perform(index);
  }
}

void SceneManager::Perform(std::size_t index) {
  if (active_) {
    for (GameObject* root : active_->Roots()) runtime_.Destroy(*root);
    // What is left hangs under an object of another scene (a child made in this
    // scene under a survivor): it ends with this scene all the same.
    std::vector<WeakRef<GameObject>> rest;
    for (auto& o : active_->objects_) rest.emplace_back(o.get());
    // Destroying one object takes its subtree along, so later entries may already be gone.
    for (auto& ref : rest)
      if (GameObject* o = ref.Get()) runtime_.Destroy(*o);
  }
  // Destroyed objects still point at their scene, so they are freed before it is replaced.
  runtime_.FreeDestroyed();
  active_ = std::make_unique<Scene>(buildList_[index].name);
  buildList_[index].builder(*active_);
  // Set only after the builder returns, so Awake runs when the whole scene exists and can find any
  // object in it.
  active_->live_ = true;
  events_.Emit("scene", {{"name", active_->Name()}});
  for (GameObject* root : active_->Roots()) runtime_.WakeTree(*root);
}

void SceneManager::DontDestroyOnLoad(GameObject& obj) {
  GameObject* root = &obj;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistent_.get() || root->destroyed_) return;
  Runtime::NoteChange();
  std::vector<GameObject*> subtree;
  runtime_.CollectSubtree(*root, subtree);
  auto& from = root->scene_->objects_;
  for (GameObject* o : subtree) {
    auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
    // A descendant owned by a different scene than the root is not in this list and keeps its
    // scene.
    if (it == from.end()) continue;
    persistent_->objects_.push_back(std::move(*it));
    from.erase(it);
    o->scene_ = persistent_.get();
  }
}

GameObject* SceneManager::Find(std::string_view path) const {
  if (active_)
    if (GameObject* o = active_->Find(path)) return o;
  return persistent_->Find(path);
}

}  // namespace engine
