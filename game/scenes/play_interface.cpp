#include "game/scenes/play_interface.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/fault.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/i18n/message.h"
#include "engine/input/bindings.h"
#include "engine/input/driving_buttons.h"
#include "engine/input/hold_button.h"
#include "engine/input/input.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/input/steering_wheel.h"
#include "engine/input/tilt_gauge.h"
#include "engine/input/touch_joystick.h"
#include "engine/platform/platform.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_view.h"
#include "game/core/actions.h"
#include "game/core/touch_layout.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/fade.h"
#include "game/level_ui/caption_strip.h"
#include "game/level_ui/fail_reason.h"
#include "game/level_ui/fade_shade.h"
#include "game/level_ui/final_seconds.h"
#include "game/level_ui/ghost_splits.h"
#include "game/level_ui/outcome_card.h"
#include "game/level_ui/key_legend.h"
#include "game/level_ui/play_ui.h"
#include "game/level_ui/story_layout.h"
#include "game/level_ui/rescue_feedback.h"
#include "game/level_ui/tutorial_words.h"
#include "game/audio/sound_clips.h"
#include "game/scenes/play_art.h"
#include "game/scenes/ui_builder.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// How every panel of the level interface pops on and off.
constexpr engine::Ease kPopOnEase = engine::Ease::OutBack;
constexpr engine::Ease kPopOffEase = engine::Ease::InBack;
constexpr float kPopTime = 0.4f;

constexpr Color kWhite = Color::White();
constexpr Color kBadge{0.08f, 0.22f, 0.42f, 0.9f};
constexpr Color kShade{0, 0, 0, 0.6f};
constexpr Color kControl{1, 1, 1, 0.25f};
constexpr Color kReasonText{1.0f, 0.86f, 0.55f, 1};
constexpr Color kBestText{1.0f, 0.9f, 0.35f, 1};
constexpr Color kCheer{0.55f, 1.0f, 0.35f, 1};
constexpr Color kLegend{0, 0, 0, 0.45f};
constexpr Color kLegendText{1, 1, 1, 0.9f};

constexpr Vec2 kFull = engine::kCanvasSize;

const char* const kTimeBeforeCountdown = "--:--";
// The share of a dark fade's time over which the view darkens; the rest is
// the moment of full dark in which the phase changes.
constexpr double kDarkeningShare = 0.85;

using Builder = UiBuilder;

// The cards around a level: the tutorial's hints and the two outcomes.
constexpr Color kHintCard{0.05f, 0.17f, 0.32f, 0.95f};
constexpr Color kWonShade{0.01f, 0.1f, 0.16f, 0.72f};
constexpr Color kWonCard{0.04f, 0.3f, 0.38f, 0.97f};
constexpr Color kWonRibbon{1.0f, 0.8f, 0.2f, 1};
constexpr Color kLostShade{0.14f, 0.02f, 0.04f, 0.72f};
constexpr Color kLostCard{0.2f, 0.12f, 0.16f, 0.97f};
constexpr Color kLostRibbon{0.62f, 0.2f, 0.22f, 1};
constexpr Color kRibbonText{0.2f, 0.1f, 0.02f, 1};
constexpr Color kStatText{0.9f, 0.95f, 1.0f, 1};
constexpr Color kGreenButton{0.16f, 0.68f, 0.3f, 1};
constexpr Color kGreyEmblem{0.62f, 0.62f, 0.66f, 1};
constexpr int kSavedFigures = 8;

// A box wearing `picture` in its own colours (the box's colour tints it).
GameObject& Picture(Builder& b, const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                    const std::string& picture, Color tint = kWhite, bool active = true) {
  GameObject& obj = b.Box(name, parent, at, size, tint, active);
  obj.GetComponent<engine::Image>()->SetPictureName(picture);
  return obj;
}

// The outcome card's common parts: the card, the ribbon with the panel's
// title, the level's emblem in its round window with the level's name, and
// the row of people saved. The title keeps its name, "Title", on the panel.
OutcomeCard& OutcomeParts(Builder& b, GameObject& panel, const char* title, Color cardColour, Color ribbon,
                          Color titleColour, Color emblemTint) {
  Picture(b, "Card", &panel, {0, -10}, {800, 600}, "card_tall", cardColour);
  Picture(b, "Ribbon", &panel, {0, 262}, {600, 120}, "ribbon", ribbon);
  b.Label("Title", panel, {0, 272}, {440, 64}, title, 46, titleColour);
  OutcomeCard& card = panel.AddComponent<OutcomeCard>();
  GameObject& frame = Picture(b, "EmblemFrame", &panel, {-235, 50}, {230, 230}, "emblem_frame");
  card.Emblem = Picture(b, "Emblem", &frame, {0, 0}, {150, 150}, "person_swim1a", emblemTint).GetComponent<engine::Image>();
  card.LevelText = &b.Label("LevelText", panel, {0, 185}, {720, 44}, "", 30, kStatText);
  GameObject& saved = b.Element("Saved", &panel, {140, 120}, {360, 70});
  for (int i = 0; i < kSavedFigures; ++i)
    card.SavedFigures.push_back(
        &Picture(b, "Person" + std::to_string(i + 1), &saved, {-150.0f + 42.0f * float(i), 0}, {40, 48},
                 i % 2 == 0 ? "saved1" : "saved2", kWhite, false));
  card.SavedText = &b.Label("SavedText", panel, {140, 72}, {380, 36}, "", 26, kStatText);
  return card;
}

void SetScale(GameObject& obj, float scale) { obj.GetTransform().SetLocalScale({scale, scale, scale}); }

// The controls' pictures are white on clear, so these tint them: a held one
// turns bright aqua and solid (the guidance owns yellow).
constexpr Color kControlRest{1, 1, 1, 0.75f};
constexpr Color kControlLit{0.45f, 0.95f, 1.0f, 1};
constexpr Color kKnob{1, 1, 1, 0.7f};
// Where the left thumb rests: the walking joystick, the wheel, the boat's joystick.
constexpr Vec2 kLeftPad{-450, -190};

// A button held while pressed, lit while held or while its key is down. Its
// picture, control_NAME, is a round pad with the icon in its upper half, so a
// caption sits low; an arrow's picture says it all.
GameObject& Hold(Builder& b, GameObject& parent, const char* name, Vec2 at, Vec2 size, const char* caption,
                 engine::HoldAction action, const char* picture) {
  GameObject& obj = b.Element(name, &parent, at, size);
  obj.AddComponent<engine::Image>(kControlRest).SetPictureName(picture);
  obj.AddComponent<engine::HoldButton>(action, kControlRest, kControlLit);
  const float side = std::min(size.x, size.y);
  if (*caption) b.Label("Text", obj, {0, -side * 0.25f}, {size.x, side * 0.3f}, caption, side * 0.18f);
  return obj;
}

GameObject& Joystick(Builder& b, GameObject& parent, const char* name, engine::JoystickAxes axes) {
  GameObject& pad = b.Element(name, &parent, kLeftPad, {240, 240});
  pad.AddComponent<engine::Image>(kControlRest).SetPictureName("joystick_pad");
  pad.AddComponent<engine::TouchJoystick>(axes);
  b.Box(engine::TouchJoystick::kKnob, &pad, {0, 0}, {90, 90}, kKnob)
      .GetComponent<engine::Image>()
      ->SetPictureName("joystick_knob");
  return pad;
}

// What does what the on-screen controls of `group` do, along the bottom
// between them; only where there is a keyboard (a pad may join it). The line
// in words stays in "Text", undrawn, for state dumps.
void KeyLegendLine(Builder& b, GameObject& group, std::initializer_list<std::pair<LegendItem, const char*>> items) {
  GameObject& legend = b.Box("KeyLegend", &group, {0, -332}, {620, 36}, kLegend);
  auto& line = legend.AddComponent<KeyLegend>();
  line.Box = &legend;
  line.FaceFor = [](Vec2 size) { return UiBuilder::ButtonFace(size); };
  line.Words = &b.Label("Text", legend, {0, 0}, {610, 36}, "", 0, kLegendText);
  int i = 0;
  for (const auto& [item, caption] : items) {
    const std::string name = "Item" + std::to_string(i++);
    GameObject& glyph = b.Box(name + "Glyph", &legend, {0, 0}, {28, 28}, kWhite);
    engine::Text& on = b.Label("Key", glyph, {0, 1}, {28, 28}, "", 15, {0.1f, 0.12f, 0.18f, 1});
    engine::Text& words =
        b.Label(name + "Caption", legend, {0, 0}, {100, 30}, caption, 16, kLegendText, engine::TextAlign::Left);
    line.Slots.push_back({item, caption, &glyph, &on, &words});
  }
  line.Refresh();
}

// The caption strip's room: along the left edge, below the top row, above the
// walking joystick and the steering arrows, left of the outcome cards.
// Its top keeps below the rescue counter grown to 200 %.
constexpr float kCaptionsLeft = -632, kCaptionsTop = 185, kCaptionsBottom = -60, kCaptionsRight = -402;
constexpr int kCaptionLines = 4;
constexpr float kCaptionLineHeight = 38, kCaptionGap = 6;
constexpr Color kCaptionBack{0, 0, 0, 0.72f};
constexpr Color kCaptionText{1, 1, 0.86f, 1};

// The groups the interface scale grows (engine/ui/ui_anchor.h): the top
// row's badges and Pause from their corners and edge, each in its own part of
// the row; the hold gauge about its middle, above the key legend; Skip from
// its corner, below the hints; the pause card from its ribbon's top, between
// the top row and the key legend it dims; the outcome cards about the middle. The on-screen controls
// and the typed story along the bottom fill it already and stay as they are.
void AnchorGroups(GameObject& canvas, float pauseTop) {
  using engine::CanvasBox;
  constexpr CanvasBox kDialogRoom{{-624, -344}, {624, 344}};
  // The top row: its badges keep above this, the timer between these.
  constexpr float kTopRowBottom = 100, kTimerHalfRoom = 160;
  // A little above the key legend's top.
  constexpr float kAboveLegend = -314 + 8;
  auto group = [&canvas](std::initializer_list<const char*> paths, Vec2 anchor, CanvasBox room) {
    std::vector<GameObject*> members;
    for (const char* path : paths) {
      GameObject* found = canvas.Find(path);
      if (!found) return engine::ProgrammingFault(std::string("the play interface has no ") + path + " to grow");
      members.push_back(found);
    }
    engine::AnchorGroup(members, anchor, room);
  };
  group({"MainPanel/PauseButton"}, {640, pauseTop}, {{kTimerHalfRoom + 90, kTopRowBottom}, {640, pauseTop}});
  group({"MainPanel/TimeImage"}, {0, 360}, {{-kTimerHalfRoom, kTopRowBottom}, {kTimerHalfRoom, 360}});
  // Grows as the clock above it does, and stays under it.
  group({"GhostSplit"}, {0, 360}, {{-kTimerHalfRoom, kTopRowBottom}, {kTimerHalfRoom, 360}});
  group({"MainPanel/TotalPeopleToRescue", "MainPanel/RescueFeedback"}, {-640, 360},
        {{-640, kTopRowBottom}, {-kTimerHalfRoom, 360}});
  group({"MainPanel/ParkingImage"}, {0, -200}, {{-300, kAboveLegend}, {300, -70}});
  group({"TutorialPanel/SkipButton"}, {640, -360}, {{300, -360}, {640, -255}});
  // The captions grow from the top left, down the left edge but never into
  // the controls' corner or the outcome cards.
  group({"CaptionStrip"}, {-640, kCaptionsTop}, {{-640, kCaptionsBottom}, {kCaptionsRight, kCaptionsTop}});
  if (GameObject* pause = canvas.Find("MissionPausePanel")) {
    const float ribbonTop = engine::RestExtent(*pause->Find("Ribbon")).max.y;
    // Above the key legend too, which stays readable under the shade.
    engine::AnchorChildren(*pause, {0, ribbonTop}, {{kDialogRoom.min.x, kAboveLegend}, {kDialogRoom.max.x, ribbonTop}});
  }
  for (const char* outcome : {"MissionFailPanel", "MissionCompletePanel"})
    if (GameObject* panel = canvas.Find(outcome)) engine::AnchorChildren(*panel, {0, 0}, kDialogRoom);
}

// What every stage of the interface works with: the builder, the canvas and
// its PlayUI, what the play scene is handed back, and the two facts of the
// platform the layout depends on.
struct Stage {
  Builder& b;
  GameObject& canvas;
  PlayUI& ui;
  PlayInterface& out;
  bool keyboard;   // a desktop: the key legends show
  float pauseTop;  // the top of Pause's corner, below a phone's banner

  // A button that calls a PlayUI handler, and names it so that scenarios press
  // it by the handler whatever the layout.
  GameObject& Control(const char* name, GameObject& parent, Vec2 at, Vec2 size, const char* caption,
                      const char* operation, void (PlayUI::*handler)(), bool active = true) {
    GameObject& obj =
        b.ButtonAt(name, parent, at, size, caption, [&target = ui, handler] { (target.*handler)(); }, active);
    obj.GetComponent<engine::Button>()->SetOperation(operation);
    return obj;
  }
};

// The heads-up display. Its pieces wait for the reveal, except the hold
// gauge, which stays empty until the boat holds inside a zone.
void BuildHeadsUpDisplay(Stage& s) {
  Builder& b = s.b;
  PlayUI& ui = s.ui;
  GameObject& mainPanel = b.Element("MainPanel", &s.canvas, {0, 0}, kFull);
  ui.MainPanel = &mainPanel;
  // A finger needs 48 dp (100 units on a phone's 640 dp width), a mouse less.
  const float pauseSide = s.keyboard ? 90 : kTouchSide;
  ui.PauseButton = &s.Control("PauseButton", mainPanel, {625 - pauseSide / 2, s.pauseTop - 15 - pauseSide / 2},
                              {pauseSide, pauseSide}, "II", "OnPauseClick", &PlayUI::OnPauseClick, false);
  GameObject& timeImage = b.Box("TimeImage", &mainPanel, {0, 310}, {220, 70}, kBadge, false);
  ui.TimeImage = &timeImage;
  ui.TimeText = &b.Label("TimeText", timeImage, {0, 0}, {220, 70}, kTimeBeforeCountdown, 40);
  // The last ten seconds grow the clock and turn it the warning colour.
  FinalSeconds& last = mainPanel.AddComponent<FinalSeconds>();
  last.Clock = &timeImage;
  last.Digits = ui.TimeText;
  GameObject& people = b.Box("TotalPeopleToRescue", &mainPanel, {-520, 310}, {220, 70}, kBadge, false);
  ui.TotalPeopleToRescue = &people;
  ui.TotalPeopleToRescueText = &b.Label("TotalPeopleToRescueText", people, {0, 0}, {220, 70}, "0/0", 40);
  // A rescue swells the counter and sends a "+1" up beside it.
  GameObject& feedback = b.Element("RescueFeedback", &mainPanel, {-340, 270}, {140, 70});
  RescueFeedback& cheer = feedback.AddComponent<RescueFeedback>();
  cheer.Counter = &people;
  cheer.Pop = &b.Label("PlusText", feedback, {0, 0}, {140, 70}, "+1", 64, kCheer);
  cheer.Pop->Owner().SetActive(false);
  // The race against the best run, under the clock; outside the display so
  // that the finish's split stays while the display pops off.
  GameObject& race = b.Element("GhostSplit", &s.canvas, {0, 252}, {220, 40});
  GhostSplits& splits = race.AddComponent<GhostSplits>();
  splits.SplitText = &b.Label("SplitText", race, {0, 0}, {220, 40}, "", 30, GhostSplits::kAhead);
  splits.SplitText->Owner().SetActive(false);
  GameObject& gauge = b.Box("ParkingImage", &mainPanel, {0, -200}, {140, 140}, {0.2f, 0.85f, 0.3f, 0.9f});
  s.out.parkingImage = gauge.GetComponent<engine::Image>();
  s.out.parkingImage->SetFillMethod(engine::FillMethod::Radial);
  s.out.parkingImage->SetPictureName("ring_fill");
  s.out.parkingImage->SetFillAmount(0);
}

// Between the controls along the bottom and above the key legend, so that
// the typed story never sits under a driving button.
void BuildLevelDescription(Stage& s) {
  GameObject& description = s.b.Box("LevelDescriptionImage", &s.canvas, {0, -190}, {600, 230}, kShade);
  s.ui.LevelDescriptionImage = &description;
  s.ui.LevelDescriptionText = &s.b.Label("LevelDescriptionText", description, {0, 0}, {570, 210}, "", 24, kWhite,
                                         engine::TextAlign::TopLeft);
  s.out.levelDescriptionImage = &description;
  s.out.levelDescriptionText = s.ui.LevelDescriptionText;
  // The boat's own story comes while the player drives: a low strip then.
  StoryLayout& layout = description.AddComponent<StoryLayout>();
  layout.Words = s.ui.LevelDescriptionText;
  layout.Opening = {{0, -190}, {600, 230}, {570, 210}, 24};
  layout.Driving = {{0, -258}, {640, 96}, {620, 88}, 21};
}

// Walking: the joystick, Jump and Sprint, held by any pointer or lit by their keys.
void BuildWalkingControls(Stage& s) {
  Builder& b = s.b;
  GameObject& walking = b.Element("ThirdPersonControls", &s.canvas, {0, 0}, kFull, false);
  s.ui.ThirdPersonControls = &walking;
  s.out.thirdPersonControls = &walking;
  Joystick(b, walking, "Joystick", engine::JoystickAxes::Walk);
  Hold(b, walking, "JumpButton", {520, -190}, {130, 130}, "Jump", engine::HoldAction::Jump, "control_jump");
  Hold(b, walking, "SprintButton", {370, -280}, {110, 110}, "Sprint", engine::HoldAction::Sprint,
       "control_sprint");

  if (s.keyboard)
    KeyLegendLine(b, walking, {{LegendItem::Walk, "walk and swim"}, {LegendItem::Sprint, "sprint"},
                               {LegendItem::Jump, "jump"}, {LegendItem::Pause, "pause"}});
}

// Driving: one group per mobile-control mode; the driving buttons show the
// one in force once the level enables them.
void BuildBoatControls(Stage& s) {
  Builder& b = s.b;
  GameObject& driving = b.Element("BoatControls", &s.canvas, {0, 0}, kFull, false);
  s.ui.BoatControls = &driving;
  s.out.boatControls = &driving;
  auto group = [&](engine::MobileControlMode mode) -> GameObject& {
    GameObject& g = b.Element(std::string(engine::ToString(mode)), &driving, {0, 0}, kFull, false);
    s.out.drivingButtons->SetGroup(mode, &g);
    return g;
  };
  auto pedals = [&](GameObject& g) {
    Hold(b, g, "Ahead", {520, -150}, {140, 140}, "", engine::HoldAction::Ahead, "control_ahead");
    Hold(b, g, "Astern", {520, -290}, {140, 100}, "", engine::HoldAction::Astern, "control_astern");
    // A finger's brake keeps 8 dp from the astern pedal.
    Hold(b, g, "Brake", {s.keyboard ? 380.0f : 370.0f, -290}, {120, 100}, "Brake", engine::HoldAction::Brake,
         "control_brake");
  };
  GameObject& arrows = group(engine::MobileControlMode::ArrowButtons);
  pedals(arrows);
  // 8 dp apart for a finger.
  Hold(b, arrows, "Left", {s.keyboard ? -540.0f : -550.0f, -260}, {140, 140}, "", engine::HoldAction::Left,
       "control_left");
  Hold(b, arrows, "Right", {s.keyboard ? -390.0f : -382.0f, -260}, {140, 140}, "", engine::HoldAction::Right,
       "control_right");
  GameObject& wheelGroup = group(engine::MobileControlMode::SteeringWheel);
  pedals(wheelGroup);
  GameObject& wheel = b.Element("SteeringWheel", &wheelGroup, kLeftPad, {280, 280});
  wheel.AddComponent<engine::Image>(kControlRest).SetPictureName("steering_wheel");
  wheel.AddComponent<engine::SteeringWheel>();
  b.Box(engine::SteeringWheel::kMark, &wheel, {0, 112}, {44, 44}, kWhite)
      .GetComponent<engine::Image>()
      ->SetPictureName("wheel_mark");
  GameObject& tiltGroup = group(engine::MobileControlMode::Tilt);
  pedals(tiltGroup);
  GameObject& tilt = b.Box("TiltGauge", &tiltGroup, {-450, -300}, {360, 24}, kControl);
  tilt.AddComponent<engine::TiltGauge>();
  b.Box(engine::TiltGauge::kMark, &tilt, {0, 0}, {30, 60}, kKnob);
  engine::Text& tiltWords = b.Label("Text", tilt, {0, 50}, {360, 40}, "Tilt to steer", 24);
  // A desk has nothing to tilt: its left and right keys tilt the gauge.
  if (s.keyboard)
    if (const engine::Input* input = engine::Runtime::Current().FindService<engine::Input>())
      tiltWords.SetMessage(engine::Tr("Tilt with {1} and {2} to steer",
                                      engine::TextArg(engine::KeyName(input->Keys().Of(Action::Left))),
                                      engine::TextArg(engine::KeyName(input->Keys().Of(Action::Right)))));
  GameObject& stickGroup = group(engine::MobileControlMode::Joystick);
  Joystick(b, stickGroup, "Joystick", engine::JoystickAxes::Drive);
  Hold(b, stickGroup, "Brake", {520, -250}, {140, 120}, "Brake", engine::HoldAction::Brake, "control_brake");

  if (s.keyboard)
    KeyLegendLine(b, driving, {{LegendItem::Drive, "ahead, astern"}, {LegendItem::Steer, "steer"},
                               {LegendItem::Brake, "brake"}, {LegendItem::Pause, "pause"}});
}

// The full-screen fades, over everything built so far: the dark comes on
// over most of its time (the change is made in the dark at its end), the
// clearing lifts it over all of its.
void BuildFades(Stage& s) {
  s.out.blackIn = &s.b.Box("BlackIn", &s.canvas, {0, 0}, kFull, Color::Black(), false);
  s.out.blackIn->AddComponent<FadeShade>(0.0f, 1.0f, kFadeDarkSeconds * kDarkeningShare);
  s.out.blackOut = &s.b.Box("BlackOut", &s.canvas, {0, 0}, kFull, {0, 0, 0, 0.5f}, false);
  s.out.blackOut->AddComponent<FadeShade>(1.0f, 0.0f, kFadeClearSeconds);
}

// The tutorial of the first level: the backdrop and every hint wait at
// scale 0; Skip switches the backdrop off and the hints with it.
void BuildTutorialPanel(Stage& s) {
  Builder& b = s.b;
  PlayUI& ui = s.ui;
  GameObject& tutorial = b.Panel("TutorialPanel", &s.canvas, {0, 0, 0, 0.45f});
  SetScale(tutorial, 0);
  ui.TutorialPanel = &tutorial;
  // The first three speak of the controls in the words of the device in hand
  // (TutorialWords: the touch controls on a phone, the keys or the pad at a
  // desk); the others read the same everywhere. There is no dragging to look
  // around: the view follows the rescuer and looks ahead on every device.
  const struct {
    const char* name;
    ObjRef* field;
    std::optional<TutorialTopic> topic;
    const char* text;
    const char* picture;
  } hints[] = {
      {"TutoriaJoyStick", &ui.TutoriaJoyStick, TutorialTopic::Walk, nullptr, "joystick_pad"},
      {"TutorialSprint", &ui.TutorialSprint, TutorialTopic::Sprint, nullptr, "control_sprint"},
      {"TutorialJump", &ui.TutorialJump, TutorialTopic::Jump, nullptr, "control_jump"},
      {"DragObject", &ui.DragObject, std::nullopt, "The view follows you and looks ahead", "hint_view"},
      {"TutorialRescue", &ui.TutorialRescue, std::nullopt, "Follow the arrow and bring the people to safety",
       "hint_arrow"},
      {"TutorialTime", &ui.TutorialTime, std::nullopt, "Finish before the countdown runs out", "stopwatch"},
  };
  // Six cards in two rows, in the order they come, each with a picture of
  // the control or the thing it names.
  // The heading rides on a ribbon over the countdown, which waits for Skip
  // anyway: on the bare shade its words ran across the clock's box, the more
  // as the interface scale grows the clock.
  GameObject& ribbon = Picture(b, "HeadingRibbon", &tutorial, {0, 290}, {640, 140}, "ribbon", kWonRibbon);
  b.Label("Heading", ribbon, {0, 8}, {440, 60}, "How to rescue", 44, kRibbonText);
  TutorialWords& words = tutorial.AddComponent<TutorialWords>();
  words.Desktop = s.keyboard;
  words.FaceFor = [](Vec2 size) { return UiBuilder::ButtonFace(size); };
  int index = 0;
  for (const auto& hint : hints) {
    const Vec2 at{-405.0f + 405.0f * float(index % 3), index < 3 ? 120.0f : -130.0f};
    GameObject& obj = Picture(b, hint.name, &tutorial, at, {380, 230}, "card", kHintCard);
    GameObject& icon = Picture(b, "Picture", &obj, {0, 38}, {104, 104}, hint.picture);
    GameObject* knob = index == 0 ? &Picture(b, "Knob", &icon, {18, 18}, {40, 40}, "joystick_knob") : nullptr;
    engine::Text& text =
        b.Label("Text", obj, {0, -68}, {350, 70}, hint.topic ? TutorialWords::TouchWords(*hint.topic) : hint.text, 25,
                kWhite);
    if (hint.topic) {
      // The key's or the button's label, on the picture it becomes at a desk.
      engine::Text& label = b.Label("Key", icon, {0, 2}, {104, 74}, "", 34, {0.1f, 0.12f, 0.18f, 1});
      words.Hints.push_back({*hint.topic, icon.GetComponent<engine::Image>(), &label, knob, &text, hint.picture});
    }
    SetScale(obj, 0);
    *hint.field = &obj;
    ++index;
  }
  words.Refresh();
  const Vec2 skip = s.keyboard ? Vec2{180, 70} : Vec2{200, kTouchSide};
  UiBuilder::FirstFocus(s.Control("SkipButton", tutorial, {630 - skip.x / 2, -345 + skip.y / 2}, skip, "Skip",
                                  "OnSkipClick", &PlayUI::OnSkipClick))
      .AddComponent<BubbleFastMine>();
}

void BuildPausePanel(Stage& s) {
  Builder& b = s.b;
  GameObject& pause = b.Panel("MissionPausePanel", &s.canvas, kShade, false);
  s.ui.MissionPausePanel = &pause;
  Picture(b, "Card", &pause, {0, -40}, {480, 420}, "dialog_1", kWonCard);
  Picture(b, "Ribbon", &pause, {0, 190}, {460, 92}, "ribbon", kWonRibbon);
  b.Label("Title", pause, {0, 198}, {340, 60}, "Paused", 44, kRibbonText);
  // Taller and further apart for a finger.
  const float height = s.keyboard ? 80 : kTouchSide, step = s.keyboard ? 100 : kTouchSide + kTouchGap;
  UiBuilder::FirstFocus(
      s.Control("ResumeButton", pause, {0, 60}, {320, height}, "Resume", "OnResumeClick", &PlayUI::OnResumeClick));
  s.Control("RestartButton", pause, {0, 60 - step}, {320, height}, "Restart", "OnRestartClick", &PlayUI::OnRestartClick);
  s.Control("HomeButton", pause, {0, 60 - 2 * step}, {320, height}, "Home", "OnHomeClick", &PlayUI::OnHomeClick);
}

// The fail panel: a dark card, a faded ribbon and the level's emblem in grey
// under a lifebuoy adrift; why it failed, and who was saved before it did.
void BuildFailPanel(Stage& s) {
  Builder& b = s.b;
  GameObject& fail = b.Panel("MissionFailPanel", &s.canvas, kLostShade);
  SetScale(fail, 0);
  s.ui.MissionFailPanel = &fail;
  s.out.failCard = &OutcomeParts(b, fail, "Mission Failed", kLostCard, kLostRibbon, kWhite, kGreyEmblem);
  Picture(b, "Adrift", fail.Find("EmblemFrame"), {62, -62}, {84, 84}, "lifebuoy");
  // Why, beside the emblem: set by whoever reports the failure.
  engine::Text& reason = b.Label("FailReasonText", fail, {140, 0}, {400, 90}, "", 32, kReasonText);
  FailReason& why = fail.AddComponent<FailReason>();
  why.ReasonText = &reason;
  why.HowCloseText = &b.Label("TryAgain", fail, {140, -60}, {400, 40}, "Every second counts. Try again!", 24, kStatText);
  GameObject& retry = UiBuilder::FirstFocus(
      s.Control("RestartButton", fail, {-150, -200}, {280, s.keyboard ? 86 : kTouchSide}, "Try Again", "OnRestartClick",
                &PlayUI::OnRestartClick));
  retry.GetComponent<engine::Image>()->SetColor(kGreenButton);
  s.Control("HomeButton", fail, {170, -200}, {280, s.keyboard ? 86 : kTouchSide}, "Home", "OnHomeClick",
            &PlayUI::OnHomeClick);
}

// The complete panel: a bright card under a gold ribbon, the level's emblem,
// who was saved, the time taken and the reward counted up.
void BuildCompletePanel(Stage& s) {
  Builder& b = s.b;
  PlayUI& ui = s.ui;
  GameObject& complete = b.Panel("MissionCompletePanel", &s.canvas, kWonShade, false);
  ui.MissionCompletePanel = &complete;
  OutcomeCard& won = OutcomeParts(b, complete, "Mission Complete", kWonCard, kWonRibbon, kRibbonText, kWhite);
  s.out.completeCard = &won;
  won.ShowSound = std::string(SoundClips::kLevelWon);
  Picture(b, "TimeIcon", &complete, {-20, 10}, {44, 48}, "stopwatch");
  ui.TotalTImeTakeText = &b.Label("TotalTImeTakeText", complete, {160, 10}, {260, 56}, "0 Sec", 36, kWhite,
                                  engine::TextAlign::Left);
  Picture(b, "CashIcon", &complete, {-20, -55}, {48, 48}, "coin");
  ui.EarningText =
      &b.Label("EarningText", complete, {160, -55}, {260, 60}, "0 xp", 44, kCheer, engine::TextAlign::Left);
  won.Reward = ui.EarningText;
  won.CountUp = &b.Label("EarningCountUp", complete, {160, -55}, {260, 60}, "", 44, kCheer, engine::TextAlign::Left);
  won.CountUp->SetEnabled(false);
  // Free for the level's records: its best time, and a new best.
  GameObject& records = b.Element("RecordsRow", &complete, {0, -100}, {720, 36});
  // The time to beat: the gap to the best of this level and boat, or "New best".
  ui.BestTimeText = &b.Label("BestTimeText", records, {0, 0}, {720, 36}, "", 28, kBestText);
  if (s.keyboard) {
    UiBuilder::FirstFocus(s.Control("NextLevelButton", complete, {0, -163}, {340, 84}, "Next Level",
                                    "OnNextLevelClick", &PlayUI::OnNextLevelClick))
        .AddComponent<BubbleFastMine>();
    s.Control("RestartButton", complete, {-250, -243}, {220, 64}, "Restart", "OnRestartClick", &PlayUI::OnRestartClick);
    s.Control("HomeButton", complete, {0, -243}, {220, 64}, "Home", "OnHomeClick", &PlayUI::OnHomeClick);
    s.Control("RateUsButton", complete, {250, -243}, {220, 64}, "Rate Us", "OnRateUsButtonClicked",
              &PlayUI::OnRateUsButtonClicked);
    return;
  }
  // A finger's four, in one row along the card's foot, Next Level first.
  constexpr float width = 180, step = width + kTouchGap, y = -250;
  GameObject& next = UiBuilder::FirstFocus(s.Control("NextLevelButton", complete, {-1.5f * step, y}, {width, kTouchSide},
                                                    "Next Level", "OnNextLevelClick", &PlayUI::OnNextLevelClick));
  next.AddComponent<BubbleFastMine>();
  next.GetComponent<engine::Image>()->SetColor(kGreenButton);
  s.Control("RestartButton", complete, {-0.5f * step, y}, {width, kTouchSide}, "Restart", "OnRestartClick",
            &PlayUI::OnRestartClick);
  s.Control("HomeButton", complete, {0.5f * step, y}, {width, kTouchSide}, "Home", "OnHomeClick", &PlayUI::OnHomeClick);
  s.Control("RateUsButton", complete, {1.5f * step, y}, {width, kTouchSide}, "Rate Us", "OnRateUsButtonClicked",
            &PlayUI::OnRateUsButtonClicked);
  // Their words at one size that fits the narrow four.
  for (const char* name : {"NextLevelButton", "RestartButton", "HomeButton", "RateUsButton"})
    if (GameObject* caption = complete.Find(std::string(name) + "/Text"))
      caption->GetComponent<engine::Text>()->SetFontSize(30);
}

// The sounds' captions: lines down from the top of the strip, each shown
// only while it has something to say. Over every card, so that the level's
// last sound is read too.
void BuildCaptionStrip(Stage& s) {
  Builder& b = s.b;
  constexpr float width = kCaptionsRight - kCaptionsLeft;
  const float height = kCaptionLines * (kCaptionLineHeight + kCaptionGap);
  GameObject& strip = b.Element("CaptionStrip", &s.canvas, {kCaptionsLeft + width / 2, kCaptionsTop - height / 2}, {width, height});
  CaptionStrip& captions = strip.AddComponent<CaptionStrip>();
  for (int i = 0; i < kCaptionLines; ++i) {
    const float y = height / 2 - kCaptionLineHeight / 2 - float(i) * (kCaptionLineHeight + kCaptionGap);
    GameObject& line = b.Box("Line" + std::to_string(i + 1), &strip, {0, y}, {width, kCaptionLineHeight}, kCaptionBack, false);
    captions.Lines.push_back(&line);
    // The pointers sit at the line's ends, the text between them.
    captions.Texts.push_back(&b.Label("Text", line, {0, 0}, {width - 64, kCaptionLineHeight}, "", 22, kCaptionText));
    const float arrowAt = width / 2 - 18;
    captions.LeftArrows.push_back(&Picture(b, "LeftArrow", &line, {-arrowAt, 0}, {24, 24}, "caption_left", kCaptionText, false));
    captions.RightArrows.push_back(&Picture(b, "RightArrow", &line, {arrowAt, 0}, {24, 24}, "caption_right", kCaptionText, false));
  }
  s.out.captions = &captions;
}

// Clear boxes: the fireworks are their particles.
void BuildFireworks(Stage& s) {
  s.ui.FireWorks1 = &s.b.Box("FireWorks1", &s.canvas, {-430, 200}, {220, 220}, engine::Color::Clear(), false);
  s.ui.FireWorks2 = &s.b.Box("FireWorks2", &s.canvas, {430, 200}, {220, 220}, engine::Color::Clear(), false);
  PlayArt::DressFirework(*s.ui.FireWorks1.Get(), 0);
  PlayArt::DressFirework(*s.ui.FireWorks2.Get(), 1);
}

// As the menu's loading panel: the harbour, the boat and the title.
void BuildLoadingPanel(Stage& s) {
  Builder& b = s.b;
  GameObject& loading = b.Panel("Loading", &s.canvas, {0.02f, 0.08f, 0.16f, 1}, false);
  s.ui.Loading = &loading;
  GameObject& art = Picture(b, "Art", &loading, {0, 110}, {230, 230}, "menu_harbour");
  Picture(b, "Boat", &art, {-10, 25}, {48, 100}, "boat1");
  Picture(b, "Buoy", &art, {70, -40}, {56, 56}, "lifebuoy");
  b.Label("Title", loading, {0, -60}, {800, 90}, "RESCUE BOAT", 64, kWonRibbon);
  b.Label("Text", loading, {0, -140}, {600, 60}, "Loading...", 36);
}

}  // namespace

// The stages in the order they are drawn, back to front: the display and the
// controls under the fades, the cards over them, the loading overlay on top.
PlayInterface BuildPlayInterface(engine::Scene& scene, const GameConfig& /*config*/) {
  Builder b(scene);
  const engine::Platform* platform = engine::Runtime::Current().FindService<engine::Platform>();
  const bool keyboard = platform && platform->Kind() == engine::PlatformKind::Desktop;
  // On a phone the ads kit's banner takes the top right corner (AdView), and
  // a banner over Pause would keep the player from pausing: Pause waits below it.
  const bool banner = platform && platform->Kind() != engine::PlatformKind::Desktop;
  const float pauseTop = banner ? engine::kCanvasSize.y / 2 - AdView::kBannerHeight - 10 : engine::kCanvasSize.y / 2;
  PlayInterface out;

  GameObject& canvas = b.Element("Canvas", nullptr, {0, 0}, kFull);
  PlayUI& ui = canvas.AddComponent<PlayUI>();
  ui.EaseIn = kPopOnEase;
  ui.EaseOut = kPopOffEase;
  ui.EaseTime = kPopTime;
  out.ui = &ui;
  out.canvas = &canvas;
  out.drivingButtons = &canvas.AddComponent<engine::DrivingButtons>();

  Stage s{b, canvas, ui, out, keyboard, pauseTop};
  BuildHeadsUpDisplay(s);
  BuildLevelDescription(s);
  BuildWalkingControls(s);
  BuildBoatControls(s);
  BuildFades(s);
  BuildTutorialPanel(s);
  BuildPausePanel(s);
  BuildFailPanel(s);
  BuildCompletePanel(s);
  BuildCaptionStrip(s);
  AnchorGroups(canvas, pauseTop);
  BuildFireworks(s);
  BuildLoadingPanel(s);
  return out;
}

}  // namespace game
