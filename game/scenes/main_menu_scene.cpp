// The "MainMenu" scene: MainView on the root "Canvas", the two previews behind
// everything, the four panels waiting below the view, the privacy notice, the
// pop-ups at scale 0, the promotion window and the loading screen on top. Every
// object a MainView member names carries the member's name.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/core/fault.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "engine/ui/draw_rate_cap.h"
#include "engine/ui/view_camera.h"
#include "engine/media/picture_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/spoken_label.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/sound_manager.h"
#include "game/core/data_provider.h"
#include "game/core/touch_layout.h"
#include "game/menu/assists_view.h"
#include "game/menu/controls_view.h"
#include "game/menu/ghost_switch.h"
#include "game/menu/language_switch.h"
#include "engine/ui/ui_mirror.h"
#include "game/menu/loading_bar.h"
#include "game/menu/main_view.h"
#include "game/menu/menu_pages.h"
#include "game/menu/menu_motion.h"
#include "game/menu/menu_values.h"
#include "game/scenes/build_list.h"
#include "game/scenes/promo_window.h"
#include "game/scenes/ui_builder.h"

namespace game {

namespace {
namespace menu_scene {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Vec2 kFull = engine::kCanvasSize;

// The look of the menu: deep sea blues, sand and a warm accent.
constexpr Color kWhite = Color::White();
constexpr Color kBar{0.02f, 0.1f, 0.2f, 0.55f};
constexpr Color kCard{0.03f, 0.14f, 0.27f, 0.82f};
constexpr Color kDialog{0.06f, 0.2f, 0.36f, 0.97f};
// A page opened over another dialog (Controls, Assists over the settings):
// solid, so the card under it never shows through its rows.
constexpr Color kPage{0.06f, 0.2f, 0.36f, 1};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kBlue{0.12f, 0.46f, 0.86f, 1};
constexpr Color kGreen{0.16f, 0.68f, 0.3f, 1};
constexpr Color kOrange{0.96f, 0.56f, 0.12f, 1};
constexpr Color kRed{0.82f, 0.2f, 0.2f, 1};
constexpr Color kGold{1.0f, 0.82f, 0.2f, 1};
constexpr Color kTrack{0.0f, 0.05f, 0.12f, 0.9f};
constexpr Color kLevelFace{0.95f, 0.88f, 0.68f, 1};
constexpr Color kDarkText{0.06f, 0.12f, 0.22f, 1};
constexpr Color kLock{0.05f, 0.08f, 0.14f, 0.45f};

// The previews: until the pictures are drawn, each shows its own shade of sea.
// The boats are seen from above, bow up, in their pictures' 48 x 100 shape.
constexpr engine::Vec2 kRescuerPreviewAt{-370, -50};
constexpr engine::Vec2 kRescuerPreviewSize{370, 370};
// Between the top bar and the cards below it, the stern clear of the stats.
constexpr engine::Vec2 kBoatPreviewAt{0, 50};
constexpr engine::Vec2 kBoatPreviewSize{125, 260};
// On a phone, under the banner and over the taller bottom row.
constexpr float kPhonePreviewScale = 0.9f;
constexpr Color kRescuerSea{0.16f, 0.55f, 0.72f, 1};
constexpr Color kBoatSea[kBoatCount] = {{0.11f, 0.45f, 0.66f, 1}, {0.09f, 0.4f, 0.62f, 1}, {0.08f, 0.35f, 0.57f, 1}};
const char* const kBoatPictures[kBoatCount] = {"boat1", "boat2", "boat3"};
// What the player reads on each boat; the catalogue's Name stays the key of its
// lock and of the level files' seats.
const char* const kBoatDisplayNames[kBoatCount] = {"Surf Scout", "Red Ranger", "Storm Marlin"};

// The main menu's right half: the fleet moored at the harbour's pier.
constexpr engine::Vec2 kHarbourAt{370, -50};
constexpr engine::Vec2 kHarbourSize{370, 370};
constexpr engine::Vec2 kMooredBoatSize{53, 110};
constexpr float kMooredBoatsY = -28;
constexpr float kMooredBoatsX[kBoatCount] = {255, 330, 405};

// The idle menu's sea, bobbing and breathing are slow: this many frames a
// second show them, and the window draws no more while nothing else moves.
// Where the CPU rasterises a drawn menu frame costs 10-20 ms, so this rate is
// most of what a player pays for leaving the menu open.
constexpr int kCalmDrawRate = 2;
// And under the shade of a notice or a pop-up, where it hardly shows.
constexpr int kCoveredDrawRate = 1;

// A phone's top row: its controls' centres, a finger's height below the top.
constexpr float kPhoneTopRow = 300;
// And its bottom row, as far above the bottom.
constexpr float kPhoneBottomRow = -300;

constexpr int kLevelColumns = 5;
// A level button's number: two digits of its font.
constexpr float kLevelNumberWidth = 80;

void SetScale(GameObject& obj, float s) { obj.GetTransform().SetLocalScale({s, s, s}); }

// The window tints a picture with its image's colour and shows the colour alone
// while the picture is not there; so white once it is, the fallback until then.
Color PreviewTint(const std::string& picture, Color fallback) {
  const auto* library = engine::Runtime::Current().FindService<engine::PictureLibrary>();
  std::error_code error;
  return library && std::filesystem::exists(library->Folder() / (picture + ".svg"), error) ? kWhite : fallback;
}

// A box wearing `picture` in its own colours, or `fallback` where it is missing.
GameObject& PictureBox(UiBuilder& ui, const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                       const std::string& picture, Color fallback, bool active = true) {
  GameObject& obj = ui.Box(name, parent, at, size, PreviewTint(picture, fallback), active);
  obj.GetComponent<engine::Image>()->SetPictureName(picture);
  return obj;
}

// The rounded card a dialog of `size` wears: the one whose proportions come
// nearest, as the buttons choose their faces.
const char* DialogFace(Vec2 size) {
  static constexpr struct {
    float aspect;
    const char* name;
  } kCards[] = {{1, "dialog_1"}, {1.33f, "card_tall"}, {1.65f, "card"}, {2, "card_wide"}};
  const float aspect = size.y > 0 ? size.x / size.y : 1;
  const char* best = kCards[0].name;
  float bestGap = INFINITY;
  for (const auto& card : kCards)
    if (const float gap = std::abs(std::log(aspect / card.aspect)); gap < bestGap) {
      bestGap = gap;
      best = card.name;
    }
  return best;
}

Bob& Bobbing(GameObject& obj, Vec2 swing, float period, float phase) {
  Bob& bob = obj.AddComponent<Bob>();
  bob.Swing = swing;
  bob.Period = period;
  bob.Phase = phase;
  return bob;
}
void SetY(GameObject& obj, float y) {
  engine::Vec3 p = obj.GetTransform().LocalPosition();
  p.y = y;
  obj.GetTransform().SetLocalPosition(p);
}

// A menu button: a coloured face, a caption, and the operation it calls.
class MenuBuilder {
 public:
  MenuBuilder(engine::Scene& scene, MainView& view) : ui_(scene), view_(view), phone_(TouchLayout()) {}

  UiBuilder& Ui() { return ui_; }
  // Laid out for fingers (game/core/touch_layout.h); a desktop keeps its own.
  bool Phone() const { return phone_; }
  // A control's height: the desktop's, or what a finger needs on a phone.
  float Tall(float desktop) const { return phone_ ? std::max(desktop, kTouchSide) : desktop; }

  GameObject& Button(const std::string& name, GameObject& parent, Vec2 at, Vec2 size, const std::string& caption,
                     Color color, const std::string& operation, std::function<void()> action,
                     float fontSize = 0) {
    GameObject& obj = ui_.Element(name, &parent, at, size);
    obj.AddComponent<engine::Image>(color).SetPictureName(UiBuilder::ButtonFace(size));
    auto& button = obj.AddComponent<engine::Button>();
    button.SetAction(std::move(action));
    button.SetOperation(operation);
    ui_.Label("Text", obj, {0, 0}, UiBuilder::CaptionBox(size), caption, fontSize > 0 ? fontSize : size.y * 0.42f, kWhite);
    return obj;
  }

  // A button bound to a MainView operation without an argument.
  GameObject& Op(const std::string& name, GameObject& parent, Vec2 at, Vec2 size, const std::string& caption,
                 Color color, const std::string& operation, void (MainView::*fn)(), float fontSize = 0) {
    return Button(name, parent, at, size, caption, color, operation, [v = &view_, fn] { (v->*fn)(); }, fontSize);
  }

  // And one with an integer argument, named in the operation as the game names it.
  GameObject& OpInt(const std::string& name, GameObject& parent, Vec2 at, Vec2 size, const std::string& caption,
                    Color color, const std::string& operation, void (MainView::*fn)(int), int arg,
                    float fontSize = 0) {
    return Button(name, parent, at, size, caption, color, operation + " " + std::to_string(arg),
                  [v = &view_, fn, arg] { (v->*fn)(arg); }, fontSize);
  }

  // A frame of four thin bars around an element of `size`.
  GameObject& Glow(const std::string& name, GameObject& parent, Vec2 size, float thickness, Color color) {
    GameObject& glow = ui_.Element(name, &parent, {0, 0}, size, false);
    const float w = size.x + thickness, h = size.y + thickness;
    ui_.Box("Top", &glow, {0, size.y * 0.5f}, {w, thickness}, color);
    ui_.Box("Bottom", &glow, {0, -size.y * 0.5f}, {w, thickness}, color);
    ui_.Box("Left", &glow, {-size.x * 0.5f, 0}, {thickness, h}, color);
    ui_.Box("Right", &glow, {size.x * 0.5f, 0}, {thickness, h}, color);
    return glow;
  }

  // A pop-up: a dimmed backdrop over the whole canvas that keeps presses from
  // what lies under it, and a dialog box; waiting at scale 0.
  GameObject& PopUp(const std::string& name, GameObject& parent, Vec2 dialogSize, GameObject*& dialog) {
    GameObject& popUp = ui_.Element(name, &parent, {0, 0}, kFull);
    popUp.AddComponent<engine::Image>(kDim);
    dialog = &ui_.Box("Dialog", &popUp, {0, 0}, dialogSize, kDialog);
    dialog->GetComponent<engine::Image>()->SetPictureName(DialogFace(dialogSize));
    SetScale(popUp, 0);
    return popUp;
  }

  // The cash display with its free-cash control beside it.
  // On a phone the badge stands as tall as the wider control beside it.
  engine::Text& Cash(const std::string& textName, GameObject& panel, Vec2 at) {
    const float tall = Tall(56);
    GameObject& badge = ui_.Box("CashBadge", &panel, at, {230, tall}, kCard);
    PictureBox(ui_, "Coin", &badge, {-88, 0}, {36, 36}, "coin", kGold);
    engine::Text& text = ui_.Label(textName, badge, {18, 0}, {170, tall}, "0 xp", 30, kWhite);
    const float freeWidth = phone_ ? 130 : 90, freeAt = phone_ ? 115 + 20 + freeWidth / 2 : 165;
    Op("FreeCashButton", panel, {at.x + freeAt, at.y}, {freeWidth, tall}, "+ Free", kGreen, "OnFreeCashClicked",
       &MainView::OnFreeCashClicked, phone_ ? 26 : 22);
    return text;
  }

  // Settings, in the top right corner of the main menu and of the top bars.
  void SettingsButton(GameObject& panel) {
    Op("SettingsButton", panel, phone_ ? Vec2{550, kPhoneTopRow} : Vec2{560, 310},
       phone_ ? Vec2{160, kTouchSide} : Vec2{140, 56}, "Settings", kBlue, "OnSettingsButtonClicked",
       &MainView::OnSettingsButtonClicked, phone_ ? 28 : 24);
  }

  // The bar along the top of the boat and level panels: title, Back (with the
  // panel's own argument), the cash and Settings. Returns the cash text.
  engine::Text& TopBar(GameObject& panel, const std::string& title, int backArgument, const std::string& cashName) {
    // A phone's bar is a little taller, for its taller controls.
    const float y = phone_ ? kPhoneTopRow : 310;
    GameObject& bar = ui_.Box("TopBar", &panel, {0, phone_ ? 305.0f : 310.0f}, {kFull.x, phone_ ? 110.0f : 100.0f}, kBar);
    ui_.Label("Title", bar, {-210, 0}, {520, 80}, title, 44, kWhite).Owner().AddComponent<engine::UiMirror>();
    OpInt("BackButton", panel, {phone_ ? -565.0f : -570.0f, y}, phone_ ? Vec2{130, kTouchSide} : Vec2{120, 60}, "Back",
          kRed, "OnBackClicked", &MainView::OnBackClicked, backArgument, phone_ ? 30 : 26)
        .AddComponent<engine::UiMirror>();
    engine::Text& cash = Cash(cashName, panel, {phone_ ? 180.0f : 250.0f, y});
    SettingsButton(panel);
    // Right to left, the bar reads from Back at the right to Settings at the left.
    for (const char* name : {"CashBadge", "FreeCashButton", "SettingsButton"})
      if (GameObject* o = panel.Find(name)) o->AddComponent<engine::UiMirror>();
    return cash;
  }

 private:
  UiBuilder ui_;
  MainView& view_;
  bool phone_;
};

void BuildPreviews(MenuBuilder& b, GameObject& canvas, MainView& view) {
  UiBuilder& ui = b.Ui();
  // Beside the Play button, under the title: the picture is a framed scene of
  // its own and keeps its square shape.
  GameObject& rescuer =
      PictureBox(ui, "CharacterAndCamera", &canvas, kRescuerPreviewAt, kRescuerPreviewSize, "rescuer", kRescuerSea);
  if (b.Phone()) SetScale(rescuer, kPhonePreviewScale);
  view.CharacterAndCamera = &rescuer;
  Bobbing(rescuer, {0, 5}, 3.6f, 0);

  GameObject& boats = ui.Element("BoatAndCamera", &canvas, {0, 0}, kFull, false);
  view.BoatAndCamera = &boats;
  boats.AddComponent<Bob>();
  for (int i = 0; i < kBoatCount; ++i) {
    // A phone's taller top bar leaves the name plate a little less room.
    const Vec2 at = b.Phone() ? kBoatPreviewAt - Vec2{0, 10} : kBoatPreviewAt;
    GameObject& model =
        PictureBox(ui, "Boat" + std::to_string(i + 1), &boats, at, kBoatPreviewSize, kBoatPictures[i], kBoatSea[i], false);
    Bobbing(model, {4, 4}, 3.2f, 0.3f * float(i));
    // The name plate rides with the model, so it follows the carousel by itself.
    ui.Label("NamePlate", model, {0, kBoatPreviewSize.y / 2 + 40}, {600, 70}, kBoatDisplayNames[i], 50,
             {1, 1, 1, 0.95f});
    view.Vehicles.push_back(&model);
  }
}

GameObject& BuildMainMenuPanel(MenuBuilder& b, GameObject& menu, MainView& view) {
  UiBuilder& ui = b.Ui();
  GameObject& panel = ui.Element("MainMenuPanel", &menu, {0, 0}, kFull);
  view.MainMenuPanel = &panel;

  // A phone's taller rows of controls leave the banner a little less room.
  const bool phone = b.Phone();
  GameObject& title = ui.Box("TitleBanner", &panel, {0, phone ? 180.0f : 215.0f}, {700, phone ? 120.0f : 150.0f}, kBar);
  engine::Text& name = phone ? ui.Label("Title", title, {0, 18}, {700, 80}, "RESCUE BOAT", 66, kGold)
                             : ui.Label("Title", title, {0, 22}, {700, 90}, "RESCUE BOAT", 76, kGold);
  Bobbing(name.Owner(), {0, 0}, 5, 0).Breath = 0.025f;
  if (phone) ui.Label("Subtitle", title, {0, -38}, {700, 34}, "Every life counts. Get there fast!", 24, kWhite);
  else ui.Label("Subtitle", title, {0, -45}, {700, 40}, "Every life counts. Get there fast!", 26, kWhite);

  // The fleet at the pier, each boat rocking on its own beat.
  GameObject& harbour = PictureBox(ui, "Harbour", &panel, kHarbourAt, kHarbourSize, "menu_harbour", kRescuerSea);
  for (int i = 0; i < kBoatCount; ++i) {
    GameObject& boat = PictureBox(ui, "Moored" + std::to_string(i + 1), &harbour,
                                  {kMooredBoatsX[i] - kHarbourAt.x, kMooredBoatsY - kHarbourAt.y}, kMooredBoatSize,
                                  kBoatPictures[i], kBoatSea[i]);
    Bobbing(boat, {2, 4}, 2.8f + 0.4f * float(i), 0.37f * float(i));
  }
  // Between the banner and the bottom row.
  if (phone) SetScale(harbour, kPhonePreviewScale);

  view.CashTextMainMenu = &b.Cash("CashTextMainMenu", panel, phone ? Vec2{-480, kPhoneTopRow} : Vec2{-460, 310});
  b.SettingsButton(panel);

  // A warm glow breathes behind Play (a picture glows rather than grows: at
  // every new size it would be drawn anew), and its caption breathes with it.
  GameObject& glow = PictureBox(ui, "PlayGlow", &panel, {0, -125}, {480, 176}, "glow", {1, 0.85f, 0.3f, 0});
  engine::Image* glowImage = glow.GetComponent<engine::Image>();
  glowImage->SetColor({1, 0.9f, 0.35f, 0.9f});
  Bob& pulse = Bobbing(glow, {0, 0}, 2.4f, 0);
  pulse.Pulse = glowImage;
  pulse.PulseLow = 0.2f;
  GameObject& play = UiBuilder::FirstFocus(b.Op("PlayButton", panel, {0, -125}, {360, 120}, "PLAY", kGreen, "OnMainMenuPlayButtonClicked",
                                                &MainView::OnMainMenuPlayButtonClicked, 60));
  if (GameObject* caption = play.Find("Text")) Bobbing(*caption, {0, 0}, 2.4f, 0).Breath = 0.04f;

  const float bottom = phone ? kPhoneBottomRow : -310, font = phone ? 28 : 24;
  b.Op("PrivacyButton", panel, {-540, bottom}, {180, b.Tall(60)}, "Privacy", kBlue, "OnPrivacyPolicyButtonClicked",
       &MainView::OnPrivacyPolicyButtonClicked, font);
  b.Op("RateUsButton", panel, {-340, bottom}, {180, b.Tall(60)}, "Rate Us", kOrange, "OnRateUsButtonClicked",
       &MainView::OnRateUsButtonClicked, font);
  b.Op("ExitButton", panel, {phone ? 550.0f : 560.0f, bottom}, {140, b.Tall(60)}, "Exit", kRed, "OnExitClick",
       &MainView::OnExitClick, font);
  return panel;
}

void BuildBoatPanel(MenuBuilder& b, GameObject& menu, MainView& view) {
  UiBuilder& ui = b.Ui();
  GameObject& panel = ui.Element("BoatPanel", &menu, {0, 0}, kFull);
  view.BoatPanel = &panel;
  view.CashTextBoatPanel = &b.TopBar(panel, "Choose Your Boat", 1, "CashTextBoatPanel");

  b.Op("PreviousButton", panel, {-570, 40}, {100, 140}, "<", kBlue, "PreviousClick", &MainView::PreviousClick, 70)
      .AddComponent<engine::SpokenLabel>("Previous boat");
  b.Op("NextButton", panel, {570, 40}, {100, 140}, ">", kBlue, "NextButtonClick", &MainView::NextButtonClick, 70)
      .AddComponent<engine::SpokenLabel>("Next boat");

  GameObject& stats = ui.Box("Properties", &panel, {-300, -235}, {600, 210}, kCard);
  const struct {
    const char* label;
    const char* bar;
    engine::Image** field;
  } rows[] = {{"Speed", "SpeedFillBar", &view.SpeedFillBar},
              {"Acceleration", "AcceleraionFillBar", &view.AcceleraionFillBar},
              {"Handling", "HandlingFillBar", &view.HandlingFillBar}};
  float y = 60;
  for (const auto& row : rows) {
    ui.Label(std::string(row.label) + "Label", stats, {-180, y}, {210, 50}, row.label, 28, kWhite,
             engine::TextAlign::Left);
    GameObject& track = ui.Box(std::string(row.label) + "Track", &stats, {95, y}, {340, 26}, kTrack);
    GameObject& fill = ui.Box(row.bar, &track, {0, 0}, {340, 26}, kGold);
    auto* image = fill.GetComponent<engine::Image>();
    image->SetFillMethod(engine::FillMethod::Horizontal);
    *row.field = image;
    y -= 60;
  }

  GameObject& deal = ui.Box("Deal", &panel, {330, -235}, {460, 210}, kCard);
  GameObject& owned = ui.Element("OwnedText", &deal, {0, 50}, {400, 70});
  ui.Label("Text", owned, {0, 0}, {400, 70}, "OWNED", 44, {0.45f, 0.95f, 0.5f, 1});
  view.OwnedText = &owned;
  GameObject& price = ui.Element("PriceObject", &deal, {0, 50}, {400, 70}, false);
  PictureBox(ui, "Coin", &price, {-110, 0}, {42, 42}, "coin", kGold);
  view.VehiclePriceText = &ui.Label("VehiclePriceText", price, {30, 0}, {240, 70}, "0 xp", 44, kGold);
  view.PriceObject = &price;
  const Vec2 dealAt{0, b.Phone() ? -50.0f : -45.0f}, dealSize{300, b.Tall(90)};
  view.BoatPlayButton = &UiBuilder::FirstFocus(b.Op("BoatPlayButton", deal, dealAt, dealSize, "PLAY", kGreen,
                                                     "OnBoatSelectionPlayClicked",
                                                     &MainView::OnBoatSelectionPlayClicked, 44));
  // Buying is the choice the panel is there for, and a price the cash cannot
  // cover is refused with a message.
  GameObject& buy = UiBuilder::FirstFocus(b.Op("BuyButton", deal, dealAt, dealSize, "BUY", kOrange,
                                               "OnBuyButtonYesClicked", &MainView::OnBuyButtonYesClicked, 44));
  buy.SetActive(false);
  view.BuyButton = &buy;

  // The purchase's notice belongs to this panel and rides on its slide: a
  // Play pressed while it still shrinks takes it away with the boats, never
  // over the level grid. Shown at half size: drawn twice as large as it is
  // meant to look.
  GameObject& unlocked = ui.Box("NewVehicleUnlockedMsg", &panel, {0, 0}, {1100, 300}, kDialog);
  unlocked.GetComponent<engine::Image>()->SetPictureName(UiBuilder::ButtonFace({1100, 300}));
  ui.Label("Title", unlocked, {0, 40}, {1060, 140}, "New boat unlocked!", 104, kGold);
  ui.Label("Body", unlocked, {0, -80}, {1060, 80}, "It is yours to drive in every level.", 54, kWhite);
  SetScale(unlocked, 0);
  view.NewVehicleUnlockedMsg = &unlocked;
}

void BuildLevelsPanel(MenuBuilder& b, GameObject& menu, MainView& view) {
  UiBuilder& ui = b.Ui();
  GameObject& panel = ui.Element("LevelsPanel", &menu, {0, 0}, kFull);
  view.LevelsPanel = &panel;
  view.CashTextLevelsPanel = &b.TopBar(panel, "Select Level", 2, "CashTextLevelsPanel");

  // The list: a touch on its free space only puts the hint away.
  GameObject& list = b.Op("LevelsList", panel, {-170, -10}, {900, 470}, "", kCard, "OnScrollRectClick",
                          &MainView::OnScrollRectClick);
  // It looks like the card it is, beside the mission card, not like a button.
  list.GetComponent<engine::Image>()->SetPictureName("");
  const Vec2 cell{150, 125};
  for (int i = 0; i < kLevelCount; ++i) {
    const int row = i / kLevelColumns, col = i % kLevelColumns;
    const Vec2 at{-340.0f + 170.0f * float(col), 150.0f - 150.0f * float(row)};
    const int level = i + 1;
    GameObject& button = ui.Element("Level" + std::to_string(level), &list, at, cell);
    button.AddComponent<engine::Image>(kLevelFace);
    auto& press = button.AddComponent<engine::Button>();
    press.SetAction([v = &view, level] { v->OnLevelButtonClick(level); });
    press.SetOperation("OnLevelButtonClick " + std::to_string(level));
    press.SetInteractable(false);
    // Three rows: the best time along the top, the number, the status. The
    // number's box is as wide as its two digits, so the padlock beside it
    // covers none of the three.
    ui.Label("Number", button, {0, 6}, {kLevelNumberWidth, 64}, std::to_string(level), 56, kDarkText);
    ui.Label("LevelStatusText", button, {0, -42}, {cell.x - 8, 34}, "Locked", 22, kDarkText);
    // The level's best time with the chosen boat, once it has one (a locked
    // level has one when it was played from the command line).
    ui.Label("BestTimeText", button, {0, 46}, {cell.x - 8, 26}, "", 17, kDarkText);
    // Dims the face and hangs a padlock at the number's right.
    GameObject& lock = ui.Box("Lock", &button, {0, 0}, cell, kLock);
    PictureBox(ui, "Body", &lock, {(kLevelNumberWidth + cell.x) / 4 + 2, 6}, {26, 32}, "padlock", kGold);
    view.LevelButtonGlow.push_back(&b.Glow("Glow", button, cell, 10, kGold));
    view.Levels.push_back(&button);
  }

  // Wide enough for the desktop's longer hint on one line.
  GameObject& hand = ui.Box("HandPng", &panel, {-170, -275}, {600, 56}, kGold, false);
  // A phone's word on a phone, a pointer's or the keys' on a desktop.
  const engine::Platform* platform = engine::Runtime::Current().FindService<engine::Platform>();
  const bool desktop = platform && platform->Kind() == engine::PlatformKind::Desktop;
  ui.Label("Text", hand, {0, 0}, {580, 56},
           desktop ? "\u25B2  Click a level or pick one with the arrows" : "\u25B2  Tap a level to choose it", 28,
           kDarkText);
  view.HandPng = &hand;

  GameObject& mission = ui.Box("Mission", &panel, {460, 30}, {320, 390}, kCard);
  ui.Label("Title", mission, {0, 160}, {300, 50}, "Mission", 34, kGold);
  view.LevelsDescriptionText =
      &ui.Label("LevelsDescriptionText", mission, {0, -20}, {290, 300}, "", 24, kWhite, engine::TextAlign::Top);
  UiBuilder::FirstFocus(b.Op("LevelSelectionPlayButton", panel, {460, -240}, {320, 100}, "PLAY", kGreen,
                             "OnLevelSelectionPlayClicked", &MainView::OnLevelSelectionPlayClicked, 50));
}

void BuildPrivacyPanel(MenuBuilder& b, GameObject& canvas, MainView& view) {
  UiBuilder& ui = b.Ui();
  GameObject& privacy = ui.Panel("PrivacyPanel", &canvas, kDim, false);
  GameObject& dialog = ui.Box("Dialog", &privacy, {0, 0}, {860, 420}, kDialog);
  dialog.GetComponent<engine::Image>()->SetPictureName(DialogFace({860, 420}));
  ui.Label("Title", dialog, {0, 150}, {800, 70}, "Privacy Policy", 48, kGold);
  ui.Label("Body", dialog, {0, 0}, {780, 190},
           "Rescue Boat shows ads to stay free. To pick them, our ad partner may use your device's advertising "
           "identifier and the ads you watched. Your progress and settings are kept only on this device.",
           27, kWhite, engine::TextAlign::Top);
  UiBuilder::FirstFocus(
      b.Op("AcceptButton", dialog, {0, b.Phone() ? -150.0f : -140.0f}, {300, b.Tall(90)}, "Accept", kGreen,
           "OnAcceptClick", &MainView::OnAcceptClick, 42));
  view.PrivacyPanel = &privacy;
}

// A phone's settings and the pages over them (Controls, Assists): the whole
// screen but a margin, a plain card (a rounded one's corners would cut into
// the corners' controls), its title row and its bottom row a finger's height,
// rows 116 apart (100 tall, 16 between).
constexpr Vec2 kPhonePage{1240, 688};
constexpr float kPhonePageTop = 284, kPhonePageBottom = -284, kPhoneRowPitch = 116;

// Where the settings' pieces sit: the desktop's dialog, and a phone's, which
// takes nearly the whole screen so that each row has a finger's height
// (the two sliders then share a row).
struct SettingsPlaces {
  Vec2 dialog;
  float topY;
  Vec2 language, assists, cornerSize;
  float cornerFont;
  Vec2 musicLabel, musicSlider, soundLabel, soundSlider, labelSize, sliderSize;
  Vec2 controlsLabel, controlsLabelSize;
  engine::TextAlign controlsLabelAlign;
  float choicesY;
  float choicesX[3];
  Vec2 choiceSize;
  float qualityY, qualityLabelX, previousX, graphicsX, nextX;
  Vec2 arrowSize, graphicsSize;
  Vec2 ghost, ghostSize, save, saveSize, controls, controlsSize;
  float hintY, hintFont;
};
constexpr SettingsPlaces kDesktopSettings{
    .dialog = {780, 610}, .topY = 255, .language = {-270, 255}, .assists = {270, 255}, .cornerSize = {180, 56},
    .cornerFont = 26, .musicLabel = {-250, 165}, .musicSlider = {90, 165}, .soundLabel = {-250, 95},
    .soundSlider = {90, 95}, .labelSize = {200, 50}, .sliderSize = {440, 44}, .controlsLabel = {0, 25},
    .controlsLabelSize = {700, 44}, .controlsLabelAlign = engine::TextAlign::Center, .choicesY = -45,
    .choicesX = {-235, 0, 235}, .choiceSize = {210, 80}, .qualityY = -140, .qualityLabelX = -250, .previousX = -40,
    .graphicsX = 110, .nextX = 260, .arrowSize = {70, 60}, .graphicsSize = {210, 60},
    .ghost = {-255, -225}, .ghostSize = {200, 64}, .save = {0, -225}, .saveSize = {260, 76}, .controls = {265, -225},
    .controlsSize = {190, 64}, .hintY = -284, .hintFont = 20};
// Rows 120 apart: 100 tall with 20 between.
constexpr SettingsPlaces kPhoneSettings{
    .dialog = kPhonePage, .topY = 270, .language = {-470, 270}, .assists = {470, 270}, .cornerSize = {220, kTouchSide},
    .cornerFont = 28, .musicLabel = {-500, 150}, .musicSlider = {-230, 150}, .soundLabel = {70, 150},
    .soundSlider = {380, 150}, .labelSize = {180, 50}, .sliderSize = {320, kTouchSide}, .controlsLabel = {-490, 30},
    .controlsLabelSize = {200, 90}, .controlsLabelAlign = engine::TextAlign::Left, .choicesY = 30,
    .choicesX = {-200, 70, 340}, .choiceSize = {240, kTouchSide}, .qualityY = -90, .qualityLabelX = -490,
    .previousX = -60, .graphicsX = 70, .nextX = 200, .arrowSize = {kTouchSide, kTouchSide}, .graphicsSize = {160, 60},
    .ghost = {-330, -210}, .ghostSize = {240, kTouchSide}, .save = {0, -210}, .saveSize = {280, kTouchSide},
    .controls = {330, -210}, .controlsSize = {240, kTouchSide}, .hintY = -290, .hintFont = 22};

void BuildSettingsPanel(MenuBuilder& b, GameObject& canvas, MainView& view) {
  UiBuilder& ui = b.Ui();
  const SettingsPlaces& at = b.Phone() ? kPhoneSettings : kDesktopSettings;
  GameObject* dialog = nullptr;
  GameObject& settings = b.PopUp("SettingsPanel", canvas, at.dialog, dialog);
  // Nearly the whole screen on a phone: solid, so the menu's title never shows through its rows.
  if (b.Phone()) {
    dialog->GetComponent<engine::Image>()->SetPictureName("");
    dialog->GetComponent<engine::Image>()->SetColor(kPage);
  }
  view.SettingsPanel = &settings;
  // Between the Language and Assists buttons, so a long title is made smaller
  // rather than run under them.
  ui.Label("Title", *dialog, {0, at.topY}, {340, 70}, "Settings", 50, kGold);
  // The language, named in itself; a press takes the next one at once.
  GameObject& language = b.Button("LanguageButton", *dialog, at.language, at.cornerSize, "English", kBlue,
                                  "OnLanguageClick", {}, at.cornerFont);
  auto& languageSwitch = language.AddComponent<LanguageSwitch>();
  languageSwitch.Caption = language.Find("Text")->GetComponent<engine::Text>();
  language.GetComponent<engine::Button>()->SetAction([s = &languageSwitch] { s->OnLanguageClick(); });
  // The assists and the captions, beside the title.
  b.Button("AssistsButton", *dialog, at.assists, at.cornerSize, "Assists", kBlue, "OnAssistsButtonClicked",
           [v = &view] {
             if (v->Assists) v->Assists->OnAssistsButtonClicked();
           },
           at.cornerFont);

  // Decibels, as the mixer takes them: 0 is full level, -80 silence.
  auto slider = [&](const std::string& name, const char* label, const char* spoken, Vec2 labelAt, Vec2 sliderAt) {
    ui.Label(std::string(label) + "Label", *dialog, labelAt, at.labelSize, label, 30, kWhite, engine::TextAlign::Left);
    GameObject& obj = ui.Element(name, dialog, sliderAt, at.sliderSize);
    obj.AddComponent<engine::SpokenLabel>(spoken);
    return &obj.AddComponent<engine::Slider>(SoundManager::kVolumeMin, SoundManager::kVolumeMax, 0.0f);
  };
  view.BgMusicVolume = slider("BgMusicVolume", "Music", "Music volume", at.musicLabel, at.musicSlider);
  view.SoundVolume = slider("SoundVolume", "Sound", "Sound volume", at.soundLabel, at.soundSlider);

  ui.Label("ControlsLabel", *dialog, at.controlsLabel, at.controlsLabelSize, "Driving controls", 30, kWhite,
           at.controlsLabelAlign);
  const struct {
    const char* name;
    const char* caption;
    const char* operation;
    void (MainView::*fn)();
    const char* glow;
    ObjRef* field;
  } choices[] = {
      {"ArrowControlButton", "Arrows", "OnArrowControlButtonClick", &MainView::OnArrowControlButtonClick, "ArrowGlow",
       &view.ArrowGlow},
      {"SteeringWheelButton", "Steering", "OnSteeringWheelButtonClick", &MainView::OnSteeringWheelButtonClick,
       "SteeringGlow", &view.SteeringGlow},
      {"TiltButton", "Tilt", "OnTiltButtonClick", &MainView::OnTiltButtonClick, "TiltGlow", &view.TiltGlow},
  };
  for (std::size_t i = 0; i < std::size(choices); ++i) {
    const auto& c = choices[i];
    GameObject& button =
        b.Op(c.name, *dialog, {at.choicesX[i], at.choicesY}, at.choiceSize, c.caption, kBlue, c.operation, c.fn, 32);
    *c.field = &b.Glow(c.glow, button, at.choiceSize, 8, kGold);
  }

  ui.Label("QualityLabel", *dialog, {at.qualityLabelX, at.qualityY}, {200, 50}, "Quality", 30, kWhite,
           engine::TextAlign::Left);
  GameObject& previous = b.Op("PreviousGraphicsButton", *dialog, {at.previousX, at.qualityY}, at.arrowSize, "<", kBlue,
                              "OnPreviousGraphicsButtonClick", &MainView::OnPreviousGraphicsButtonClick, 40);
  view.GraphicsText =
      &ui.Label("GraphicsText", *dialog, {at.graphicsX, at.qualityY}, at.graphicsSize, "Medium", 34, kGold);
  GameObject& next = b.Op("NextGraphicsButton", *dialog, {at.nextX, at.qualityY}, at.arrowSize, ">", kBlue,
                          "OnNextGraphicsButtonClick", &MainView::OnNextGraphicsButtonClick, 40);
  // Spoken by what they step and the quality they leave on show.
  previous.AddComponent<engine::SpokenLabel>("Previous quality", view.GraphicsText);
  next.AddComponent<engine::SpokenLabel>("Next quality", view.GraphicsText);

  UiBuilder::FirstFocus(b.Op("SaveButton", *dialog, at.save, at.saveSize, "Save", kGreen, "OnSaveSettingsButtonClick",
                             &MainView::OnSaveSettingsButtonClick, 38));
  // Whether a level shows the ghost of its best run.
  GameObject& ghost =
      b.Button("GhostToggleButton", *dialog, at.ghost, at.ghostSize, "Ghost: On", kBlue, "OnGhostToggleClick", {}, 26);
  auto& ghostSwitch = ghost.AddComponent<GhostSwitch>();
  ghostSwitch.Caption = ghost.Find("Text")->GetComponent<engine::Text>();
  ghost.GetComponent<engine::Button>()->SetAction([s = &ghostSwitch] { s->OnGhostToggleClick(); });
  // The desktop's own page, on the other side of the save: keys, pad buttons and rumble.
  b.Button("ControlsButton", *dialog, at.controls, at.controlsSize, "Controls", kBlue, "OnControlsButtonClicked",
           [v = &view] {
             if (v->Controls) v->Controls->OnControlsButtonClicked();
           },
           28);
  // Named as the device has it: an iPhone has no back key, and a phone no Esc.
  const engine::Platform* platform = engine::Runtime::Current().FindService<engine::Platform>();
  const engine::PlatformKind kind = platform ? platform->Kind() : engine::PlatformKind::Desktop;
  const char* hint = kind == engine::PlatformKind::Desktop   ? "Back key (Esc) closes without saving"
                     : kind == engine::PlatformKind::Android ? "Back button closes without saving"
                                                             : "";
  ui.Label("Hint", *dialog, {0, at.hintY}, {700, 30}, hint, at.hintFont, {0.8f, 0.86f, 0.95f, 1});
}

// On a phone, Back at the page's top left, as the top bars have it, and,
// for rows that take more than one screen, Previous, where the player is and
// Next at its top right. Previous and Next show the page's rows (menu_pages.h).
MenuPages& PhonePageFrame(MenuBuilder& b, GameObject& panel, GameObject& dialog, const std::string& backName,
                          const std::string& backOperation, std::function<void()> back) {
  b.Button(backName, dialog, {-510, kPhonePageTop}, {180, kTouchSide}, "Back", kGreen, backOperation, std::move(back),
           30);
  MenuPages& pages = panel.AddComponent<MenuPages>();
  GameObject& previous = b.Button("PreviousPageButton", dialog, {325, kPhonePageTop}, {150, kTouchSide}, "Previous",
                                  kBlue, "OnPreviousPageClicked", [p = &pages] { p->OnPreviousPageClicked(); }, 26);
  pages.Where = &b.Ui().Label("PageText", dialog, {430, kPhonePageTop}, {60, 50}, "1/1", 24, kGold);
  GameObject& next = b.Button("NextPageButton", dialog, {535, kPhonePageTop}, {150, kTouchSide}, "Next", kBlue,
                              "OnNextPageClicked", [p = &pages] { p->OnNextPageClicked(); }, 26);
  previous.AddComponent<engine::SpokenLabel>("Previous page", pages.Where);
  next.AddComponent<engine::SpokenLabel>("Next page", pages.Where);
  pages.PreviousButton = &previous;
  pages.NextButton = &next;
  // Right to left, the row reads from Back at the right to Next at the left.
  for (const char* name : {backName.c_str(), "PreviousPageButton", "PageText", "NextPageButton"})
    if (GameObject* o = dialog.Find(name)) o->AddComponent<engine::UiMirror>();
  return pages;
}

// Shown by activation, over the settings pop-up it is opened from. On a phone
// three actions a page, the size, rumble and reset in the bottom row.
void BuildControlsPanel(MenuBuilder& b, GameObject& canvas, MainView& view) {
  UiBuilder& ui = b.Ui();
  const bool phone = b.Phone();
  ControlsView& controls = canvas.AddComponent<ControlsView>();
  view.Controls = &controls;
  GameObject& panel = ui.Element("ControlsPanel", &canvas, {0, 0}, kFull, false);
  panel.AddComponent<engine::Image>(kDim);
  controls.ControlsPanel = &panel;
  GameObject& dialog = ui.Box("Dialog", &panel, {0, 0}, phone ? kPhonePage : Vec2{980, 680}, kPage);
  ui.Label("Title", dialog, {0, phone ? kPhonePageTop : 295}, {phone ? 400.0f : 700.0f, 60}, "Controls", 46, kGold);
  // The interface's size, in the corner beside the title (a phone's bottom row).
  GameObject& size = b.Button("ScaleButton", dialog, phone ? Vec2{0, kPhonePageBottom} : Vec2{365, 295},
                              phone ? Vec2{300, kTouchSide} : Vec2{200, 50}, "Size: 100 %", kBlue, "OnScaleClicked",
                              [c = &controls] { c->OnScaleClicked(); }, phone ? 28 : 24);
  controls.ScaleText = size.Find("Text")->GetComponent<engine::Text>();
  const Color kHead{0.8f, 0.86f, 0.95f, 1};
  // Right to left, the table reads from the action at the right.
  auto mirrored = [](GameObject& o) -> GameObject& {
    o.AddComponent<engine::UiMirror>();
    return o;
  };
  const float actionX = phone ? -390 : -300, keyX = 20, padX = phone ? 390 : 290;
  const Vec2 actionHead{phone ? 320.0f : 260.0f, 36}, bindHead{phone ? 320.0f : 230.0f, 36};
  const float headY = phone ? 212 : 245;
  mirrored(ui.Label("ActionHead", dialog, {actionX, headY}, actionHead, "Action", 24, kHead).Owner());
  mirrored(ui.Label("KeyHead", dialog, {keyX, headY}, bindHead, "Key", 24, kHead).Owner());
  mirrored(ui.Label("PadHead", dialog, {padX, headY}, bindHead, "Pad", 24, kHead).Owner());
  // What rides the stick, the d-pad and the triggers, which stay as they are.
  const char* fixed[] = {"RT, stick up*", "LT, stick down*", "Stick, d-pad", "Stick, d-pad"};
  constexpr int kPhoneRows = 3;
  const Vec2 labelSize{actionHead.x, phone ? 60.0f : 44.0f}, bindSize{bindHead.x, b.Tall(44)};
  const float labelFont = phone ? 30 : 28, bindFont = phone ? 28 : 24;
  std::vector<ObjRefs> pages(phone ? (kActionCount + kPhoneRows - 1) / kPhoneRows : 0);
  float y = 195;
  for (engine::ActionId a : kActions) {
    const int i = int(a);
    if (phone) y = 130 - kPhoneRowPitch * float(i % kPhoneRows);
    ObjRefs* page = phone ? &pages[std::size_t(i / kPhoneRows)] : nullptr;
    auto paged = [page](GameObject& o) -> GameObject& {
      if (page) page->push_back(&o);
      return o;
    };
    const std::string name(ActionCaption(a));
    paged(mirrored(ui.Label(name + "Label", dialog, {actionX, y}, labelSize, name, labelFont, kWhite).Owner()));
    GameObject& key = paged(mirrored(b.Button(name + "KeyButton", dialog, {keyX, y}, bindSize, "", kBlue,
                                              "OnKeyBindClicked " + std::to_string(i),
                                              [c = &controls, i] { c->OnKeyBindClicked(i); }, bindFont)));
    controls.KeyTexts[std::size_t(i)] = key.Find("Text")->GetComponent<engine::Text>();
    // Spoken as its action and what it sits on now: "Jump, Space".
    key.AddComponent<engine::SpokenLabel>(name);
    // The page is there to rebind: its first row comes first (never Reset).
    if (i == 0) UiBuilder::FirstFocus(key);
    if (!kBindingTable.Rule(a).pad) {
      paged(mirrored(
          ui.Label(name + "PadText", dialog, {padX, y}, {bindHead.x, labelSize.y}, fixed[i], 22, kHead).Owner()));
    } else {
      GameObject& pad = paged(mirrored(b.Button(name + "PadButton", dialog, {padX, y}, bindSize, "", kBlue,
                                                "OnPadBindClicked " + std::to_string(i),
                                                [c = &controls, i] { c->OnPadBindClicked(i); }, bindFont)));
      controls.PadTexts[std::size_t(i)] = pad.Find("Text")->GetComponent<engine::Text>();
      pad.AddComponent<engine::SpokenLabel>(name);
    }
    y -= 50;
  }
  // A phone's keyboard has no window to make full-screen with F11.
  ui.Label("Note", dialog, {0, phone ? -178.0f : -200.0f}, {900, 30},
           phone ? "* in the joystick mode. Arrows, Enter and Esc always work."
                 : "* in the joystick mode. Arrows, Enter, Esc and F11 always work.",
           18, kHead);
  controls.Message = &ui.Label("Message", dialog, {0, phone ? -212.0f : -236.0f}, {900, 36}, "", 24, kGold);
  const float bottom = phone ? kPhonePageBottom : -290;
  const Vec2 bottomSize{phone ? 300.0f : 250.0f, b.Tall(60)};
  GameObject& rumble = b.Button("RumbleButton", dialog, {phone ? -400.0f : -300.0f, bottom}, bottomSize, "Rumble: On",
                                kBlue, "OnRumbleClicked", [c = &controls] { c->OnRumbleClicked(); }, 26);
  controls.RumbleText = rumble.Find("Text")->GetComponent<engine::Text>();
  b.Button("ResetButton", dialog, {phone ? 400.0f : 0.0f, bottom}, bottomSize, "Reset to defaults", kOrange,
           "OnResetControlsClicked", [c = &controls] { c->OnResetControlsClicked(); }, 24);
  auto back = [c = &controls] { c->OnControlsBackClicked(); };
  if (!phone) {
    b.Button("ControlsBackButton", dialog, {300, -290}, {250, 60}, "Back", kGreen, "OnControlsBackClicked", back, 28);
    return;
  }
  PhonePageFrame(b, panel, dialog, "ControlsBackButton", "OnControlsBackClicked", back).Pages = std::move(pages);
}

// Shown by activation over the settings pop-up, as the Controls page is: a
// row for each assist, its value on its button. On a phone in two pages: what
// a player sees, hears and has time for, then the driving.
void BuildAssistsPanel(MenuBuilder& b, GameObject& canvas, MainView& view) {
  UiBuilder& ui = b.Ui();
  const bool phone = b.Phone();
  AssistsView& assists = canvas.AddComponent<AssistsView>();
  view.Assists = &assists;
  GameObject& panel = ui.Element("AssistsPanel", &canvas, {0, 0}, kFull, false);
  panel.AddComponent<engine::Image>(kDim);
  assists.AssistsPanel = &panel;
  assists.SettingsHint = canvas.Find("SettingsPanel/Dialog/Hint");
  const Vec2 dialogSize = phone ? kPhonePage : Vec2{900, 680};
  GameObject& dialog = ui.Box("Dialog", &panel, {0, 0}, dialogSize, kPage);
  if (!phone) dialog.GetComponent<engine::Image>()->SetPictureName(DialogFace(dialogSize));
  ui.Label("Title", dialog, {0, phone ? kPhonePageTop : 292}, {phone ? 400.0f : 700.0f, 60}, "Assists", 46, kGold);
  const Color kHead{0.8f, 0.86f, 0.95f, 1};
  ui.Label("Subtitle", dialog, {0, phone ? 208.0f : 246.0f}, {800, 32},
           "Each one is off by default and applies from the next level", 22, kHead);
  // A phone's first page ends before the automatic throttle.
  constexpr int kPhoneFirstPageRows = int(AssistsView::Row::AutoThrottle);
  std::vector<ObjRefs> pages(phone ? 2 : 0);
  const Vec2 labelAt{phone ? -230.0f : -170.0f, 0}, labelSize{phone ? 600.0f : 440.0f, phone ? 60.0f : 44.0f};
  const Vec2 buttonSize{phone ? 300.0f : 220.0f, b.Tall(44)};
  const float buttonX = phone ? 360 : 250, labelFont = phone ? 30 : 27, buttonFont = phone ? 28 : 26;
  float y = 200;
  for (int i = 0; i < AssistsView::kRows; ++i) {
    const char* label = AssistsView::RowLabel(AssistsView::Row(i));
    ObjRefs* page = phone ? &pages[i < kPhoneFirstPageRows ? 0 : 1] : nullptr;
    if (phone && i == kPhoneFirstPageRows) y = 130;
    if (phone && i == 0) y = 130;
    // The three latches under a heading of their own.
    if (AssistsView::Row(i) == AssistsView::Row::Sprint) {
      GameObject& head = ui.Label("LatchHead", dialog, {0, phone ? y + 44 : y + 4}, {phone ? 1000.0f : 800.0f, 32},
                                  "Hold the key, or press once to start and once to stop:", 22, kHead)
                             .Owner();
      if (page) page->push_back(&head);
      y -= phone ? 28 : 40;
    }
    // Right to left, a row reads from its name at the right to its switch.
    GameObject& name = ui.Label(std::string("Row") + std::to_string(i + 1) + "Label", dialog, {labelAt.x, y},
                                labelSize, label, labelFont, kWhite, engine::TextAlign::Left)
                           .Owner();
    name.AddComponent<engine::UiMirror>();
    GameObject& button = b.Button(std::string("Row") + std::to_string(i + 1) + "Button", dialog, {buttonX, y},
                                  buttonSize, "", kBlue, "OnAssistClicked " + std::to_string(i),
                                  [a = &assists, i] { a->OnAssistClicked(i); }, buttonFont);
    button.AddComponent<engine::UiMirror>();
    // Spoken as its row: "Game speed, 75 %".
    button.AddComponent<engine::SpokenLabel>(label);
    assists.Values[std::size_t(i)] = button.Find("Text")->GetComponent<engine::Text>();
    if (page) {
      page->push_back(&name);
      page->push_back(&button);
    }
    y -= phone ? kPhoneRowPitch : 48;
  }
  // The card's face ends a little above its box (its shadow below): Back and
  // its focus frame stay on the face, and the settings card under it out of sight.
  assists.Message = &ui.Label("Message", dialog, {0, phone ? -316.0f : -220.0f}, {840, 36}, "", 24, kGold);
  auto back = [a = &assists] { a->OnAssistsBackClicked(); };
  if (!phone) {
    b.Button("AssistsBackButton", dialog, {0, -272}, {250, 60}, "Back", kGreen, "OnAssistsBackClicked", back, 28);
    return;
  }
  PhonePageFrame(b, panel, dialog, "AssistsBackButton", "OnAssistsBackClicked", back).Pages = std::move(pages);
}

void BuildPopUps(MenuBuilder& b, GameObject& canvas, MainView& view) {
  UiBuilder& ui = b.Ui();
  GameObject* dialog = nullptr;

  // On a phone a little taller, for the taller answers to keep a margin below them.
  const Vec2 question{640, b.Phone() ? 360.0f : 330.0f};
  GameObject& noCash = b.PopUp("NoCashAvailableMsg", canvas, question, dialog);
  ui.Label("Title", *dialog, {0, 105}, {600, 70}, "Not enough cash", 46, kGold);
  ui.Label("Body", *dialog, {0, 20}, {580, 90}, "Complete levels or watch a video to earn more.", 28, kWhite);
  const Vec2 answer{220, b.Tall(80)};
  b.Op("FreeCashButton", *dialog, {-130, -100}, answer, "Free Cash", kGreen, "OnFreeCashClicked",
       &MainView::OnFreeCashClicked, 32);
  // Closes the message only, as the back key would after it.
  UiBuilder::FirstFocus(b.Button("OkButton", *dialog, {130, -100}, answer, "OK", kBlue,
                                 "PopUpOffPanel NoCashAvailableMsg",
                                 [v = &view] {
                                   // Closed by its own OK, the message leaves no flag behind to swallow a back key.
                                   v->ClosePopUp(MenuOverlay::NoCash);
                                 },
                                 32));
  view.NoCashAvailableMsg = &noCash;

  GameObject& watchAd = b.PopUp("WatchAdPopUp", canvas, question, dialog);
  ui.Label("Title", *dialog, {0, 105}, {600, 70}, "Free Cash", 46, kGold);
  ui.Label("Body", *dialog, {0, 20}, {580, 90}, "Watch a short video to get 100 xp?", 30, kWhite);
  // The player asked for the video by opening the prompt.
  UiBuilder::FirstFocus(b.Op("WatchAdButton", *dialog, {-130, -100}, answer, "Watch", kGreen, "OnWatchAdClicked",
                             &MainView::OnWatchAdClicked, 34));
  b.Op("NoButton", *dialog, {130, -100}, answer, "No", kRed, "OnWatchAdNoClicked", &MainView::OnWatchAdNoClicked,
       34);
  view.WatchAdPopUp = &watchAd;

  GameObject& quit = b.PopUp("QuitPopUp", canvas, {560, b.Phone() ? 280.0f : 240.0f}, dialog);
  ui.Label("Title", *dialog, {0, b.Phone() ? 65.0f : 55.0f}, {520, 70}, "Leave the rescue?", 44, kGold);
  const Vec2 quitAnswer{200, b.Tall(80)};
  b.OpInt("YesButton", *dialog, {-120, -50}, quitAnswer, "Quit", kRed, "OnExitYesNoClick", &MainView::OnExitYesNoClick,
          1, 34);
  UiBuilder::FirstFocus(b.OpInt("NoButton", *dialog, {120, -50}, quitAnswer, "Stay", kGreen, "OnExitYesNoClick",
                                &MainView::OnExitYesNoClick, 0, 34));
  view.QuitPopUp = &quit;

  // Lets presses through: the menu stays usable while it shows.
  GameObject& again = ui.Box("PressAgainMsg", &canvas, {0, -245}, {620, 70}, {0, 0, 0, 0.8f});
  again.GetComponent<engine::Image>()->SetRaycastTarget(false);
  // The key as the device has it: Esc on a desktop (Android's back button
  // elsewhere; an iPhone has no back key to press twice).
  ui.Label("Text", again, {0, 0}, {600, 70}, b.Phone() ? "Press back again to exit" : "Press Esc again to exit", 32,
           kWhite);
  SetScale(again, 0);
  view.PressAgainMsg = &again;
}

// The groups the interface scale grows (engine/ui/ui_anchor.h). The corners'
// buttons grow inward, each into the room it has before the previews, the
// title and the other corners; the boat panel's arrows grow from their edges;
// every dialog grows about the middle until it comes near the canvas' edge.
// What fills a panel (the title, Play, the cash, the cards, the level grid)
// has no room to grow and stays as it is.
void AnchorGroups(GameObject& canvas, GameObject& mainMenu) {
  using engine::CanvasBox;
  constexpr CanvasBox kDialogRoom{{-624, -344}, {624, 344}};
  // Clear of the title banner's right end and above the previews' tops; a little below the previews.
  constexpr float kPreviewTop = 140, kPreviewBottom = -250, kTitleRight = 366;
  // The boat and level panels' top bar, and the clear space between the cash and Settings.
  constexpr float kBarBottom = 260, kBarLeftEnd = -470, kBarRightStart = 470;
  auto group = [](GameObject& from, std::initializer_list<const char*> paths, Vec2 anchor, CanvasBox room,
                  float shownAt = 1) {
    std::vector<GameObject*> members;
    for (const char* path : paths) {
      GameObject* found = from.Find(path);
      if (!found) return engine::ProgrammingFault(std::string("the menu has no ") + path + " to grow");
      members.push_back(found);
    }
    engine::AnchorGroup(members, anchor, room, shownAt);
  };
  // A phone's Settings is as large as a finger needs already, and stays as the
  // top bars' does (their rooms hold no more than their controls).
  group(mainMenu, {"SettingsButton"}, {640, 360},
        TouchLayout() ? CanvasBox{{kBarRightStart, kBarBottom}, {640, 360}}
                      : CanvasBox{{kTitleRight, kPreviewTop}, {640, 360}});
  group(mainMenu, {"PrivacyButton", "RateUsButton"}, {-640, -360}, {{-640, -360}, {0, kPreviewBottom}});
  group(mainMenu, {"MoreGamesButton", "ExitButton"}, {640, -360}, {{0, -360}, {640, kPreviewBottom}});
  for (const char* panel : {"MenuPannel/BoatPanel", "MenuPannel/LevelsPanel"}) {
    group(canvas, {(std::string(panel) + "/BackButton").c_str()}, {-640, 360},
          {{-640, kBarBottom}, {kBarLeftEnd, 360}});
    group(canvas, {(std::string(panel) + "/SettingsButton").c_str()}, {640, 360},
          {{kBarRightStart, kBarBottom}, {640, 360}});
  }
  // Between the top bar and the cards, clear of the boat in the middle.
  group(canvas, {"MenuPannel/BoatPanel/PreviousButton"}, {-640, 40}, {{-640, -130}, {-300, kBarBottom}});
  group(canvas, {"MenuPannel/BoatPanel/NextButton"}, {640, 40}, {{300, -130}, {640, kBarBottom}});

  for (const char* dialog : {"PrivacyPanel/Dialog", "SettingsPanel/Dialog", "ControlsPanel/Dialog", "AssistsPanel/Dialog",
                             "NoCashAvailableMsg/Dialog", "WatchAdPopUp/Dialog", "QuitPopUp/Dialog"})
    group(canvas, {dialog}, {0, 0}, kDialogRoom);
  // Over the boat panel, between its arrows (as grown), its top bar and its cards; shown at half its size.
  group(canvas, {"MenuPannel/BoatPanel/NewVehicleUnlockedMsg"}, {0, 0}, {{-300, -120}, {300, 250}}, 0.5f);
  // A passing notice over the menu, as a toast is.
  group(canvas, {"PressAgainMsg"}, {0, -245}, kDialogRoom);
  if (GameObject* promo = canvas.Find("PromoWindow")) engine::AnchorChildren(*promo, {0, 0}, kDialogRoom);
}

// The cross-promotion window over the menu, opened by the main menu's More
// Games button.
void BuildMoreGames(engine::Scene& scene, const GameConfig& config, GameObject& canvas, GameObject& mainMenu,
                    MainView& view) {
  const bool phone = TouchLayout();
  BuildPromoWindow(scene, config, &canvas,
                   phone ? PromoButtonPlace{&mainMenu, {360, kPhoneBottomRow}, {200, kTouchSide}}
                         : PromoButtonPlace{&mainMenu, {380, -310}});
  if (GameObject* more = mainMenu.Find("MoreGamesButton")) {
    auto* button = more->GetComponent<engine::Button>();
    GameObject* window = canvas.Find("PromoWindow");
    view.MoreGamesWindow = window;
    button->SetOperation("OnMoreFunButtonClicked");
    if (auto* caption = more->GetComponent<engine::Text>()) caption->SetFontSize(26);
    button->SetAction([v = &view, w = ObjRef(window)] {
      v->OnMoreFunButtonClicked();
      SetActive(w, true);
    });
  }
}

// As the play scene takes over: the harbour, the title and a bar that fills
// while the level loads.
void BuildLoadingPanel(UiBuilder& ui, GameObject& canvas, MainView& view) {
  GameObject& loading = ui.Panel("LoadingPanel", &canvas, {0.02f, 0.08f, 0.16f, 1}, false);
  GameObject& art = PictureBox(ui, "Art", &loading, {0, 130}, {230, 230}, "menu_harbour", kRescuerSea);
  Bobbing(PictureBox(ui, "Boat", &art, {-10, 25}, {48, 100}, "boat1", kBoatSea[0]), {3, 4}, 2.6f, 0);
  Bobbing(PictureBox(ui, "Buoy", &art, {70, -40}, {56, 56}, "lifebuoy", kRed), {2, 3}, 3.1f, 0.4f);
  ui.Label("Title", loading, {0, -40}, {800, 90}, "RESCUE BOAT", 64, kGold);
  // Full as the play scene takes over: it loads that long after Play.
  GameObject& track = ui.Box("LoadingBarTrack", &loading, {0, -120}, {560, 28}, kTrack);
  GameObject& fill = ui.Box("LoadingBar", &track, {0, 0}, {548, 16}, kGold);
  fill.GetComponent<engine::Image>()->SetFillMethod(engine::FillMethod::Horizontal);
  LoadingBar& progress = fill.AddComponent<LoadingBar>();
  progress.Duration = MenuValues::kLoadLevelDelay;
  progress.Bar = fill.GetComponent<engine::Image>();
  ui.Label("Text", loading, {0, -175}, {700, 50}, "Heading out to the rescue...", 30, kWhite);
  view.LoadingPanel = &loading;
}

// The menu moves gently: only a panel, a pop-up or a shaking level
// button on screen needs the window's full rate.
void CalmTheDrawRate(GameObject& canvas, MainView& view) {
  auto& cap = canvas.AddComponent<engine::DrawRateCap>(kCalmDrawRate);
  MenuCalm& calm = canvas.AddComponent<MenuCalm>();
  calm.CalmRate = kCalmDrawRate;
  calm.Cap = &cap;
  calm.Watch = {view.DummyPanel,         view.MainMenuPanel, view.BoatPanel,    view.LevelsPanel,
                view.SettingsPanel,      view.NoCashAvailableMsg, view.NewVehicleUnlockedMsg,
                view.WatchAdPopUp,       view.QuitPopUp,     view.PressAgainMsg};
  for (const ObjRef& level : view.Levels) calm.Watch.push_back(level);
  calm.CoveredRate = kCoveredDrawRate;
  calm.Covers = {view.PrivacyPanel, view.SettingsPanel, view.NoCashAvailableMsg, view.WatchAdPopUp, view.QuitPopUp,
                 ObjRef(canvas.Find("PromoWindow"))};
}

void Build(engine::Scene& scene, const GameConfig& config) {
  PlaceServices(scene, config);
  UiBuilder ui(scene);
  GameObject& canvas = ui.Element("Canvas", nullptr, {0, 0}, kFull);
  MainView& view = canvas.AddComponent<MainView>();
  view.EaseTime = 0.45f;
  view.EaseIn = engine::Ease::OutCubic;
  view.EaseOut = engine::Ease::InCubic;
  MenuBuilder b(scene, view);

  BuildPreviews(b, canvas, view);

  GameObject& menu = ui.Element("MenuPannel", &canvas, {0, 0}, kFull);
  view.MenuPannel = &menu;
  GameObject& dummy = ui.Element("DummyPanel", &menu, {0, 0}, kFull);
  view.DummyPanel = &dummy;
  GameObject& mainMenu = BuildMainMenuPanel(b, menu, view);
  BuildBoatPanel(b, menu, view);
  BuildLevelsPanel(b, menu, view);
  for (const ObjRef* panel : {&view.DummyPanel, &view.MainMenuPanel, &view.BoatPanel, &view.LevelsPanel})
    SetY(*panel->Get(), MenuValues::kPanelAway);
  // Each preview rides on its own panel's slide: whichever of them is switched
  // on, it is only ever seen with its panel, never behind another one.
  view.CharacterAndCamera.Get()->GetComponent<Bob>()->RideOn = view.MainMenuPanel;
  view.BoatAndCamera.Get()->GetComponent<Bob>()->RideOn = view.BoatPanel;

  // Over the panels and under the pop-ups, so the press-again message of a
  // back key on the first-run notice shows above it.
  BuildPrivacyPanel(b, canvas, view);
  BuildSettingsPanel(b, canvas, view);
  BuildPopUps(b, canvas, view);
  BuildControlsPanel(b, canvas, view);
  BuildAssistsPanel(b, canvas, view);

  BuildMoreGames(scene, config, canvas, mainMenu, view);

  AnchorGroups(canvas, mainMenu);

  BuildLoadingPanel(ui, canvas, view);

  // The sea under the menu drifts, as it does under a level: the window's
  // water moves while a camera looks at it.
  GameObject& sea = scene.CreateObject("SeaCamera");
  sea.AddComponent<engine::ViewCamera>();

  CalmTheDrawRate(canvas, view);
}

}  // namespace menu_scene
}  // namespace

void BuildMainMenuScene(engine::Scene& scene, const GameConfig& config) { menu_scene::Build(scene, config); }

}  // namespace game
