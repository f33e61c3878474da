#pragma once
// The free-cash payment as an operation of its own, for a scene to bind to a
// control or an animation event; no flow of the game calls it. It pays from the
// same pending mark as the ad manager, so a video is paid once whichever of the
// two gets there first. Lives with its scene; a second copy destroys itself.
#include "engine/core/behaviour.h"
#include "game/core/instance.h"

namespace game {

class OnRewardedComplete : public engine::Behaviour {
 public:
  static inline SceneInstance<OnRewardedComplete> Instance;

  // With a free-cash mark pending: clears it and adds 100 to the cash. Silent.
  void GiveReward();

  void Awake() override;
};

}  // namespace game
