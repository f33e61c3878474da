#pragma once
// The outcome panels' picture of the level just played: its emblem and name,
// the people saved and, on the complete panel, the reward counted up. It fills
// in the first frame its panel shows (active, and grown above scale 0: the
// fail panel waits at scale 0 while active), so it reads the level and the
// rescue count as they stand at the outcome. The texts PlayUI writes
// (EarningText, TotalTImeTakeText, the fail reason) stay PlayUI's: the count
// runs in a label of its own over the reward line, which then shows again.
//
// Room is kept on the card for what a level's records add (best time, a new
// best): the builder leaves a row free for them.
#include <string>
#include <optional>

#include "engine/i18n/message.h"
#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/object_ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class OutcomeCard : public engine::Behaviour {
 public:
  struct LevelLook {
    std::string picture;
    std::string caption;
  };
  // By level Id - 1; a level without one shows its number only.
  std::vector<LevelLook> Looks;
  engine::Image* Emblem = nullptr;
  engine::Text* LevelText = nullptr;
  // One figure per person, in order; those past the count are hidden.
  ObjRefs SavedFigures;
  engine::Text* SavedText = nullptr;
  // Complete panel: the reward line PlayUI writes, and the label that counts
  // up to it over CountSeconds of real time.
  engine::Text* Reward = nullptr;
  engine::Text* CountUp = nullptr;
  double CountSeconds = 1.2;
  // A one-shot played as the panel shows (none when empty).
  std::string ShowSound;

  void LateUpdate() override;

  bool Filled() const { return filled_; }

 private:
  void Fill();
  void Count();

  bool filled_ = false;
  double countFrom_ = -1;
  int target_ = 0;
  std::string suffix_;
  std::optional<engine::Message> countMessage_;
};

}  // namespace game
