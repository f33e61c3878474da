#pragma once
// A level list of its own, without description, status labels, hint or play
// control: when its object is created it shows the cash stored under
// "KRBN_Curreny" (which nothing writes, so 0), unlocks the look of the unlocked
// levels and pre-selects the last of the leading run of unlocked levels.
// Nothing in the game places it.
#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"

namespace engine {
class Text;
}

namespace game {

class LevelSelection : public engine::Behaviour {
 public:
  engine::Text* CurrencyText = nullptr;
  ObjRefs Levels;
  ObjRefs LevelButtonGlow;
  int MaxLevelUnlockedIndex = 0;

  void SetData();
  void CheckLevelsStatus();
  void GetMaxLevelUnlockedIndex();
  void OnLevelButtonClick(int level);

  void Awake() override;
};

}  // namespace game
