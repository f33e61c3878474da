// Touch targets on a phone: every control of the play interface on screen at
// least 48 dp square with 8 dp between any two, on a 360 × 640 dp screen held
// sideways (640 × 360 dp: the 1280 × 720 canvas at two canvas units a dp), in
// each state a level shows them: on foot, each driving mode, the tutorial, the
// pause card and the two outcome cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/driving_buttons.h"
#include "engine/input/hold_button.h"
#include "engine/input/mobile_control_mode.h"
#include "engine/input/steering_wheel.h"
#include "engine/input/touch_joystick.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_rect.h"
#include "play_ui_fixture.h"

namespace {

constexpr float kUnitsPerDp = 1280.0f / 640.0f;
constexpr float kLeastSide = 48 * kUnitsPerDp, kLeastGap = 8 * kUnitsPerDp;

struct Target {
  std::string path;
  engine::Vec2 min, max;
};

bool IsControl(const engine::GameObject& o) {
  return o.GetComponent<engine::Button>() || o.GetComponent<engine::HoldButton>() ||
         o.GetComponent<engine::TouchJoystick>() || o.GetComponent<engine::SteeringWheel>() ||
         o.GetComponent<engine::Slider>();
}

void Collect(const engine::GameObject& o, std::vector<Target>& out) {
  if (!o.ActiveInHierarchy() || engine::CanvasScale(o).x <= 0) return;
  if (IsControl(o))
    if (const auto* rect = o.GetComponent<engine::UiRect>()) {
      const engine::Vec2 c = engine::CanvasCenter(o), half = rect->CanvasSize() * 0.5f;
      out.push_back({o.Path(), c - half, c + half});
      return;
    }
  for (const engine::GameObject* child : o.Children()) Collect(*child, out);
}

// What is too small, and which pairs stand too close, among the controls under `root`.
std::vector<std::string> Faults(const engine::GameObject& root) {
  std::vector<Target> targets;
  Collect(root, targets);
  std::vector<std::string> faults;
  for (const Target& t : targets) {
    const engine::Vec2 size = t.max - t.min;
    if (size.x + 0.01f < kLeastSide || size.y + 0.01f < kLeastSide)
      faults.push_back(t.path + " is " + std::to_string(int(size.x / kUnitsPerDp)) + " x " +
                       std::to_string(int(size.y / kUnitsPerDp)) + " dp");
  }
  for (std::size_t i = 0; i < targets.size(); ++i)
    for (std::size_t j = i + 1; j < targets.size(); ++j) {
      const Target &a = targets[i], &b = targets[j];
      const float gapX = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
      const float gapY = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
      if (std::max(gapX, gapY) + 0.01f < kLeastGap)
        faults.push_back(a.path + " and " + b.path + " are " + std::to_string(int(std::max(gapX, gapY) / kUnitsPerDp)) +
                         " dp apart");
    }
  return faults;
}

// Each state of the play interface a phone shows: what is up, and where its
// controls are looked for.
TEST(TouchTargets, EveryControlOfThePlayInterfaceOnAPhoneIsLargeEnoughAndApart) {
  using Mode = engine::MobileControlMode;
  const struct {
    const char* name;
    int level;
    std::function<void(testing_support::PlayUiFixture&)> show;
  } cases[] = {
      {"on foot", 2, [](auto& f) { game::SetActive(f.Ui().ThirdPersonControls, true); }},
      {"the tutorial", 1, [](auto&) {}},
      {"paused", 2, [](auto& f) { f.Ui().OnPauseClick(); }},
      {"failed", 2, [](auto& f) { f.Ui().LevelFail(); }},
      {"complete", 2, [](auto& f) { f.Ui().LevelComplete(); }},
  };
  for (const auto& c : cases) {
    testing_support::PlayUiFixture f(engine::PlatformKind::Android);
    f.Play(c.level);
    f.Ui().DisableDescriptionImage();
    c.show(f);
    f.Seconds(3);
    EXPECT_EQ(Faults(f.At("Canvas")), std::vector<std::string>{}) << c.name;
  }
  for (Mode mode : {Mode::ArrowButtons, Mode::SteeringWheel, Mode::Tilt, Mode::Joystick}) {
    testing_support::PlayUiFixture f(engine::PlatformKind::Android);
    f.Play(2);
    f.Ui().DisableDescriptionImage();
    engine::GameObject* group = f.Interface().drivingButtons->Group(mode);
    ASSERT_NE(group, nullptr);
    game::SetActive(f.Ui().BoatControls, true);
    for (Mode other : {Mode::ArrowButtons, Mode::SteeringWheel, Mode::Tilt, Mode::Joystick})
      f.Interface().drivingButtons->Group(other)->SetActive(other == mode);
    f.Seconds(1);
    EXPECT_EQ(Faults(f.At("Canvas")), std::vector<std::string>{}) << engine::ToString(mode);
  }
}

}  // namespace
