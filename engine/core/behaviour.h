#pragma once
// Game logic attaches to scene objects as behaviours. The runtime calls:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   on every activation (object or behaviour)
//   Start      once, before the first Update of the frame after the first activation
//   FixedUpdate and the trigger callbacks in the 0.02 s fixed step
//   Update, LateUpdate every frame while active and enabled
//   OnDisable  on every deactivation; OnDestroy when destroyed
// A behaviour destroyed before its Start never starts. Routines stop when the
// object is deactivated or destroyed; delayed calls end with the behaviour.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;

class Behaviour {
 public:
  Behaviour() = default;
  virtual ~Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }
  bool HasStarted() const { return started_; }
  // Made when first asked for: most objects are never watched, and two
  // allocations fewer each made a level's scene quicker to build.
  std::weak_ptr<const void> LifeToken() const {
    if (!token_) token_ = std::make_shared<const int>(0);
    return token_;
  }

  // Order within each part of the frame (fixed step, update, late update):
  // lower first, and behaviours of the same priority in the order they were
  // made. Input that others read in the same step runs early (kInputPriority).
  static constexpr int kDefaultPriority = 0;
  static constexpr int kInputPriority = -100;
  int Priority() const { return priority_; }
  void SetPriority(int priority);

  // Delayed call keyed by name on game time; scheduling a pending name again
  // replaces it.
  void Invoke(std::string name, double delaySeconds, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelAllInvokes();
  bool IsInvoking(std::string_view name) const;

  // Runs the routine at once up to its first wait. Starting a name that is
  // running starts a second routine beside it; StopRoutine stops all of that name.
  RoutineHandle StartRoutine(std::string name, Routine<> routine);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(std::string_view name) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A behaviour that does not override one of these is left out of that part
  // of the frame once the base version has run: most objects (texts, images,
  // zones) never do per-frame work, and walking them was the frame's main cost.
  virtual void FixedUpdate() { idlePhases_ |= kIdleFixed; }
  virtual void Update() { idlePhases_ |= kIdleUpdate; }
  virtual void LateUpdate() { idlePhases_ |= kIdleLate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(GameObject& /*zone*/) {}
  virtual void OnTriggerStay(GameObject& /*zone*/) {}
  virtual void OnTriggerExit(GameObject& /*zone*/) {}

 protected:
  // Whether Update has work to do: a behaviour with none (a still picture)
  // says so and is left out of the update walk until it says otherwise.
  void SetUpdateWanted(bool wanted);

 private:
  friend class Runtime;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  // OnEnable ran and OnDisable has not since: a wake that reaches an object
  // already switched on by an earlier Awake must not enable it twice.
  bool enabledNotified_ = false;
  bool destroyed_ = false;
  std::size_t slot_ = 0;
  static constexpr unsigned char kIdleFixed = 1, kIdleUpdate = 2, kIdleLate = 4;
  unsigned char idlePhases_ = 0;
  int priority_ = kDefaultPriority;
  mutable std::shared_ptr<const int> token_;
};

}  // namespace engine
