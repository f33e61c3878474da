#include "game/scenes/play_interface.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/driving_buttons.h"
#include "engine/input/hold_button.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/input/steering_wheel.h"
#include "engine/input/tilt_gauge.h"
#include "engine/input/touch_joystick.h"
#include "engine/platform/platform.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/level/arrow_follow_target.h"
#include "game/level_ui/fail_reason.h"
#include "game/level_ui/play_ui.h"
#include "game/level_ui/rescue_feedback.h"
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
constexpr Color kHint{1, 1, 1, 0.92f};
constexpr Color kHintText{0.05f, 0.1f, 0.2f, 1};
constexpr Color kReasonText{1.0f, 0.86f, 0.55f, 1};
constexpr Color kCheer{0.55f, 1.0f, 0.35f, 1};
constexpr Color kLegend{0, 0, 0, 0.45f};
constexpr Color kLegendText{1, 1, 1, 0.9f};

constexpr Vec2 kFull = engine::kCanvasSize;

const char* const kTimeBeforeCountdown = "--:--";

using Builder = UiBuilder;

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

// The keys that do what the on-screen controls of `group` do, along the bottom
// between them; only where there is a keyboard.
void KeyLegend(Builder& b, GameObject& group, const std::string& keys) {
  GameObject& legend = b.Box("KeyLegend", &group, {0, -332}, {620, 36}, kLegend);
  b.Label("Text", legend, {0, 0}, {610, 36}, keys, 18, kLegendText);
}

}  // namespace

PlayInterface BuildPlayInterface(engine::Scene& scene, const GameConfig& /*config*/) {
  Builder b(scene);
  const engine::Platform* platform = engine::Runtime::Current().FindService<engine::Platform>();
  const bool keyboard = platform && platform->Kind() == engine::PlatformKind::Desktop;
  PlayInterface out;

  GameObject& canvas = b.Element("Canvas", nullptr, {0, 0}, kFull);
  PlayUI& ui = canvas.AddComponent<PlayUI>();
  ui.EaseIn = kPopOnEase;
  ui.EaseOut = kPopOffEase;
  ui.EaseTime = kPopTime;
  out.ui = &ui;
  out.canvas = &canvas;
  out.drivingButtons = &canvas.AddComponent<engine::DrivingButtons>();

  // A button that calls a PlayUI handler, and names it so that scenarios press
  // it by the handler whatever the layout.
  auto control = [&b, &ui](const char* name, GameObject& parent, Vec2 at, Vec2 size, const char* caption,
                           const char* operation, void (PlayUI::*handler)(), bool active = true) -> GameObject& {
    GameObject& obj = b.ButtonAt(name, parent, at, size, caption, [&ui, handler] { (ui.*handler)(); }, active);
    obj.GetComponent<engine::Button>()->SetOperation(operation);
    return obj;
  };

  // The heads-up display. Its pieces wait for the reveal, except the hold
  // gauge, which stays empty until the boat holds inside a zone.
  GameObject& mainPanel = b.Element("MainPanel", &canvas, {0, 0}, kFull);
  ui.MainPanel = &mainPanel;
  ui.PauseButton =
      &control("PauseButton", mainPanel, {580, 300}, {90, 90}, "II", "OnPauseClick", &PlayUI::OnPauseClick, false);
  GameObject& timeImage = b.Box("TimeImage", &mainPanel, {0, 310}, {220, 70}, kBadge, false);
  ui.TimeImage = &timeImage;
  ui.TimeText = &b.Label("TimeText", timeImage, {0, 0}, {220, 70}, kTimeBeforeCountdown, 40);
  GameObject& people = b.Box("TotalPeopleToRescue", &mainPanel, {-520, 310}, {220, 70}, kBadge, false);
  ui.TotalPeopleToRescue = &people;
  ui.TotalPeopleToRescueText = &b.Label("TotalPeopleToRescueText", people, {0, 0}, {220, 70}, "0/0", 40);
  // A rescue swells the counter and sends a "+1" up beside it.
  GameObject& feedback = b.Element("RescueFeedback", &mainPanel, {-340, 270}, {140, 70});
  RescueFeedback& cheer = feedback.AddComponent<RescueFeedback>();
  cheer.Counter = &people;
  cheer.Pop = &b.Label("PlusText", feedback, {0, 0}, {140, 70}, "+1", 52, kCheer);
  cheer.Pop->Owner().SetActive(false);
  GameObject& gauge = b.Box("ParkingImage", &mainPanel, {0, -200}, {140, 140}, {0.2f, 0.85f, 0.3f, 0.9f});
  out.parkingImage = gauge.GetComponent<engine::Image>();
  out.parkingImage->SetFillMethod(engine::FillMethod::Radial);
  out.parkingImage->SetPictureName("ring_fill");
  out.parkingImage->SetFillAmount(0);

  // Between the controls along the bottom and above the key legend, so that
  // the typed story never sits under a driving button.
  GameObject& description = b.Box("LevelDescriptionImage", &canvas, {0, -190}, {600, 230}, kShade);
  ui.LevelDescriptionImage = &description;
  ui.LevelDescriptionText = &b.Label("LevelDescriptionText", description, {0, 0}, {570, 210}, "", 24,
                                     kWhite, engine::TextAlign::TopLeft);
  out.levelDescriptionImage = &description;
  out.levelDescriptionText = ui.LevelDescriptionText;

  // Walking: the joystick, Jump and Sprint, held by any pointer or lit by their keys.
  GameObject& walking = b.Element("ThirdPersonControls", &canvas, {0, 0}, kFull, false);
  ui.ThirdPersonControls = &walking;
  out.thirdPersonControls = &walking;
  Joystick(b, walking, "Joystick", engine::JoystickAxes::Walk);
  Hold(b, walking, "JumpButton", {520, -190}, {130, 130}, "Jump", engine::HoldAction::Jump, "control_jump");
  Hold(b, walking, "SprintButton", {370, -280}, {110, 110}, "Sprint", engine::HoldAction::Sprint,
       "control_sprint");

  if (keyboard) KeyLegend(b, walking, "WASD / arrow keys: walk and swim     Shift: sprint     Space: jump");

  // Driving: one group per mobile-control mode; the driving buttons show the
  // one in force once the level enables them.
  GameObject& driving = b.Element("BoatControls", &canvas, {0, 0}, kFull, false);
  ui.BoatControls = &driving;
  out.boatControls = &driving;
  auto group = [&](engine::MobileControlMode mode) -> GameObject& {
    GameObject& g = b.Element(std::string(engine::ToString(mode)), &driving, {0, 0}, kFull, false);
    out.drivingButtons->SetGroup(mode, &g);
    return g;
  };
  auto pedals = [&](GameObject& g) {
    Hold(b, g, "Ahead", {520, -150}, {140, 140}, "", engine::HoldAction::Ahead, "control_ahead");
    Hold(b, g, "Astern", {520, -290}, {140, 100}, "", engine::HoldAction::Astern, "control_astern");
    Hold(b, g, "Brake", {380, -290}, {120, 100}, "Brake", engine::HoldAction::Brake, "control_brake");
  };
  GameObject& arrows = group(engine::MobileControlMode::ArrowButtons);
  pedals(arrows);
  Hold(b, arrows, "Left", {-540, -260}, {140, 140}, "", engine::HoldAction::Left, "control_left");
  Hold(b, arrows, "Right", {-390, -260}, {140, 140}, "", engine::HoldAction::Right, "control_right");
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
  b.Label("Text", tilt, {0, 50}, {360, 40}, "Tilt to steer", 24);
  GameObject& stickGroup = group(engine::MobileControlMode::Joystick);
  Joystick(b, stickGroup, "Joystick", engine::JoystickAxes::Drive);
  Hold(b, stickGroup, "Brake", {520, -250}, {140, 120}, "Brake", engine::HoldAction::Brake, "control_brake");

  if (keyboard)
    KeyLegend(b, driving, "W S / \u2191 \u2193: ahead, astern     A D / \u2190 \u2192: steer     Space: brake");

  out.blackIn = &b.Box("BlackIn", &canvas, {0, 0}, kFull, Color::Black(), false);
  out.blackOut = &b.Box("BlackOut", &canvas, {0, 0}, kFull, {0, 0, 0, 0.5f}, false);
  cheer.Covers = {out.blackIn, out.blackOut};

  // The tutorial of the first level: the backdrop and every hint wait at
  // scale 0; Skip switches the backdrop off and the hints with it.
  GameObject& tutorial = b.Panel("TutorialPanel", &canvas, {0, 0, 0, 0.45f});
  SetScale(tutorial, 0);
  ui.TutorialPanel = &tutorial;
  const struct {
    const char* name;
    ObjRef* field;
    const char* text;
  } hints[] = {
      {"TutoriaJoyStick", &ui.TutoriaJoyStick, "Drag the joystick to walk and swim"},
      {"TutorialSprint", &ui.TutorialSprint, "Hold Sprint to run faster"},
      {"TutorialJump", &ui.TutorialJump, "Tap Jump to leap over obstacles"},
      {"DragObject", &ui.DragObject, "Drag the screen to look around"},
      {"TutorialRescue", &ui.TutorialRescue, "Follow the arrow and bring the people to safety"},
      {"TutorialTime", &ui.TutorialTime, "Finish before the countdown runs out"},
  };
  float hintY = 220;
  for (const auto& hint : hints) {
    GameObject& obj = b.Box(hint.name, &tutorial, {0, hintY}, {760, 62}, kHint);
    b.Label("Text", obj, {0, 0}, {740, 62}, hint.text, 28, kHintText);
    SetScale(obj, 0);
    *hint.field = &obj;
    hintY -= 76;
  }
  control("SkipButton", tutorial, {540, -310}, {180, 70}, "Skip", "OnSkipClick", &PlayUI::OnSkipClick)
      .AddComponent<BubbleFastMine>();

  GameObject& pause = b.Panel("MissionPausePanel", &canvas, kShade, false);
  ui.MissionPausePanel = &pause;
  b.Label("Title", pause, {0, 180}, {600, 90}, "Paused", 60);
  control("ResumeButton", pause, {0, 60}, {320, 80}, "Resume", "OnResumeClick", &PlayUI::OnResumeClick);
  control("RestartButton", pause, {0, -40}, {320, 80}, "Restart", "OnRestartClick", &PlayUI::OnRestartClick);
  control("HomeButton", pause, {0, -140}, {320, 80}, "Home", "OnHomeClick", &PlayUI::OnHomeClick);

  GameObject& fail = b.Panel("MissionFailPanel", &canvas, {0.35f, 0.04f, 0.04f, 0.8f});
  SetScale(fail, 0);
  ui.MissionFailPanel = &fail;
  b.Label("Title", fail, {0, 150}, {800, 100}, "Mission Failed", 64);
  // Why, under the title: set by whoever reports the failure.
  engine::Text& reason = b.Label("FailReasonText", fail, {0, 70}, {900, 60}, "", 36, kReasonText);
  fail.AddComponent<FailReason>().ReasonText = &reason;
  control("RestartButton", fail, {-180, -60}, {320, 80}, "Restart", "OnRestartClick", &PlayUI::OnRestartClick);
  control("HomeButton", fail, {180, -60}, {320, 80}, "Home", "OnHomeClick", &PlayUI::OnHomeClick);

  GameObject& complete = b.Panel("MissionCompletePanel", &canvas, {0.03f, 0.3f, 0.12f, 0.85f}, false);
  ui.MissionCompletePanel = &complete;
  b.Label("Title", complete, {0, 230}, {800, 100}, "Mission Complete", 64);
  ui.EarningText = &b.Label("EarningText", complete, {0, 130}, {600, 70}, "0 xp", 44);
  ui.TotalTImeTakeText = &b.Label("TotalTImeTakeText", complete, {0, 60}, {600, 60}, "0 Sec", 36);
  control("NextLevelButton", complete, {0, -60}, {340, 90}, "Next Level", "OnNextLevelClick",
          &PlayUI::OnNextLevelClick)
      .AddComponent<BubbleFastMine>();
  control("RestartButton", complete, {-260, -190}, {230, 70}, "Restart", "OnRestartClick", &PlayUI::OnRestartClick);
  control("HomeButton", complete, {0, -190}, {230, 70}, "Home", "OnHomeClick", &PlayUI::OnHomeClick);
  control("RateUsButton", complete, {260, -190}, {230, 70}, "Rate Us", "OnRateUsButtonClicked",
          &PlayUI::OnRateUsButtonClicked);

  // Clear boxes: the fireworks are their particles.
  ui.FireWorks1 = &b.Box("FireWorks1", &canvas, {-430, 200}, {220, 220}, engine::Color::Clear(), false);
  ui.FireWorks2 = &b.Box("FireWorks2", &canvas, {430, 200}, {220, 220}, engine::Color::Clear(), false);
  PlayArt::DressFirework(*ui.FireWorks1.Get(), 0);
  PlayArt::DressFirework(*ui.FireWorks2.Get(), 1);

  GameObject& loading = b.Panel("Loading", &canvas, Color::Black(), false);
  ui.Loading = &loading;
  b.Label("Text", loading, {0, 0}, {600, 100}, "Loading...", 48);

  return out;
}

}  // namespace game
