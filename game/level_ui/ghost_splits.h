#pragma once
// The race against the best run: at each rescue and at the finish, how far
// ahead of the best run with this level and boat the player is, in seconds
// of countdown, beside the clock: "-1.24 Sec" in green when ahead, "+0.87 Sec"
// in red when behind, for ShowSeconds of real time. A rescue is the counter
// going up (a boat's two passengers are one rescue); the best run's rescues
// are kept with its time (PrefKeys::SplitKey), written when a run sets a new
// best, and raced only while they belong to the best time stored. Runs with
// assists race nothing here (their best is kept apart). A split made behind
// a fade (passengers boarding) shows once the fade has cleared.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "game/core/object_ref.h"

namespace engine {
class Text;
struct Message;
}  // namespace engine

namespace game {

class GhostSplits : public engine::Behaviour {
 public:
  static constexpr engine::Color kAhead{0.35f, 0.95f, 0.4f, 1};
  static constexpr engine::Color kBehind{1.0f, 0.4f, 0.35f, 1};

  engine::Text* SplitText = nullptr;
  double ShowSeconds = 3;

  // The best run's rescues, countdown milliseconds; empty when there is none to race.
  const std::vector<int>& Best() const { return best_; }
  const std::vector<int>& ThisRun() const { return mine_; }
  // "+0.87 Sec" behind, "-1.24 Sec" ahead (or level).
  static std::string SplitWords(int behindMs);
  static engine::Message SplitMessage(int behindMs);

  void Start() override;
  void LateUpdate() override;

 private:
  void Show(int behindMs);

  // A split made behind a phase fade shows once the fade has cleared.
  bool Covered() const;

  std::vector<int> best_, mine_;
  std::optional<int> pending_;
  int seenRescued_ = 0;
  bool finished_ = false;
  double shownAt_ = -1;
};

}  // namespace game
