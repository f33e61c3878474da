// links: rb_front_headless
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/runtime.h"
#include "engine/front/headless/headless_driver.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

struct Fixture {
  engine::Runtime rt;
  engine::HeadlessDriver driver{rt, 60};
  std::vector<engine::Json> states;
  int presses = 0;
  float sliderValue = 0;
  int backs = 0;

  class BackWatcher : public engine::Behaviour {
   public:
    explicit BackWatcher(int& n) : n_(n) {}
    void Update() override {
      if (engine::Runtime::Current().FindService<engine::Input>()->BackKeyDown()) ++n_;
    }
    int& n_;
  };

  Fixture() {
    rt.AddService(std::make_unique<engine::Input>());
    rt.Events().Subscribe([this](const engine::Json& e) {
      if (e["type"] == "state") states.push_back(e);
    });
    rt.SetBuildList({{"UI", [this](engine::Scene& s) {
                        auto& canvas = s.CreateObject("Canvas");
                        auto& play = s.CreateObject("Play Button", &canvas);
                        play.AddComponent<engine::Button>().AddListener([this] { ++presses; });
                        s.CreateObject("Hidden", &canvas, false).AddComponent<engine::Button>();
                        s.CreateObject("Locked", &canvas).AddComponent<engine::Button>().SetInteractable(false);
                        auto& vol = s.CreateObject("Volume", &canvas).AddComponent<engine::Slider>(-80.f, 0.f, 0.f);
                        vol.AddListener([this](float v) { sliderValue = v; });
                        s.CreateObject("Label", &canvas).AddComponent<engine::Text>().SetText("0/2");
                        s.CreateObject("Gauge", &canvas).AddComponent<engine::Image>().SetFillAmount(0.25f);
                        s.CreateObject("Watcher").AddComponent<BackWatcher>(backs);
                      }}});
    rt.LoadSceneImmediate("UI");
  }
  int Run(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return driver.Run(engine::ParseScenario(in), error);
  }
};

TEST(HeadlessDriver, ClicksSlidersKeysAndStateDumps) {
  Fixture f;
  std::string error;
  ASSERT_EQ(f.Run("frames 2\nclick Canvas/Play Button  # blanks in names\nslider Canvas/Volume -12.5\n"
                  "key back\nstate Canvas/Label\nstate Canvas/Gauge\nstate Canvas/Volume\n",
                  error),
            0)
      << error;
  EXPECT_EQ(f.presses, 1);
  EXPECT_FLOAT_EQ(f.sliderValue, -12.5f);
  EXPECT_EQ(f.backs, 1);
  ASSERT_EQ(f.states.size(), 3u);
  EXPECT_EQ(f.states[0]["text"], "0/2");
  EXPECT_EQ(f.states[0]["active"], true);
  EXPECT_FLOAT_EQ(f.states[1]["fill"].get<float>(), 0.25f);
  EXPECT_FLOAT_EQ(f.states[2]["value"].get<float>(), -12.5f);
  EXPECT_EQ(f.rt.GetClock().FrameCount(), 3);
}

TEST(HeadlessDriver, RefusedLinesNameTheLineAndTheFault) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"click Canvas/Hidden\n", "scenario line 1 (click Canvas/Hidden): button 'Canvas/Hidden' is inactive"},
      {"frames 1\nclick Canvas/Locked\n", "line 2 (click Canvas/Locked): button 'Canvas/Locked' is not interactable"},
      {"click Canvas/Label\n", "no button on 'Canvas/Label'"},
      {"slider Canvas/Volume loud\n", "'loud' is not a number"},
      {"frames -3\n", "'-3' is not a number of frames"},
      {"wait\n", "expected: wait SECONDS"},
  };
  for (const Case& c : cases) {
    Fixture f;
    std::string error;
    EXPECT_EQ(f.Run(c.script, error), engine::HeadlessDriver::kScenarioError) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(f.presses, 0);
  }
}

TEST(HeadlessDriver, WaitRunsWholeFramesOfVirtualTime) {
  Fixture f;
  std::string error;
  ASSERT_EQ(f.Run("wait 0.5\nwait 0.01\n", error), 0);
  EXPECT_EQ(f.rt.GetClock().FrameCount(), 31);  // 30 + one frame for the sliver
}

}  // namespace
