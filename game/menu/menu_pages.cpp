/*
 * All paging goes through ShowPage, which bounds the number first, then sets rows, buttons and
 * label from the bounded result.
 */
#include "game/menu/menu_pages.h"

#include <algorithm>
#include <string>

#include "engine/ui/text.h"
#include "game/menu/click_sound.h"

namespace game {

void MenuPages::ShowPage(int page) {
  const int count = int(Pages.size());
  // With no pages the inner max holds the upper bound at 0, as std::clamp needs a high no lower
  // than its low.
  current_ = std::clamp(page, 0, std::max(count - 1, 0));
  for (int i = 0; i < count; ++i)
    for (const ObjRef& obj : Pages[std::size_t(i)]) SetActive(obj, i == current_);
  SetActive(PreviousButton, current_ > 0);
  SetActive(NextButton, current_ + 1 < count);
  if (Where) Where->SetText(std::to_string(current_ + 1) + "/" + std::to_string(count));
}

void MenuPages::OnPreviousPageClicked() {
  PlayClick();
  ShowPage(current_ - 1);
}

void MenuPages::OnNextPageClicked() {
  PlayClick();
  ShowPage(current_ + 1);
}

void MenuPages::OnEnable() { ShowPage(0); }

}  // namespace game
