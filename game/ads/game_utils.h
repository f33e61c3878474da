#pragma once
// The game's fixed amounts.
namespace game {

struct GameUtils {
  // What a completed free-cash video pays.
  static constexpr int FREE_CASH_REWARD = 100;
  // Kept with the amounts, but no flow pays it: the free-cash video pays
  // FREE_CASH_REWARD.
  static constexpr int VIDEO_AD_REWARD = 300;
};

}  // namespace game
