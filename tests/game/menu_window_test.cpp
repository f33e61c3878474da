// links: rb_game rb_front_sdl
// The menu in a real window on an X display, driven by pointer and Escape events
// through SDL's event queue: each panel and pop-up is drawn and shows what it
// should. Starts Xvfb on a display of its own; skipped without it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/front/sdl/screenshot.h"
#include "engine/front/sdl/sdl_window.h"
#include "engine/ui/ui_rect.h"
#include "game/scenes/game_runtime.h"
#include "support/temp_dir.h"
#include "support/game_window.h"
#include "support/window_test.h"
#include "support/test_window.h"
#include "support/window_driver_leaks.h"


namespace {

namespace fs = std::filesystem;
using engine::Vec2;

struct Rgb {
  int r, g, b;
};

// The menu's colours, as the scene paints them.
constexpr Rgb kGreen{41, 173, 77};
constexpr Rgb kOrange{245, 143, 31};
constexpr Rgb kGold{255, 209, 51};

// Adds up the differences of the three channels and ignores alpha. Gold and orange differ by 10 +
// 66 + 20 = 96, so neither passes for the other, even at the 60 that Count allows.
bool Near(SDL_Color c, Rgb want, int tolerance = 40) {
  return std::abs(c.r - want.r) + std::abs(c.g - want.g) + std::abs(c.b - want.b) <= tolerance;
}

// Turns object paths into canvas points, and those into window pixels, used both for the events it
// sends and for reading the pictures back. Events only wait in SDL's queue until a Frame() runs,
// so each input here pushes first and then draws.
class MenuWindow : public testing_support::GameWindow {
 public:
  explicit MenuWindow(const fs::path& data) {
    game::RunSetup setup;
    setup.dataDir = data;
    setup.game.bannerAdId = "sim-banner";
    setup.game.interstitialAdId = "sim-interstitial";
    setup.game.rewardAdId = "sim-rewarded";
    Start(setup);
  }

  SDL_Point Pixel(Vec2 canvas) const {
    const Vec2 w = Window().Mapping().CanvasToWindow(canvas);
    return {int(w.x), int(w.y)};
  }
  // Dereferences the result of Find, so the path must exist; Click checks that before it calls
  // this.
  Vec2 CenterOf(const std::string& path) { return engine::CanvasCenter(*Rt().Find(path)); }
  // A point of the face near its top-left corner, clear of the caption.
  Vec2 FaceOf(const std::string& path) {
    const auto* rect = Rt().Find(path)->GetComponent<engine::UiRect>();
    const Vec2 c = rect->CanvasCenter(), s = rect->CanvasSize();
    // Canvas y grows upwards. The offsets are shares of the full size measured from the centre, so
    // the point lies 8% of the width in from the left and 12% of the height below the top: 16 and
    // 6 units on a 200 by 50 button.
    return {c.x - s.x * 0.42f, c.y + s.y * 0.38f};
  }

  // A left click at the centre of the object, as a mouse would send it, then
  // the pointer leaves so that no hover tint stays on the picture.
  void Click(const std::string& path) {
    // A failed ASSERT returns from Click alone; the test goes on with its next step, so later
    // failures may only follow from this one.
    ASSERT_NE(Rt().Find(path), nullptr) << path;
    // Taken once, so the release lands on the same pixel as the press even if the button moves or
    // changes size in between.
    const SDL_Point p = Pixel(CenterOf(path));
    Push(SDL_MOUSEBUTTONDOWN, p);
    Frame();
    Push(SDL_MOUSEBUTTONUP, p);
    Frame();
    Push(SDL_MOUSEMOTION, {1, 1});
    Frame();
  }
  void Escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    Frame();
    // SDL_PushEvent copies the event, so the same one can be turned into the release. A frame runs
    // between the two, so press and release reach the game separately.
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
    Frame();
  }

  // The next frame drawn, read back; kept as a PNG when RB_MENU_SHOTS names a folder.
  // The next frame drawn, read back; kept as a PNG when RB_MENU_SHOTS names a folder.
  engine::Screenshot Shot(const std::string& name) {
    engine::Screenshot shot = GameWindow::Shot();
    // An empty variable counts as unset. A failed write is reported as a test failure, but the
    // picture is still returned for the checks.
    if (const char* dir = std::getenv("RB_MENU_SHOTS"); dir && *dir) {
      std::string error;
      EXPECT_TRUE(engine::WritePng(shot, (fs::path(dir) / (name + ".png")).string(), error)) << error;
    }
    return shot;
  }

  SDL_Color At(const engine::Screenshot& shot, Vec2 canvas) const {
    const SDL_Point p = Pixel(canvas);
    return shot.At(p.x, p.y);
  }
  // How many pixels of the object's box are near `want`.
  int Count(const engine::Screenshot& shot, const std::string& path, Rgb want) {
    engine::GameObject* obj = Rt().Find(path);
    const auto* rect = obj->GetComponent<engine::UiRect>();
    const Vec2 c = rect->CanvasCenter(), s = rect->CanvasSize();
    // The top-left corner has the larger canvas y but the smaller pixel y, hence the plus for `a`
    // and the minus for `b`; swapped, the loops would never run and every count would be 0.
    const SDL_Point a = Pixel({c.x - s.x / 2, c.y + s.y / 2}), b = Pixel({c.x + s.x / 2, c.y - s.y / 2});
    int n = 0;
    for (int y = a.y; y < b.y; ++y)
      for (int x = a.x; x < b.x; ++x) n += Near(shot.At(x, y), want, 60);
    return n;
  }

 private:
  void Push(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates must go into the member that matches the type;
    // anything but motion is filled in as a left button event.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = p.x;
      e.motion.y = p.y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = p.x;
      e.button.y = p.y;
    }
    SDL_PushEvent(&e);
  }
};

const std::string kMain = "Canvas/MenuPannel/MainMenuPanel/";
const std::string kBoat = "Canvas/MenuPannel/BoatPanel/";
const std::string kLevels = "Canvas/MenuPannel/LevelsPanel/";

using MenuWindowTest = testing_support::WindowTest;

// One continuous session: each step starts from the panel, cash and boats the previous one left,
// so steps can't be reordered or dropped alone. Gold counts are lower bounds on lit pixels inside
// an object's box, while a count of 0 shows that something is not drawn there.
TEST_F(MenuWindowTest, EveryPanelAndPopUpShowsWhatItShould) {
  // Both variables must be set before SDL starts with the window. Without the first, SDL picks a
  // real video driver itself; the dummy audio driver needs no sound device.
  unsetenv("SDL_VIDEODRIVER");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Enough for the second boat but not for the third after it, which the purchase steps below rely
  // on.
  SeedPrefs({{"FreeCash", 3000}});
  MenuWindow w(Data());
  if (!w.Opened()) GTEST_SKIP() << "no window: " << w.Error();
  w.Seconds(4.2);

  auto privacy = w.Shot("privacy");
  EXPECT_TRUE(Near(w.At(privacy, w.FaceOf("Canvas/PrivacyPanel/Dialog/AcceptButton")), kGreen));
  EXPECT_GT(w.Count(privacy, "Canvas/PrivacyPanel/Dialog/Title", kGold), 90) << "the notice's title";

  w.Click("Canvas/PrivacyPanel/Dialog/AcceptButton");
  auto main = w.Shot("main_menu");
  // The closed panel must still be found, only inactive.
  EXPECT_FALSE(w.Rt().Find("Canvas/PrivacyPanel")->ActiveInHierarchy());
  EXPECT_TRUE(Near(w.At(main, w.FaceOf(kMain + "PlayButton")), kGreen));
  EXPECT_GT(w.Count(main, kMain + "TitleBanner/Title", kGold), 200) << "the title";
  EXPECT_GT(w.Count(main, kMain + "CashBadge/Coin", kGold), 20) << "the cash badge";

  w.Escape();
  w.Seconds(0.4);
  auto again = w.Shot("press_again");
  EXPECT_GT(w.Count(again, "Canvas/PressAgainMsg/Text", {255, 255, 255}), 60) << "the press-again message";
  // In the menu's model a back key inside the press-again window means Quit, so no further Escape
  // is sent until this wait is over.
  w.Seconds(3.2);

  w.Click(kMain + "SettingsButton");
  w.Seconds(0.4);
  auto settings = w.Shot("settings");
  EXPECT_TRUE(Near(w.At(settings, w.FaceOf("Canvas/SettingsPanel/Dialog/SaveButton")), kGreen));
  EXPECT_GT(w.Count(settings, "Canvas/SettingsPanel/Dialog/ArrowControlButton/ArrowGlow/Top", kGold), 40)
      << "the arrow buttons are the chosen control";
  // Together with the check above this shows that exactly one of the two controls is marked as
  // chosen.
  EXPECT_EQ(w.Count(settings, "Canvas/SettingsPanel/Dialog/TiltButton/TiltGlow/Top", kGold), 0);
  EXPECT_GT(w.Count(settings, "Canvas/SettingsPanel/Dialog/GraphicsText", kGold), 40) << "\"Medium\"";
  w.Escape();
  w.Seconds(0.4);

  w.Click(kMain + "FreeCashButton");
  w.Seconds(0.4);
  auto watch = w.Shot("watch_ad");
  EXPECT_TRUE(Near(w.At(watch, w.FaceOf("Canvas/WatchAdPopUp/Dialog/WatchAdButton")), kGreen));
  w.Escape();
  w.Seconds(0.4);

  w.Click(kMain + "ExitButton");
  w.Seconds(0.4);
  auto quit = w.Shot("quit");
  EXPECT_GT(w.Count(quit, "Canvas/QuitPopUp/Dialog/Title", kGold), 80);
  // Answers No, so the game keeps running for the steps that follow.
  w.Click("Canvas/QuitPopUp/Dialog/NoButton");
  w.Seconds(0.4);

  w.Click(kMain + "PlayButton");
  w.Seconds(0.8);
  auto owned = w.Shot("boat_owned");
  EXPECT_TRUE(Near(w.At(owned, w.FaceOf(kBoat + "Deal/BoatPlayButton")), kGreen));
  EXPECT_GT(w.Count(owned, kBoat + "Deal/OwnedText", {115, 242, 128}), 100) << "the owned label";
  EXPECT_GT(w.Count(owned, kBoat + "Properties/SpeedTrack/SpeedFillBar", kGold), 200) << "the speed bar";

  w.Click(kBoat + "NextButton");
  auto priced = w.Shot("boat_price");
  EXPECT_TRUE(Near(w.At(priced, w.FaceOf(kBoat + "Deal/BuyButton")), kOrange));
  EXPECT_GT(w.Count(priced, kBoat + "Deal/PriceObject/VehiclePriceText", kGold), 100) << "the price";
  // The label's box is still measured, but none of its green may be left now that a boat with a
  // price is shown.
  EXPECT_EQ(w.Count(priced, kBoat + "Deal/OwnedText", {115, 242, 128}), 0);

  w.Click(kBoat + "Deal/BuyButton");
  w.Seconds(0.6);
  auto unlocked = w.Shot("boat_unlocked");
  EXPECT_GT(w.Count(unlocked, kBoat + "NewVehicleUnlockedMsg/Title", kGold), 100) << "the notification";
  w.Seconds(2.2);

  // Moves on to the third boat, which the remaining cash can't buy, so the same button now brings
  // up the message instead of a purchase.
  w.Click(kBoat + "NextButton");
  w.Click(kBoat + "Deal/BuyButton");
  w.Seconds(0.4);
  auto noCash = w.Shot("no_cash");
  EXPECT_GT(w.Count(noCash, "Canvas/NoCashAvailableMsg/Dialog/Title", kGold), 80) << "not enough cash";
  w.Escape();
  w.Seconds(0.4);

  // Back to the boat just bought: its play button leads on to the levels.
  w.Click(kBoat + "PreviousButton");
  w.Click(kBoat + "Deal/BoatPlayButton");
  w.Seconds(0.8);
  auto levels = w.Shot("levels");
  EXPECT_GT(w.Count(levels, kLevels + "LevelsList/Level1/Glow/Top", kGold), 20) << "level 1 glows";
  EXPECT_GT(w.Count(levels, kLevels + "LevelsList/Level2/Lock/Body", kGold), 15) << "level 2 is locked";
  EXPECT_GT(w.Count(levels, kLevels + "HandPng", kGold), 800) << "the hint";
  EXPECT_TRUE(Near(w.At(levels, w.FaceOf(kLevels + "LevelSelectionPlayButton")), kGreen));

  // The picture is taken right after the click's own three frames, with no wait, to catch the
  // loading screen while it is up.
  w.Click(kLevels + "LevelSelectionPlayButton");
  auto loading = w.Shot("loading");
  EXPECT_GT(w.Count(loading, "Canvas/LoadingPanel/Title", kGold), 100) << "the loading screen";
}

}  // namespace
