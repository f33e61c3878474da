#pragma once
// What the main menu shows: the current full-screen panel and the overlays open
// above it. Its flags are read-only outside it: Show and Open/Close set them,
// each in one place, and MainView calls those only from the calls that also
// animate the change (MainView::GoTo, OpenPopUp, ClosePopUp), so the model and
// the screen cannot part. The back key, the focus navigation of keyboards and
// pads, and state dumps read it here.
//
// MainView shows the flags under their menu names (IsSettingsOn, ...) with
// their meaning: the level panel is current while IsLevelSelectionOn is set,
// IsVehicleSelectionOn stays set beneath it when the player came from the boat
// panel, and so on.
#include <optional>

#include "engine/core/event_bus.h"
#include "game/core/object_ref.h"

namespace game {

enum class MenuPanel { MainMenu, Boats, Levels };

// In the order they are drawn, the last on top.
enum class MenuOverlay { Privacy, Settings, NoCash, WatchAd, Quit, PressAgain };
inline constexpr int kMenuOverlayCount = 6;

// The one thing a back-key press does, by the menu's precedence.
enum class BackAction {
  CloseSettings, CloseWatchAd, CloseNoCash, ToBoats, ToMainMenu, ClosePrivacy, CloseQuit, Quit, PressAgain,
  // Over the menu: a full-screen ad takes the key (as on a phone); the More
  // Games window is closed by it.
  Ignore, CloseMoreGames,
};

const char* MenuPanelName(MenuPanel panel);
const char* MenuOverlayName(MenuOverlay overlay);

class MenuPanels {
 public:
  // The flag of an overlay (PressAgain's is CanQuitGame: the press-again
  // window is open), and of the two selection panels (MainMenu has none).
  const bool& Flag(MenuOverlay overlay) const;
  const bool& Flag(MenuPanel panel) const;
  // What covers the whole menu, outside its own pop-ups; the menu sets these
  // each frame before it answers the back key. Beneath either, no message of
  // the menu can be seen, so the back key never reaches the menu's own order.
  void SetCovers(bool adShowing, bool moreGamesOn) {
    adShowing_ = adShowing;
    moreGamesOn_ = moreGamesOn;
  }

  // The panel the player is on.
  MenuPanel Current() const;
  // Makes `panel` current: the levels keep the boats' flag beneath them.
  void Show(MenuPanel panel);

  bool IsOpen(MenuOverlay overlay) const;
  void Open(MenuOverlay overlay);
  // Closing the privacy notice closes the first launch's too.
  void Close(MenuOverlay overlay);
  // The privacy notice of a first launch: shown, but without IsPrivacyOn, so
  // the back key does not close it; it covers the menu until accepted.
  void OpenFirstRunNotice() { firstRunNotice_ = true; }

  // What a back-key press does now.
  BackAction Back() const;

  // The overlay drawn on top of the open ones, none when only the panel shows.
  std::optional<MenuOverlay> Top() const;

  // The object of each panel and overlay, for TopObject.
  void Place(MenuPanel panel, ObjRef object);
  void Place(MenuOverlay overlay, ObjRef object);
  const ObjRef& Object(MenuOverlay overlay) const { return overlays_[int(overlay)]; }
  const ObjRef& Object(MenuPanel panel) const { return panels_[int(panel)]; }
  // The object whose controls the player can press now: the top overlay's, or
  // the current panel's. A keyboard or pad moves its focus within it.
  engine::GameObject* TopObject() const;

  // {"panel", "overlays", "top"} for state dumps.
  engine::Json Describe() const;

 private:
  bool& MutableFlag(MenuOverlay overlay) { return const_cast<bool&>(Flag(overlay)); }

  bool settings_ = false, quit_ = false, levels_ = false, boats_ = false, noCash_ = false, privacy_ = false,
       watchAd_ = false, pressAgain_ = false, firstRunNotice_ = false, adShowing_ = false, moreGamesOn_ = false;

  ObjRef panels_[3];
  ObjRef overlays_[kMenuOverlayCount];
};

}  // namespace game
