#pragma once
// Tweens: a property of a scene object animated towards a target over a
// duration, on game time or real time. Every tween advances in the system's
// Update, first in the frame after it was started; its last step lands exactly
// on the target and runs the completion callback in that same frame. A killed
// tween stops where it is and never calls back. Tweens go on while their object
// is inactive, as a hidden pop-up's does; destroying the owner kills them at
// once. Callbacks may start and kill tweens while the system dispatches:
// killing only marks, and a tween started then waits for the next frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_handle.h"

namespace engine {

class Clock;
class GameObject;
class Log;
class Random;
class Runtime;

class TweenSystem : public System {
 public:
  explicit TweenSystem(Runtime& runtime);
  ~TweenSystem() override;

  // The local height, from its value at the start; with snapping each step is
  // rounded to whole units.
  TweenHandle MoveLocalY(GameObject& obj, float target, float duration, Ease ease = Ease::OutQuad,
                         bool snapping = false);
  // The local scale, from its value at the start.
  TweenHandle ScaleTo(GameObject& obj, Vec3 target, float duration, Ease ease = Ease::OutQuad);
  // Shakes the local scale around its value at the start: `vibrato` random
  // offsets a second of at most `strength` on each axis, each turned from the
  // reverse of the previous one by up to `randomness` degrees, and back to the
  // start value at the end of every cycle. `fadeOut` shrinks the offsets
  // towards the end of each cycle. Offsets come from the runtime's Random.
  TweenHandle ShakeScale(GameObject& obj, float duration, float strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
  // Any float, handed to `apply` every step; the owner only bounds its life.
  TweenHandle Value(GameObject& owner, float from, float to, float duration,
                    std::function<void(float)> apply, Ease ease = Ease::OutQuad);

  bool Kill(TweenHandle handle);
  bool Kill(int id) { return Kill(TweenHandle::FromId(id)); }
  // Returns how many were killed.
  int KillAll(const GameObject& obj);
  bool IsActive(TweenHandle handle) const { return Find(handle) != nullptr; }
  std::size_t ActiveCount() const { return liveCount_; }

  void Update() override;
  void OnDestroyed(GameObject& obj) override;

 private:
  friend class TweenHandle;
  struct Tween;

  Tween* Find(TweenHandle handle);
  // In the current runtime's system, for the handle's setters.
  static Tween* FindCurrent(TweenHandle handle);
  const Tween* Find(TweenHandle handle) const;
  TweenHandle Allocate(GameObject& owner, float duration);
  void MarkDying(std::uint32_t index);
  void Release(std::uint32_t index);
  bool Advance(Tween& t, double dt);
  void Begin(Tween& t);
  void Apply(Tween& t, double progress);
  void NewShakeCycle(Tween& t);

  const Clock& clock_;
  Random& random_;
  Log& log_;
  // Boxed so that a tween stays put while callbacks start others.
  std::vector<std::unique_ptr<Tween>> slots_;
  // Oldest freed first, so a slot's generation turns over as slowly as possible.
  std::deque<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> dying_;
  std::unordered_map<const GameObject*, int> perOwner_;
  std::size_t liveCount_ = 0;
  bool dispatching_ = false;
};

// The current runtime's tween system, added to it on first use.
TweenSystem& Tweens();

TweenHandle MoveLocalY(GameObject& obj, float target, float duration, Ease ease = Ease::OutQuad,
                       bool snapping = false);
TweenHandle ScaleTo(GameObject& obj, Vec3 target, float duration, Ease ease = Ease::OutQuad);
TweenHandle ShakeScale(GameObject& obj, float duration, float strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

}  // namespace engine
