// Every button of the game's scenes names the operation it calls, so that a
// scenario presses it by that name whatever the layout.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "engine/ui/button.h"
#include "game/scenes/game_runtime.h"
#include "support/game_harness.h"

namespace {

using engine::GameObject;

void Walk(GameObject& obj, const std::function<void(GameObject&)>& fn) {
  fn(obj);
  for (GameObject* c : obj.Children()) Walk(*c, fn);
}

TEST(ButtonOperations, EveryButtonOfTheScenesNamesTheHandlerItCalls) {
  // The handlers of on-screen controls: "On...Click" or "On...Clicked", with an
  // integer where the handler takes one; the promotion window's play button runs
  // the action its handler made.
  const std::regex handler(R"((On\w+Click(ed)?( -?\d+)?)|getBtnAction|OkBtn)");
  struct Case {
    const char* scene;
    std::function<void(testing_support::GameHarness&)> open;
    std::size_t atLeast;
  };
  const Case cases[] = {
      {"GamePlay", [](testing_support::GameHarness& h) { ASSERT_EQ(game::StartLevel(h.Rt(), 1, 1), ""); }, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    testing_support::GameHarness h;
    h.Frames(1);
    c.open(h);
    h.Frames(2);
    ASSERT_EQ(h.Rt().ActiveScene()->Name(), c.scene);
    std::size_t buttons = 0;
    for (GameObject* root : h.Rt().ActiveScene()->Roots())
      Walk(*root, [&](GameObject& obj) {
        if (auto* button = obj.GetComponent<engine::Button>()) {
          ++buttons;
          EXPECT_TRUE(std::regex_match(button->Operation(), handler))
              << obj.Path() << ": '" << button->Operation() << "'";
        }
      });
    EXPECT_GE(buttons, c.atLeast);
  }
}

}  // namespace
