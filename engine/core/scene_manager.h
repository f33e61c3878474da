#pragma once
// Scenes and their loading: the build list of named scene builders, the scene
// on show, the scene of the objects that survive loads, and the loads asked for
// during a frame. A load asked for by name or position takes effect at the end
// of the frame (Runtime::Frame calls ApplyPending): every object of the old
// scene ends, then the new scene is built and its active objects wake at once
// and start on the next frame. A background load completes a few frames later
// while the current scene keeps running. An unknown name or position logs an
// error and loads nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class GameObject;
class Log;
class EventBus;
class Runtime;

struct SceneEntry {
  std::string name;
  SceneBuilder builder;
};

class SceneManager {
 public:
  SceneManager(Runtime& runtime, Log& log, EventBus& events);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void SetBuildList(std::vector<SceneEntry> list) { buildList_ = std::move(list); }
  const std::vector<SceneEntry>& BuildList() const { return buildList_; }

  bool Load(std::string_view name);
  bool Load(int index);
  // Completes `frames` frames later while the current scene keeps running.
  bool LoadAsync(std::string_view name, int frames = 2);
  // Whether a load takes effect at the end of this frame.
  bool LoadPending() const { return pendingLoad_ >= 0 || (pendingAsync_ >= 0 && asyncFramesLeft_ <= 1); }
  // Loads at once; for start-up and tests, outside a frame.
  bool LoadImmediate(std::string_view name);

  Scene* Active() const { return active_.get(); }
  Scene& Persistent() { return *persistent_; }
  const Scene& Persistent() const { return *persistent_; }
  // Moves the object's whole tree (from its root) into the scene that survives loads.
  void DontDestroyOnLoad(GameObject& obj);
  // Object at a path of names in the scene on show, then among the survivors.
  GameObject* Find(std::string_view path) const;

  // End of frame: the background load whose frames are up, then a pending load.
  void ApplyPending();
  // Teardown: both scenes go without any lifecycle call.
  void Clear();

 private:
  std::size_t IndexOf(std::string_view name) const;
  void Perform(std::size_t index);

  Runtime& runtime_;
  Log& log_;
  EventBus& events_;
  std::vector<SceneEntry> buildList_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  long pendingLoad_ = -1;
  long pendingAsync_ = -1;
  int asyncFramesLeft_ = 0;
};

}  // namespace engine
