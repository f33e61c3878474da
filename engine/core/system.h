#pragma once
// An engine module that the frame loop drives (physics, tweens, web requests,
// audio). Systems are registered as runtime services and called in the order
// they were added.
namespace engine {

class GameObject;

class System {
 public:
  virtual ~System() = default;
  // Once per frame, before the fixed steps: where the player's input is turned
  // into what the frame's behaviours read.
  virtual void EarlyUpdate() {}
  // Each 0.02 s of game time, before the behaviours' FixedUpdate.
  virtual void BeforeFixedStep() {}
  // Each 0.02 s of game time, after the behaviours' FixedUpdate.
  virtual void FixedStep(double /*dt*/) {}
  // Once per frame, after Update and the routines.
  virtual void Update() {}
  virtual void LateUpdate() {}
  // The object left the hierarchy's active set, or came back into it.
  virtual void OnActiveChanged(GameObject& /*obj*/, bool /*active*/) {}
  // The object is being destroyed; drop every reference to it now.
  virtual void OnDestroyed(GameObject& /*obj*/) {}
  // Normal quit (never on a kill).
  virtual void OnQuit() {}
};

}  // namespace engine
