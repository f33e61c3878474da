// Every button of the game's scenes names the operation it calls, so that a
// scenario presses it by that name whatever the layout.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>

#include "engine/ui/button.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "game/scenes/game_runtime.h"
#include "support/game_harness.h"

namespace {

using engine::GameObject;

void Walk(GameObject& obj, const std::function<void(GameObject&)>& fn) {
  fn(obj);
  for (GameObject* c : obj.Children()) Walk(*c, fn);
}

TEST(ButtonOperations, EveryButtonOfTheScenesNamesTheHandlerItCalls) {
  // A handler's name ("OnBackClicked", "NextButtonClick", "getBtnAction"), with
  // the one argument its control passes where it takes one ("OnBackClicked 2",
  // "PopUpOffPanel NoCashAvailableMsg").
  const std::regex handler(R"([A-Za-z]\w*( [\w-]+)?)");
  struct Case {
    const char* scene;
    std::function<void(testing_support::GameHarness&)> open;
    std::size_t atLeast;
  };
  const Case cases[] = {
      {"MainMenu", [](testing_support::GameHarness& h) { h.Seconds(3.1); }, 40},
      {"GamePlay",
       [](testing_support::GameHarness& h) {
         ASSERT_EQ(game::StartLevel(h.Rt(), 1, 1), "");
         h.Seconds(9);  // the display and the tutorial are up
       },
       11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    testing_support::GameHarness h;
    h.Frames(1);
    c.open(h);
    h.Frames(2);
    ASSERT_EQ(h.Rt().GetScenes().Active()->Name(), c.scene);
    std::size_t buttons = 0;
    // What a player could press now, by operation: never two, or `press` could
    // not choose.
    std::map<std::string, std::vector<std::string>> reachable;
    for (GameObject* root : h.Rt().GetScenes().Active()->Roots())
      Walk(*root, [&](GameObject& obj) {
        if (auto* button = obj.GetComponent<engine::Button>()) {
          ++buttons;
          if (engine::HitTest(engine::CanvasCenter(obj)).button == button)
            reachable[button->Operation()].push_back(obj.Path());
          EXPECT_TRUE(std::regex_match(button->Operation(), handler))
              << obj.Path() << ": '" << button->Operation() << "'";
        }
      });
    EXPECT_GE(buttons, c.atLeast);
    EXPECT_FALSE(reachable.empty());
    for (const auto& [operation, paths] : reachable)
      EXPECT_EQ(paths.size(), 1u) << operation << ": " << ::testing::PrintToString(paths);
  }
}

}  // namespace
