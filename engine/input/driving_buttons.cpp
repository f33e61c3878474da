/*
 * Keeps the group of the mode in force active by running Show on enabling and on every update, so
 * a mode changed during play takes effect without a call from outside.
 */
#include "engine/input/driving_buttons.h"

#include "engine/core/game_object.h"

namespace engine {

DrivingButtons::DrivingButtons() {
  SetPriority(kInputPriority);
  SetEnabled(false);
}

void DrivingButtons::SetGroup(MobileControlMode mode, GameObject* group) {
  groups_[std::size_t(mode)] = group;
  if (group) group->SetActive(IsActiveAndEnabled() && mode == ModeInForce());
}

GameObject* DrivingButtons::Group(MobileControlMode mode) const { return groups_[std::size_t(mode)].Get(); }

MobileControlMode DrivingButtons::ModeInForce() { return GetMobileControlMode().value_or(kDefaultMode); }

void DrivingButtons::Show(std::optional<MobileControlMode> mode) {
  // An empty `mode` matches no index, so each group goes off; SetActive is called only where the
  // state differs, and empty slots are skipped.
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (GameObject* g = groups_[i].Get(); g && g->ActiveSelf() != (mode && std::size_t(*mode) == i))
      g->SetActive(!g->ActiveSelf());
}

void DrivingButtons::OnEnable() { Show(ModeInForce()); }

void DrivingButtons::Update() { Show(ModeInForce()); }

void DrivingButtons::OnDisable() { Show(std::nullopt); }

}  // namespace engine
