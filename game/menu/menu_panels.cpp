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
  if (levels_) return MenuPanel::Levels;
  if (boats_) return MenuPanel::Boats;
  return MenuPanel::MainMenu;
}

void MenuPanels::Show(MenuPanel panel) {
  switch (panel) {
    case MenuPanel::MainMenu:
      levels_ = false;
      boats_ = false;
      break;
    case MenuPanel::Boats:
      levels_ = false;
      boats_ = true;
      break;
    case MenuPanel::Levels:
      // Reached from the boats, their flag stays set beneath; opened straight
      // after a next-level choice, it stays as it was.
      levels_ = true;
      break;
  }
}

const bool& MenuPanels::Flag(MenuOverlay overlay) const {
  switch (overlay) {
    case MenuOverlay::Privacy: return privacy_;
    case MenuOverlay::Settings: return settings_;
    case MenuOverlay::NoCash: return noCash_;
    case MenuOverlay::WatchAd: return watchAd_;
    case MenuOverlay::Quit: return quit_;
    case MenuOverlay::PressAgain: break;
  }
  return pressAgain_;
}

const bool& MenuPanels::Flag(MenuPanel panel) const {
  static constexpr bool kMainMenuHasNoFlag = false;
  switch (panel) {
    case MenuPanel::Levels: return levels_;
    case MenuPanel::Boats: return boats_;
    case MenuPanel::MainMenu: break;
  }
  return kMainMenuHasNoFlag;
}

bool MenuPanels::IsOpen(MenuOverlay overlay) const {
  return Flag(overlay) || (overlay == MenuOverlay::Privacy && firstRunNotice_);
}

void MenuPanels::Open(MenuOverlay overlay) { MutableFlag(overlay) = true; }

void MenuPanels::Close(MenuOverlay overlay) {
  MutableFlag(overlay) = false;
  if (overlay == MenuOverlay::Privacy) firstRunNotice_ = false;
}

BackAction MenuPanels::Back() const {
  // A quit must follow a press-again message the player could see: not one
  // hidden beneath an ad or the More Games window.
  if (adShowing_) return BackAction::Ignore;
  if (moreGamesOn_) return BackAction::CloseMoreGames;
  // On a selection panel only what that panel can hold is looked at; the
  // privacy notice, the quit confirmation and the press-again window belong to
  // the main menu.
  if (levels_) {
    if (settings_) return BackAction::CloseSettings;
    if (watchAd_) return BackAction::CloseWatchAd;
    return BackAction::ToBoats;
  }
  if (boats_) {
    if (settings_) return BackAction::CloseSettings;
    if (watchAd_) return BackAction::CloseWatchAd;
    if (noCash_) return BackAction::CloseNoCash;
    return BackAction::ToMainMenu;
  }
  if (privacy_) return BackAction::ClosePrivacy;
  if (settings_) return BackAction::CloseSettings;
  if (watchAd_) return BackAction::CloseWatchAd;
  if (quit_) return BackAction::CloseQuit;
  if (pressAgain_) return BackAction::Quit;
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
