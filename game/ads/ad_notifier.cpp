#include "game/ads/ad_notifier.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace game {

AdNotifier::AdNotifier() : thread_([this] { Run(); }) {}

AdNotifier::~AdNotifier() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  idle_.notify_all();
  thread_.join();
}

void AdNotifier::Schedule(double dueRealTime, Delivery delivery) {
  {
    std::lock_guard lock(mutex_);
    Entry entry{dueRealTime, nextOrder_++, std::move(delivery)};
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry, [](const Entry& a, const Entry& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    entries_.insert(at, std::move(entry));
  }
  wake_.notify_one();
}

bool AdNotifier::FrontIsDue() const {
  // The same tolerance as the runtime's waits, so an ad of 3 s shown at a frame
  // ends on the frame at which the waits of 3 s end.
  return !entries_.empty() && entries_.front().due <= now_ + engine::Clock::kEpsilon;
}

void AdNotifier::AdvanceTo(double realTime, bool waitForDelivery) {
  std::unique_lock lock(mutex_);
  now_ = std::max(now_, realTime);
  // Waking the kit's thread on frames with nothing due costs a context switch
  // each: headless runs were spending half their wall time on that alone.
  if (FrontIsDue()) wake_.notify_one();
  if (waitForDelivery) idle_.wait(lock, [this] { return stop_ || (!delivering_ && !FrontIsDue()); });
}

std::size_t AdNotifier::Pending() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

void AdNotifier::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || FrontIsDue(); });
    if (stop_) return;
    Delivery delivery = std::move(entries_.front().delivery);
    entries_.erase(entries_.begin());
    delivering_ = true;
    lock.unlock();
    delivery();
    delivery = nullptr;
    lock.lock();
    delivering_ = false;
    idle_.notify_all();
  }
}

}  // namespace game
