#pragma once
// A handle to a scene object or behaviour that reads as empty once the target is
// destroyed, even after its memory is gone. Long-lived services use it to notice
// that a registered instance went away with its scene.
#include <memory>

namespace engine {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* target) : ptr_(target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) token_ = target->LifeToken();
  }
  T* Get() const {
    if (!ptr_ || token_.expired() || ptr_->IsDestroyed()) return nullptr;
    return ptr_;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const T* other) const { return Get() == other; }
  void Reset() { *this = WeakRef(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace engine
