// links: rb_game_level_ui rb_game_menu
// Where the game state must be there (a level's outcome, a purchase), its
// absence is a wiring fault: it throws where faults are strict (the tests) and
// is otherwise refused and logged once, the step not taken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/fault.h"
#include "engine/core/runtime.h"
#include "game/level_ui/play_ui.h"
#include "game/menu/main_view.h"

namespace game {
namespace {

// The one behaviour of its kind on the object, made on first use.
template <class T>
T& Of(engine::GameObject& o) {
  T* t = o.GetComponent<T>();
  return t ? *t : o.AddComponent<T>();
}

struct Case {
  const char* name;
  std::function<void(engine::GameObject&)> call;
  const char* fault;
};

class RequiredInstanceTest : public testing::TestWithParam<Case> {};

TEST_P(RequiredInstanceTest, AMissingGameStateIsAFaultNotASilentReturn) {
  engine::Runtime rt;
  engine::GameObject* obj = nullptr;
  rt.GetScenes().SetBuildList({{"Alone", [&](engine::Scene& s) { obj = &s.CreateObject("Alone"); }}});
  rt.GetScenes().LoadImmediate("Alone");
  ASSERT_NE(obj, nullptr);
  EXPECT_THROW(GetParam().call(*obj), engine::ProgrammingError);

  std::vector<std::string> errors;
  rt.GetEvents().Subscribe([&](const engine::Json& e) {
    if (e["type"] == "log" && e["level"] == "error") errors.push_back(e["text"]);
  });
  engine::SetStrictFaults(false);
  GetParam().call(*obj);
  GetParam().call(*obj);
  engine::SetStrictFaults(true);
  ASSERT_EQ(errors.size(), 1u) << "logged once";
  EXPECT_EQ(errors[0], std::string("program fault: ") + GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RequiredInstanceTest,
    testing::Values(Case{"LevelComplete", [](engine::GameObject& o) { Of<PlayUI>(o).LevelComplete(); },
                         "a level completed with no game state (GameManager)"},
                    Case{"LevelFail", [](engine::GameObject& o) { Of<PlayUI>(o).LevelFail(); },
                         "a level failed with no game state (GameManager)"},
                    Case{"Buy", [](engine::GameObject& o) { Of<MainView>(o).OnBuyButtonYesClicked(); },
                         "a boat is bought with no game state (GameManager)"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
