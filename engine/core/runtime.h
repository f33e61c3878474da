#pragma once
// The engine's frame loop and the home of its services. One runtime exists at a
// time (Runtime::Current()); the front end owns it and calls Frame() with the real
// time that passed. This is the one description of a frame's order of work
// (the README points here). One frame runs, in this order:
//   1. work posted from other threads (MainThreadQueue)
//   2. Start of behaviours that became active before this frame
//   3. the systems' EarlyUpdate (the on-screen controls, the focus navigation,
//      the replay's input): the player's input becomes what the frame reads
//   4. whole 0.02 s fixed steps of game time, each: the systems'
//      BeforeFixedStep (Input takes the step's axes, which a replay records or
//      replaces), FixedUpdate, then the systems' FixedStep (physics, trigger
//      callbacks)
//   5. delayed calls that are due, Update, routines, the systems' Update
//      (tweens, web)
//   6. LateUpdate, the systems' LateUpdate
//   7. end of frame: a pending scene load, then freeing destroyed objects
// Within 4 to 6 behaviours run by priority (Behaviour::SetPriority), then in
// the order they were made; systems run in the order they were added.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/object_host.h"
#include "engine/core/random.h"
#include "engine/core/routine_runner.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
#include "engine/core/system.h"
#include "engine/core/type_key.h"
#include "engine/core/weak_ref.h"

namespace engine {

class Behaviour;
class GameObject;


class Runtime final : public ObjectHost {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  // Accessors are named Get and what they return.
  Clock& GetClock() { return clock_; }
  EventBus& GetEvents() { return events_; }
  Log& GetLog() { return log_; }
  Scheduler& GetScheduler() { return scheduler_; }
  RoutineRunner& GetRoutines() { return routines_; }
  MainThreadQueue& GetMainThread() { return mainThread_; }
  Random& GetRandom() { return random_; }

  // Sets the time scale and reports it as a "time_scale" event.
  void SetTimeScale(float scale);

  // Services are looked up by type. A service that is a System is also driven
  // by the frame loop.
  template <class T>
  T& AddService(std::unique_ptr<T> service);
  template <class T>
  T* FindService() const;

  // Scenes and their loading: the build list, loads, the objects that survive
  // them (scene_manager.h).
  SceneManager& GetScenes() { return scenes_; }
  const SceneManager& GetScenes() const { return scenes_; }

  // Object at a path of names ("Canvas/Pause/Resume") in the active scene, then
  // among the objects that survive loads.
  GameObject* Find(std::string_view path) const;
  template <class T>
  T* FindObjectOfType() const;

  void Destroy(GameObject& obj);

  void Frame(double realDelta);
  // Whether Frame is under way: what happens then is the frame's own work,
  // not the front end's input handed in before it.
  bool InFrame() const { return inFrame_; }
  void SetMaxFixedStepsPerFrame(int steps) { maxFixedSteps_ = steps; }

  // Normal quit, asked for by the game; the front end ends the loop and calls
  // Shutdown, which runs the quit handlers. A kill skips both.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void Shutdown();

  std::size_t BehaviourCount() const;

  // A number that moves whenever an object or a behaviour is made, destroyed,
  // switched on or off, moved in the tree or reordered, in any runtime: a
  // search over the scene may keep its answer while it stays the same.
  static std::uint64_t Changes();
  // For what the runtime cannot see change (a camera's own priority).
  static void NoteChange();

 private:
  friend class Behaviour;
  friend class Scene;
  friend class SceneManager;

  void Register(Behaviour& b);
  void WakeTree(GameObject& root);
  void AwakeAndEnable(Behaviour& b);
  void Disable(Behaviour& b);
  // What its objects ask of it (object_host.h).
  void Attached(Behaviour& b, bool wake) override;
  void ActiveChanged(const std::vector<GameObject*>& changed, bool active) override;
  void OrderChanged() override;
  void FreeDestroyed();
  void WalkPhase(std::size_t index, unsigned char idleBit, void (Behaviour::*call)());
  void CollectSubtree(GameObject& obj, std::vector<GameObject*>& out);
  // A system callback may register another service: walk by index over the
  // systems present when the walk began.
  template <class Fn>
  void ForEachSystem(Fn&& fn) {
    const std::size_t n = systems_.size();
    for (std::size_t i = 0; i < n; ++i) fn(*systems_[i]);
  }

  Clock clock_;
  EventBus events_;
  Log log_{events_};
  Scheduler scheduler_{clock_};
  RoutineRunner routines_{clock_};
  MainThreadQueue mainThread_;
  Random random_;

  std::vector<std::pair<TypeKey, std::shared_ptr<void>>> services_;
  std::vector<System*> systems_;

  SceneManager scenes_{*this, log_, events_};

  std::vector<Behaviour*> behaviours_;
  std::vector<WeakRef<Behaviour>> pendingStart_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  bool compactBehaviours_ = false;
  // The behaviours each per-frame phase walks (fixed step, update, late
  // update), in registration order: behaviours_ less those found idle in it.
  // `candidates` are the ones not idle in the phase, whether or not they can
  // run now; an activation anywhere refilters only them, not every behaviour
  // of the play scene's fifteen levels.
  struct PhaseList {
    std::vector<Behaviour*> candidates;
    std::vector<Behaviour*> members;
    bool candidatesStale = true;
    bool stale = true;
  };
  void IdleChanged();
  std::array<PhaseList, 3> phases_;
  int maxFixedSteps_ = 16;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  bool shutDown_ = false;
};

template <class T>
T& Runtime::AddService(std::unique_ptr<T> service) {
  T& ref = *service;
  std::shared_ptr<T> shared(std::move(service));
  if constexpr (std::is_base_of_v<System, T>) systems_.push_back(&ref);
  services_.emplace_back(TypeKeyOf<T>(), std::move(shared));
  return ref;
}

template <class T>
T* Runtime::FindService() const {
  for (auto& [type, ptr] : services_)
    if (type == TypeKeyOf<T>()) return static_cast<T*>(ptr.get());
  return nullptr;
}

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {

template <class T>
T* Runtime::FindObjectOfType() const {
  for (const Scene* scene : {static_cast<const Scene*>(scenes_.Active()), &scenes_.Persistent()}) {
    if (!scene) continue;
    for (auto& obj : scene->objects_) {
      if (obj->IsDestroyed() || !obj->ActiveInHierarchy()) continue;
      if (T* t = obj->template GetComponent<T>()) return t;
    }
  }
  return nullptr;
}

}  // namespace engine
