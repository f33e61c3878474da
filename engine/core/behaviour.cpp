/*
 * Forwards a behaviour's requests to the current runtime: delayed calls go to its scheduler and
 * routines to its routine runner, both keyed by this behaviour and a name. Priority, idle and
 * enabled state stay here as plain fields. Their setters return early when nothing would change,
 * store the new value first and then tell the runtime, skipping that notice while there is no
 * owner or no runtime.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

Transform& Behaviour::GetTransform() const { return owner_->GetTransform(); }

bool Behaviour::IsActiveAndEnabled() const {
  return !destroyed_ && enabled_ && owner_ && owner_->ActiveInHierarchy();
}

void Behaviour::SetPriority(int priority) {
  if (priority_ == priority) return;
  priority_ = priority;
  if (owner_ && Runtime::HasCurrent()) Runtime::Current().OrderChanged();
}

void Behaviour::SetUpdateWanted(bool wanted) {
  const bool idle = (idlePhases_ & kIdleUpdate) != 0;
  // The bit means idle, the opposite of wanted. With wanted true and the bit clear, false == false
  // returns early.
  if (idle == !wanted) return;
  idlePhases_ = static_cast<unsigned char>(wanted ? idlePhases_ & ~kIdleUpdate : idlePhases_ | kIdleUpdate);
  if (owner_ && Runtime::HasCurrent()) Runtime::Current().IdleChanged();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  // Sent for inactive objects too, whereas the lifecycle calls below need an active object in a
  // live scene.
  if (owner_ && Runtime::HasCurrent()) Runtime::Current().OrderChanged();
  if (!owner_ || !owner_->ActiveInHierarchy() || !owner_->GetScene().IsLive()) return;
  Runtime& rt = Runtime::Current();
  if (enabled) {
    rt.AwakeAndEnable(*this);
  } else if (awoken_ && enabledNotified_) {
    // OnDisable answers only an earlier OnEnable. The flag is cleared first, so that code run by
    // OnDisable finds the pair already closed.
    enabledNotified_ = false;
    OnDisable();
  }
}

void Behaviour::Invoke(std::string name, double delaySeconds, std::function<void()> fn) {
  if (destroyed_) return;
  Runtime::Current().GetScheduler().Schedule(this, std::move(name), delaySeconds, std::move(fn));
}

void Behaviour::CancelInvoke(std::string_view name) {
  Runtime::Current().GetScheduler().Cancel(this, name);
}

void Behaviour::CancelAllInvokes() { Runtime::Current().GetScheduler().CancelAll(this); }

bool Behaviour::IsInvoking(std::string_view name) const {
  return Runtime::Current().GetScheduler().IsPending(this, name);
}

RoutineHandle Behaviour::StartRoutine(std::string name, Routine<> routine) {
  // Like a switched-off object, a destroyed one runs nothing.
  if (destroyed_ || !owner_ || !owner_->ActiveInHierarchy()) return RoutineHandle();
  return Runtime::Current().GetRoutines().Start(this, std::move(name), std::move(routine));
}

void Behaviour::StopRoutine(std::string_view name) { Runtime::Current().GetRoutines().Stop(this, name); }

void Behaviour::StopAllRoutines() { Runtime::Current().GetRoutines().StopAll(this); }

bool Behaviour::IsRoutineRunning(std::string_view name) const {
  return Runtime::Current().GetRoutines().IsRunning(this, name);
}

}  // namespace engine
