#include "game/menu/menu_panels.h"

namespace game {

const char* MenuPanelName(MenuPanel panel) {
  switch (panel) {
    case MenuPanel::MainMenu: return "main menu";
    case MenuPanel::Boats: return "boats";
    case MenuPanel::Levels: return "levels";
  }
  return "?";
}

const char* MenuOverlayName(MenuOverlay overlay) {
  switch (overlay) {
    case MenuOverlay::Privacy: return "privacy";
    case MenuOverlay::Settings: return "settings";
    case MenuOverlay::NoCash: return "no cash";
    case MenuOverlay::WatchAd: return "free cash";
    case MenuOverlay::Quit: return "quit";
    case MenuOverlay::PressAgain: return "press again";
  }
  return "?";
}

MenuPanel MenuPanels::Current() const {
  if (IsLevelSelectionOn) return MenuPanel::Levels;
  if (IsVehicleSelectionOn) return MenuPanel::Boats;
  return MenuPanel::MainMenu;
}

void MenuPanels::Show(MenuPanel panel) {
  switch (panel) {
    case MenuPanel::MainMenu:
      IsLevelSelectionOn = false;
      IsVehicleSelectionOn = false;
      break;
    case MenuPanel::Boats:
      IsLevelSelectionOn = false;
      IsVehicleSelectionOn = true;
      break;
    case MenuPanel::Levels:
      // Reached from the boats, their flag stays set beneath; opened straight
      // after a next-level choice, it stays as it was.
      IsLevelSelectionOn = true;
      break;
  }
}

bool& MenuPanels::Flag(MenuOverlay overlay) {
  switch (overlay) {
    case MenuOverlay::Privacy: return IsPrivacyOn;
    case MenuOverlay::Settings: return IsSettingsOn;
    case MenuOverlay::NoCash: return IsUnlockAllOn;
    case MenuOverlay::WatchAd: return IsWatchAdOn;
    case MenuOverlay::Quit: return IsQuitOn;
    case MenuOverlay::PressAgain: break;
  }
  return CanQuitGame;
}

bool MenuPanels::IsOpen(MenuOverlay overlay) const {
  return Flag(overlay) || (overlay == MenuOverlay::Privacy && FirstRunNotice);
}

void MenuPanels::Open(MenuOverlay overlay) { Flag(overlay) = true; }

void MenuPanels::Close(MenuOverlay overlay) {
  Flag(overlay) = false;
  if (overlay == MenuOverlay::Privacy) FirstRunNotice = false;
}

BackAction MenuPanels::Back() const {
  // A quit must follow a press-again message the player could see: not one
  // hidden beneath an ad or the More Games window.
  if (AdShowing) return BackAction::Ignore;
  if (MoreGamesOn) return BackAction::CloseMoreGames;
  // On a selection panel only what that panel can hold is looked at; the
  // privacy notice, the quit confirmation and the press-again window belong to
  // the main menu.
  if (IsLevelSelectionOn) {
    if (IsSettingsOn) return BackAction::CloseSettings;
    if (IsWatchAdOn) return BackAction::CloseWatchAd;
    return BackAction::ToBoats;
  }
  if (IsVehicleSelectionOn) {
    if (IsSettingsOn) return BackAction::CloseSettings;
    if (IsWatchAdOn) return BackAction::CloseWatchAd;
    if (IsUnlockAllOn) return BackAction::CloseNoCash;
    return BackAction::ToMainMenu;
  }
  if (IsPrivacyOn) return BackAction::ClosePrivacy;
  if (IsSettingsOn) return BackAction::CloseSettings;
  if (IsWatchAdOn) return BackAction::CloseWatchAd;
  if (IsQuitOn) return BackAction::CloseQuit;
  if (CanQuitGame) return BackAction::Quit;
  return BackAction::PressAgain;
}

std::optional<MenuOverlay> MenuPanels::Top() const {
  for (int i = kMenuOverlayCount - 1; i >= 0; --i)
    if (IsOpen(MenuOverlay(i))) return MenuOverlay(i);
  return std::nullopt;
}

void MenuPanels::Place(MenuPanel panel, ObjRef object) { panels_[int(panel)] = std::move(object); }

void MenuPanels::Place(MenuOverlay overlay, ObjRef object) { overlays_[int(overlay)] = std::move(object); }

engine::GameObject* MenuPanels::TopObject() const {
  // The press-again message is a line of text, not a dialog: it takes no
  // presses, so what lies under it does.
  for (int i = kMenuOverlayCount - 1; i >= 0; --i)
    if (MenuOverlay(i) != MenuOverlay::PressAgain && IsOpen(MenuOverlay(i))) return overlays_[i].Get();
  return panels_[int(Current())].Get();
}

engine::Json MenuPanels::Describe() const {
  engine::Json overlays = engine::Json::array();
  for (int i = 0; i < kMenuOverlayCount; ++i)
    if (IsOpen(MenuOverlay(i))) overlays.push_back(MenuOverlayName(MenuOverlay(i)));
  const std::optional<MenuOverlay> top = Top();
  return {{"panel", MenuPanelName(Current())},
          {"overlays", overlays},
          {"top", top ? engine::Json(MenuOverlayName(*top)) : engine::Json(nullptr)}};
}

}  // namespace game
