/*
 * Runs a whole fade as one coroutine and holds a shared counter up for as long as the coroutine's
 * frame lives.
 */
#include "game/level/fade.h"

namespace game {

namespace {

// Lives in the routine's frame, so a fade stopped with its owner is counted off.
class FadeCount {
 public:
  explicit FadeCount(std::shared_ptr<int> running) : running_(std::move(running)) {
    if (running_) ++*running_;
  }
  // A copy would count off a second time for one counting on.
  FadeCount(const FadeCount&) = delete;
  FadeCount& operator=(const FadeCount&) = delete;
  ~FadeCount() {
    if (running_) --*running_;
  }

 private:
  std::shared_ptr<int> running_;
};

}  // namespace

engine::Routine<> FadeThrough(std::function<FadeObjects()> fades, std::function<void()> inTheDark,
                              std::function<void()> afterwards) {
  const FadeObjects first = fades();
  const FadeCount counted(first.running);
  SetActive(first.dark, true);
  co_await engine::WaitForSeconds{kFadeDarkSeconds};

  if (inTheDark) inTheDark();
  // Asked only after the change has run, so objects the change replaced are the ones switched
  // here.
  FadeObjects now = fades();
  SetActive(now.dark, false);
  SetActive(now.clear, true);
  co_await engine::WaitForSeconds{kFadeClearSeconds};

  SetActive(fades().clear, false);
  if (afterwards) afterwards();
}

}  // namespace game
