#pragma once
// A page of the settings too tall for a phone's screen (the Controls and the
// Assists pages, with a finger's height for each row) shows its rows a few at
// a time. Previous and Next step through them, each gone at its end (a
// greyed one would read as lit), and a line between them says where the
// player is ("1/2"). The page opens on its
// first rows whenever its panel is switched on. The rows keep their names and
// operations; only those of the other pages are switched off, so a press or a
// key reaches only what shows.
#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"

namespace engine {
class Text;
}

namespace game {

class MenuPages : public engine::Behaviour {
 public:
  // Each page's objects: its rows' labels, buttons and headings.
  std::vector<ObjRefs> Pages;
  ObjRef PreviousButton, NextButton;
  engine::Text* Where = nullptr;

  int Current() const { return current_; }
  // Shows page `page` (0 is the first), bounded to the pages there are.
  void ShowPage(int page);
  void OnPreviousPageClicked();
  void OnNextPageClicked();
  void OnEnable() override;

 private:
  int current_ = 0;
};

}  // namespace game
