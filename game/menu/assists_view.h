#pragma once
// The Assists page, reached from the settings pop-up: the captions of the
// sounds, the spoken menus (game/core/narrator.h) and every assist (game/core/assists.h), each a button that steps its
// value, off by default. Each change applies from the next level on and is
// stored at once (flushed) under keys of our own (PrefKeys::ASSIST_*,
// CAPTIONS), never the settings' six. The page shows and changes what is
// stored; what the command line sets for one run comes on top, and the page
// says so.
//
// The back key closes the page before anything under it; MainView asks it
// first.
#include <array>

#include "engine/core/behaviour.h"
#include "game/core/assists.h"
#include "game/core/object_ref.h"

namespace engine {
class Text;
}

namespace game {

class AssistsView : public engine::Behaviour {
 public:
  // The rows, top down; OnAssistClicked takes the row's number.
  enum class Row { Captions, Speech, GameSpeed, MoreTime, AutoThrottle, Sprint, Brake, Throttle };
  static constexpr int kRows = 8;

  ObjRef AssistsPanel;
  // The settings card's footer line, which at a large interface scale reaches
  // below this page's card: put away while the page is open.
  ObjRef SettingsHint;
  // Each row's button caption, which shows its value.
  std::array<engine::Text*, kRows> Values{};
  engine::Text* Message = nullptr;

  bool IsAssistsOn() const;
  void OnAssistsButtonClicked();
  void OnAssistClicked(int row);
  void OnAssistsBackClicked();
  // The back key: closes the page. False when it is not open.
  bool TakeBackKey();

  // "Captions", "Game speed", ...
  static const char* RowLabel(Row row);
  // What the row's button says now: "On", "75 %", "Toggle" ...
  std::string ValueText(Row row) const;

 private:
  void Show();
  void Say();
  Assists assists_;
  bool captions_ = false;
  bool speech_ = false;
};

}  // namespace game
