#pragma once
// The game's class-wide instances, in one place. Every one is spelled
// `X::Instance` and reads like the pointer it stands for.
//
// SceneInstance<T> is the `Instance` of a play-scene behaviour: the behaviour
// sets it when created, and it reads as empty once that behaviour is destroyed
// (or freed by a runtime's teardown), so no behaviour clears it by hand. It
// reads like the pointer it stands for: `if (PlayUI* ui = PlayUI::Instance)`.
//
// ServiceInstance<T> is the registration of a long-lived service (GameManager,
// SoundManager, HuaweiAdsManager): the first one created registers and
// survives scene loads, a later one is destroyed at once, and Find registers
// one already among the loaded objects when none has registered yet. A
// service that every Part may reach before it woke (GameManager,
// SoundManager) is a ServiceInstance<T, Lookup::FindLoaded>: reading it finds.
#include "engine/core/fault.h"
#include "engine/core/weak_ref.h"
#include "game/core/services.h"

namespace game {

template <class T>
class SceneInstance {
 public:
  SceneInstance& operator=(T* target) {
    ref_ = target;
    return *this;
  }
  T* Get() const { return ref_.Get(); }
  operator T*() const { return ref_.Get(); }  // NOLINT: reads as the pointer, on purpose
  T* operator->() const { return ref_.Get(); }

 private:
  engine::WeakRef<T> ref_;
};

// How a service's Instance reads while none has registered: empty, or by
// finding one among the loaded objects (Find).
enum class Lookup { RegisteredOnly, FindLoaded };

template <class T, Lookup kLookup = Lookup::RegisteredOnly>
class ServiceInstance {
 public:
  ServiceInstance() = default;
  // One registration per service: a copy would be a second, unclaimed one.
  ServiceInstance(const ServiceInstance&) = delete;
  ServiceInstance& operator=(const ServiceInstance&) = delete;

  // The registered service; registers one found among the loaded objects when
  // none is yet. Null when no scene carries one.
  T* Find() const {
    if (!ref_) {
      T* found = Rt().template FindObjectOfType<T>();
      if (!found) return nullptr;
      Register(*found);
    }
    return ref_.Get();
  }
  // The registered one, without looking further.
  T* Registered() const { return ref_.Get(); }
  T* Get() const { return kLookup == Lookup::FindLoaded ? Find() : ref_.Get(); }
  operator T*() const { return Get(); }  // NOLINT: reads as the pointer, on purpose
  T* operator->() const { return Get(); }

  // Called from the service's Awake: registers `self` when none is, leaves it
  // be when it already is, and otherwise destroys its object, returning false
  // (the newcomer then does nothing more).
  bool Claim(T& self) {
    if (!ref_) {
      Register(self);
      return true;
    }
    if (ref_.Get() == &self) return true;
    Rt().Destroy(self.Owner());
    return false;
  }

 private:
  void Register(T& self) const {
    ref_ = &self;
    Rt().GetScenes().DontDestroyOnLoad(self.Owner());
  }

  mutable engine::WeakRef<T> ref_;
};

// An instance the caller cannot do without: one missing is a wiring fault
// (engine/core/fault.h: thrown in debug builds and tests, logged once in
// release), reported with `what` saying who went without it. Null then, and
// the caller refuses the step. Where an instance may rightly be absent (a
// scene built alone, a frame of teardown) the caller tests the pointer itself.
template <class T>
T* Required(T* instance, const char* what) {
  if (!instance) engine::ProgrammingFault(what);
  return instance;
}
template <class I>
auto Required(const I& instance, const char* what) {
  return Required(instance.Get(), what);
}

}  // namespace game
