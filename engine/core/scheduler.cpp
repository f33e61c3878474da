/*
 * Keeps delayed calls in one unsorted vector and runs those whose time on the game clock has come.
 * Outside a dispatch a cancelled entry is erased at once. During one it is only marked, and RunDue
 * sweeps the marked entries when its loop is done.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/clock.h"

namespace engine {

void Scheduler::Schedule(const Behaviour* owner, std::string name, double delaySeconds,
                         std::function<void()> fn) {
  Cancel(owner, name);
  entries_.push_back({owner, std::move(name), clock_.Time() + std::max(0.0, delaySeconds),
                      nextSeq_++, std::move(fn)});
}

void Scheduler::Cancel(const Behaviour* owner, std::string_view name) {
  for (auto& e : entries_)
    if (e.owner == owner && e.name == name) e.cancelled = true;
  if (!dispatching_) std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

void Scheduler::CancelAll(const Behaviour* owner) {
  for (auto& e : entries_)
    if (e.owner == owner) e.cancelled = true;
  if (!dispatching_) std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

bool Scheduler::IsPending(const Behaviour* owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.owner == owner && e.name == name;
  });
}

std::size_t Scheduler::Count() const {
  return std::count_if(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.cancelled; });
}

void Scheduler::RunDue() {
  // The epsilon lets a call run in the frame whose time falls short of the due time by rounding
  // alone.
  const double now = clock_.Time() + Clock::kEpsilon;
  // The due calls are picked before the first one runs, so a call scheduled with delay 0 from
  // inside another waits for the next RunDue. Equal times run in the order of scheduling.
  std::vector<std::pair<double, std::uint64_t>> due;
  for (auto& e : entries_)
    if (!e.cancelled && e.due <= now) due.emplace_back(e.due, e.seq);
  if (due.empty()) return;
  std::sort(due.begin(), due.end());
  dispatching_ = true;
  for (auto& [time, seq] : due) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [s = seq](const Entry& e) { return e.seq == s; });
    if (it == entries_.end() || it->cancelled) continue;
    // Marked before it runs, so the key no longer counts as pending inside the call and may be
    // scheduled again there.
    it->cancelled = true;
    auto fn = std::move(it->fn);
    // The call may schedule more entries and so move the vector under us.
    fn();
  }
  dispatching_ = false;
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
