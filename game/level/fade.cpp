#include "game/level/fade.h"

namespace game {

engine::Routine<> FadeThrough(std::function<FadeObjects()> fades, std::function<void()> inTheDark,
                              std::function<void()> afterwards) {
  SetActive(fades().dark, true);
  co_await engine::WaitForSeconds{kFadeDarkSeconds};

  if (inTheDark) inTheDark();
  FadeObjects now = fades();
  SetActive(now.dark, false);
  SetActive(now.clear, true);
  co_await engine::WaitForSeconds{kFadeClearSeconds};

  SetActive(fades().clear, false);
  if (afterwards) afterwards();
}

}  // namespace game
