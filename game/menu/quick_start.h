#pragma once
// A stand-in for the main menu until its panels are built: one button per level
// and per boat, locked ones not pressable, and the cash. It does what the menu
// must do on every visit (time scale back to 1, menu music on) and starts the
// play scene with the chosen level and boat.
#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class QuickStart : public engine::Behaviour {
 public:
  std::vector<engine::Button*> LevelButtons;  // catalogue order
  std::vector<engine::Button*> BoatButtons;   // catalogue order
  engine::Text* CashText = nullptr;
  engine::Text* BoatText = nullptr;

  void Start() override;
  void OnLevelClicked(int level);
  void OnBoatClicked(int boat);

 private:
  void Refresh();
  int boat_ = 1;
};

}  // namespace game
