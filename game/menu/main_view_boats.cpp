// MainView: the boat carousel and the purchase with cash.
#include <string>
#include "engine/i18n/message.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/data_provider.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"
#include "game/menu/click_sound.h"
#include "game/menu/main_view.h"
#include "game/menu/menu_values.h"

namespace game {

namespace {

void Fill(engine::Image* bar, float amount) {
  if (bar) bar->SetFillAmount(amount);
}

}  // namespace

void MainView::SetVehicleDefaults() {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  SelectedVehicleIndex = gm->UpdatedVehicleIndex;
  // A stored index is outside input: one that names no boat shows the first.
  if (SelectedVehicleIndex < 0 || SelectedVehicleIndex >= int(gm->VehiclesDataList.size()) ||
      SelectedVehicleIndex >= int(Vehicles.size())) {
    GameLog().Warning("stored boat index " + std::to_string(SelectedVehicleIndex) +
                      " names no boat; showing the first");
    // Only the view's own index falls back to 0; the GameManager's UpdatedVehicleIndex is left as
    // it was.
    SelectedVehicleIndex = 0;
  }
  SetVehicleProperties();
  // Checked again because with no boat objects even index 0 is out of range.
  if (SelectedVehicleIndex < int(Vehicles.size())) SetActive(Vehicles[std::size_t(SelectedVehicleIndex)], true);
  GameLog().Info(std::to_string(SelectedVehicleIndex));
}

void MainView::SetVehicleProperties() {
  GameManager* gm = GameManager::Instance;
  if (!gm || SelectedVehicleIndex < 0 || SelectedVehicleIndex >= int(gm->VehiclesDataList.size())) return;
  // The boat on show becomes the GameManager's selected one even while locked. What keeps the
  // player from going on with it is the play button, hidden below until it is owned.
  gm->SelectedVehicle = gm->VehiclesDataList[std::size_t(SelectedVehicleIndex)];
  const VehicleItem& boat = *gm->SelectedVehicle;
  Fill(SpeedFillBar, boat.Speed);
  Fill(AcceleraionFillBar, boat.Acceleration);
  Fill(HandlingFillBar, boat.Handling);
  const bool owned = !boat.IsLocked;
  SetActive(OwnedText, owned);
  SetActive(PriceObject, !owned);
  if (!owned && VehiclePriceText) VehiclePriceText->SetMessage(engine::Tr("{1} xp", std::to_string(boat.Price)));
  SetActive(BoatPlayButton, owned);
  SetActive(BuyButton, !owned);
}

void MainView::StepVehicle(int step) {
  const int n = kBoatCount;
  // The loop below indexes up to kBoatCount - 1, so a shorter list is left alone.
  if (int(Vehicles.size()) < n) return;
  for (int k = 0; k < n; ++k) {
    const int from = step > 0 ? k : n - 1 - k;
    // The boat to leave is found by which object is active, not by SelectedVehicleIndex. If none
    // is active, the loop ends and nothing changes.
    if (!IsActive(Vehicles[std::size_t(from)])) continue;
    // Adding n keeps the left side from going negative, as % would then give a negative index.
    // With four boats, next from 3 is (3 + 1 + 4) % 4 = 0 and previous from 0 is (0 - 1 + 4) % 4 =
    // 3.
    const int to = (from + step + n) % n;
    SetActive(Vehicles[std::size_t(from)], false);
    SetActive(Vehicles[std::size_t(to)], true);
    SelectedVehicleIndex = to;
    SetVehicleProperties();
    return;
  }
}

void MainView::NextButtonClick() {
  PlayClick();
  StepVehicle(1);
}

void MainView::PreviousClick() {
  PlayClick();
  StepVehicle(-1);
}

void MainView::OnBuyButtonYesClicked() {
  PlayClick();
  GameManager* gm = Required(GameManager::Instance, "a boat is bought with no game state (GameManager)");
  if (!gm || !gm->SelectedVehicle) return;
  // BuyVehicle decides the purchase; only Bought reaches the lines below, which switch the panel
  // to its owned look. An owned or unknown boat returns without a message.
  switch (gm->BuyVehicle(SelectedVehicleIndex)) {
    case Purchase::Bought: break;
    case Purchase::NotEnoughCash:
      OpenPopUp(MenuOverlay::NoCash);
      return;
    case Purchase::AlreadyOwned:
    case Purchase::NoSuchBoat: return;
  }
  SetActive(BuyButton, false);
  SetActive(BoatPlayButton, true);
  SetActive(OwnedText, true);
  SetActive(PriceObject, false);
  PopUpOnOffPanel(NewVehicleUnlockedMsg);
}

}  // namespace game
