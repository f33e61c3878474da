#pragma once
// The level director: switches the music to the play loops, switches on the
// selected level's content, places the boat and the rescuer, runs the opening,
// and moves the player between the on-foot, boat and dummy-boat phases, each
// behind a fade of 2 s plus 1 s on game time.
#include <array>
#include <memory>

#include "engine/core/behaviour.h"
#include "game/core/data_provider.h"
#include "game/core/object_ref.h"
#include "game/level/fade.h"
#include "game/core/instance.h"
#include "game/core/play_state.h"

namespace game {

class LevelManager : public engine::Behaviour, public PlayState {
 public:
  static inline SceneInstance<LevelManager> Instance;
  // The opening runs this long before the first fade begins.
  static constexpr double kOpeningSeconds = 5;
  // The arrow gets its first target this long after the opening ends, once the
  // fade has cleared.
  static constexpr double kArrowDelaySeconds = 3;
  // Every phase change darkens for kFadeDarkSeconds, then clears for
  // kFadeClearSeconds (fade.h).

  ObjRef ThirdPersonObject;
  ObjRef ThirdPersonPlayer;
  ObjRef ThirdPersonControls;
  ObjRef BoatControls;
  ObjRef BlackIn;
  ObjRef BlackOut;
  ObjRef DummyBoat;
  std::array<ObjRef, kBoatCount> ThirdPersonPositionOnDummyBoat;
  ObjRef BoatCamera;
  ObjRef Arrow;
  std::array<ObjRef, kBoatCount> Boats;
  std::array<ObjRef, kBoatCount> DummyBoats;
  std::array<ObjRef, kLevelCount> Levels;
  int Level = 0;
  int Boat = 0;
  // The vehicle controller's on-screen driving buttons on the interface object,
  // enabled when the boat phase begins.
  engine::Behaviour* DrivingButtons = nullptr;

  void SetLevel();
  void SetBoat() {}
  void SetBoatAndThirdPersonPositions();
  void DisableAnimatedCamera();
  void SetArrowTarget();
  void SetBoatControls();
  void SetDummyBoat();
  // The fade objects every phase change (and the boat's boarding) goes through.
  FadeObjects Fades() const;
  // The boat of this level, the one selected (Boat); null when Boat names none.
  // The director, the arrow, the cameras and the autopilot all ask here.
  engine::GameObject* SelectedBoat() const;

  // The play state (play_state.h), which everyone else asks through PlayState::Current().
  PlayPhase Phase() const override;
  engine::GameObject* ControlTarget() const override;
  bool FadeOn() const override { return *fadesRunning_ > 0; }

  void Awake() override;
  void Start() override;

 private:
  engine::Routine<> EnableThirdPersonPlayerAndControls();
  engine::Routine<> EnableBoatControls();
  engine::Routine<> EnableThirdPersonPlayerAndDummyBoat();

  // The phase the last phase change switched to; Phase() adds the outcome.
  PlayPhase controlPhase_ = PlayPhase::Opening;
  std::shared_ptr<int> fadesRunning_ = std::make_shared<int>(0);
};

}  // namespace game
