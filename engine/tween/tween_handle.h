#pragma once
// A started tween, seen from outside: a slot and a generation. A handle to a
// tween that ended or was killed reads as inactive and its setters do nothing,
// even once the slot serves a newer tween. The setters act on the running tween
// and return the handle, so they chain after a start:
//   auto h = ScaleTo(obj, {1, 1, 1}, 0.3f, Ease::OutBack).SetRealTime(true).OnComplete(done);
// A tween first moves in the frame after it was started, so setters chained
// onto the start always apply from its first step.
#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace engine {

// Game time stands still at time scale 0; real time goes on while paused.
enum class TweenClock { Game, Real };

class [[nodiscard]] TweenHandle {
 public:
  static constexpr int kIndexBits = 16;
  static constexpr std::uint32_t kMaxGeneration = (1u << (31 - kIndexBits)) - 1;

  TweenHandle() = default;
  TweenHandle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

  // A positive int for code that keeps tween ids as numbers; 0 is no tween.
  int Id() const { return int((generation_ << kIndexBits) | index_); }
  static TweenHandle FromId(int id);

  bool Empty() const { return generation_ == 0; }
  bool IsActive() const;
  bool Kill() const;

  const TweenHandle& OnComplete(std::function<void()> fn) const;
  const TweenHandle& SetEase(Ease ease) const;
  // Number of cycles; -1 repeats without end. Each cycle restarts from the
  // tween's start value.
  const TweenHandle& SetLoops(int loops) const;
  const TweenHandle& SetUpdate(TweenClock clock) const;
  const TweenHandle& SetRealTime(bool real) const {
    return SetUpdate(real ? TweenClock::Real : TweenClock::Game);
  }
  // Seconds before the first cycle, on the tween's clock.
  const TweenHandle& SetDelay(double seconds) const;

  std::uint32_t Index() const { return index_; }
  std::uint32_t Generation() const { return generation_; }
  bool operator==(const TweenHandle&) const = default;

 private:
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
