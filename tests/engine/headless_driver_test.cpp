// links: rb_front_headless
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/front/headless/headless_driver.h"
#include "engine/input/hold_button.h"
#include "engine/input/input.h"
#include "engine/net/web_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "support/loopback_server.h"

namespace {

using engine::GameObject;
using namespace std::chrono_literals;

// A menu on the canvas, the way a scene builder lays one out: buttons and a
// slider with their areas, a pop-up waiting at scale 0, a cover panel and an
// ad that are switched on by the cases that need them.
struct Fixture {
  // The runtime is declared ahead of the driver that refers to it, so it is built first and
  // destroyed last.
  engine::Runtime rt;
  // At 60 frames a second the scripts' seconds turn into frame counts that the cases can check,
  // such as 30 frames for 0.5 s.
  engine::HeadlessDriver driver{rt, 60};
  std::vector<engine::Json> states, logs;
  std::vector<std::string> pressed;
  float sliderValue = 0;
  // Both counters go up by one for each frame in which the watcher sees the input, so they measure
  // frames rather than separate presses.
  int backs = 0;
  int jumpFrames = 0;
  GameObject* popup = nullptr;
  GameObject* cover = nullptr;

  // Scripted input is seen here as game code would see it, by polling the Input service in Update.
  // It writes straight into the fixture's counters through references, so the fixture has to
  // outlive the scene.
  class BackWatcher : public engine::Behaviour {
   public:
    BackWatcher(int& backs, int& jumps) : backs_(backs), jumps_(jumps) {}
    void Update() override {
      // The result is used without a null check, which holds because the constructor adds the
      // Input service before it loads the scene.
      auto* input = engine::Runtime::Current().FindService<engine::Input>();
      if (input->BackKeyDown()) ++backs_;
      if (input->Jump()) ++jumps_;
    }
    int& backs_;
    int& jumps_;
  };

  // The position is local to the parent and marks the centre of the area. Under the canvas, which
  // sits at the origin, it is also the point that messages report, such as (0, 200) for Play
  // Button.
  GameObject& Element(engine::Scene& s, const char* name, GameObject* parent, engine::Vec2 at, engine::Vec2 size,
                      bool active = true) {
    GameObject& obj = s.CreateObject(name, parent, active);
    obj.GetTransform().SetLocalPosition({at.x, at.y, 0});
    obj.AddComponent<engine::UiRect>(size.x, size.y);
    return obj;
  }
  // Builds a 200 by 80 button whose press appends its name to pressed, so a case can check which
  // buttons fired and in what order. With no operation given, the button is bound to an empty one.
  GameObject& ButtonAt(engine::Scene& s, const char* name, GameObject* parent, engine::Vec2 at,
                       const char* operation = "") {
    GameObject& obj = Element(s, name, parent, at, {200, 80});
    obj.AddComponent<engine::Image>();
    auto& button = obj.AddComponent<engine::Button>();
    button.SetOperation(operation);
    // The listener keeps the name as a bare pointer, so callers must pass text that outlives the
    // scene, as the string literals below do.
    button.AddListener([this, name] { pressed.push_back(name); });
    // The caption lies over the button and passes presses on to it.
    Element(s, "Text", &obj, {0, 0}, {200, 80}).AddComponent<engine::Text>().SetText(name);
    return obj;
  }

  // The Input service and the event subscription are in place before the scene loads. The builder
  // runs inside the load at the end, so popup and cover are set by the time the constructor
  // returns.
  Fixture() {
    rt.AddService(std::make_unique<engine::Input>());
    // Keeps the state and log events in the order they arrive and drops other types. The cases
    // index into these lists, so one state command must add one entry.
    rt.GetEvents().Subscribe([this](const engine::Json& e) {
      if (e["type"] == "state") states.push_back(e);
      if (e["type"] == "log") logs.push_back(e);
    });
    rt.GetScenes().SetBuildList({{"UI", [this](engine::Scene& s) {
                        GameObject& canvas = Element(s, "Canvas", nullptr, {0, 0}, engine::kCanvasSize);
                        ButtonAt(s, "Play Button", &canvas, {0, 200}, "OnMainMenuPlayButtonClicked");
                        // Switched off, but still part of the tree: its caption counts among the 9
                        // objects named Text, one for each of the 9 buttons.
                        ButtonAt(s, "Hidden", &canvas, {-400, 200}).SetActive(false);
                        ButtonAt(s, "Locked", &canvas, {400, 200})
                            .GetComponent<engine::Button>()
                            ->SetInteractable(false);
                        // The two back buttons share an operation and differ in its argument, so a
                        // press must match the argument too. The two home buttons have identical
                        // operations and make a press ambiguous.
                        ButtonAt(s, "Back1", &canvas, {-200, 0}, "OnBackClicked 1");
                        ButtonAt(s, "Back2", &canvas, {200, 0}, "OnBackClicked 2");
                        ButtonAt(s, "HomeA", &canvas, {-400, -300}, "OnHomeClick");
                        ButtonAt(s, "HomeB", &canvas, {400, -300}, "OnHomeClick");
                        // A centre at x = 900 lies outside the canvas, so no press can reach this
                        // button even though it is active and uncovered.
                        ButtonAt(s, "Beyond", &canvas, {900, 0}, "OnMoreFunButtonClicked");
                        // The slider lies inside the area that the grown pop-up takes up, and
                        // under the cover and the ad as well.
                        GameObject& vol = Element(s, "Volume", &canvas, {0, -200}, {300, 40});
                        vol.AddComponent<engine::Slider>(-80.f, 0.f, 0.f).AddListener([this](float v) {
                          sliderValue = v;
                        });
                        Element(s, "Label", &canvas, {0, 300}, {200, 50}).AddComponent<engine::Text>().SetText("0/2");
                        Element(s, "Gauge", &canvas, {0, 100}, {50, 50})
                            .AddComponent<engine::Image>()
                            .SetFillAmount(0.25f);
                        // The pad is the one control for Jump. Its centre at (-500, 300) is clear
                        // of the other elements until the cover is switched on.
                        GameObject& pad = Element(s, "JumpPad", &canvas, {-500, 300}, {100, 100});
                        pad.AddComponent<engine::Image>();
                        pad.AddComponent<engine::HoldButton>(engine::HoldAction::Jump, engine::Color::White(),
                                                             engine::Color::White());
                        // A pop-up grows from scale 0 over the middle of the menu.
                        popup = &Element(s, "SettingsPopup", &canvas, {0, 0}, {700, 500});
                        popup->AddComponent<engine::Image>();
                        // Scale 0 collapses the pop-up and its children onto one point: Save at
                        // (0, -100) ends up with its centre at (0, 0), the point its refusal
                        // message gives. The menu underneath stays within reach.
                        popup->GetTransform().SetLocalScale({0, 0, 0});
                        ButtonAt(s, "Save", popup, {0, -100}, "OnSettingsSaveClicked");
                        // Created last under the canvas and as large as it, so once active it lies
                        // over the menu, the pop-up and the jump pad. It starts inactive to leave
                        // them reachable.
                        cover = &Element(s, "LoadingPanel", &canvas, {0, 0}, engine::kCanvasSize, false);
                        cover->AddComponent<engine::Image>();
                        // The watcher stands outside the canvas and has no area, so it counts
                        // input without getting in the way of presses.
                        s.CreateObject("Watcher").AddComponent<BackWatcher>(backs, jumpFrames);
                      }}});
    rt.GetScenes().LoadImmediate("UI");
  }
  // A full-screen ad among the objects that survive loads, drawn over the scene.
  void ShowAd() {
    // The parent has no area of its own; it gives the ad the path 'Ads/RewardedAd', which the
    // refusal message must report although the ad is not in the loaded scene.
    GameObject& ads = rt.GetScenes().Persistent().CreateObject("Ads");
    GameObject& ad = rt.GetScenes().Persistent().CreateObject("RewardedAd", &ads);
    ad.AddComponent<engine::UiRect>(engine::kCanvasSize.x, engine::kCanvasSize.y);
    ad.AddComponent<engine::Image>();
  }
  // Parses the text and plays it on the fixture's one driver, returning 0 on success and filling
  // error on a refusal. Repeated calls carry on from the same scene, so presses, events and the
  // frame count add up.
  int Run(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return driver.Run(engine::ParseScenario(in), error);
  }
};

TEST(HeadlessDriver, ClicksSlidersKeysAndStateDumps) {
  Fixture f;
  std::string error;
  // The path runs to the end of the line apart from the trailing # remark, so names may hold
  // blanks. For a slider the last word is the value and what stands before it is the name.
  ASSERT_EQ(f.Run("frames 2\nclick Canvas/Play Button  # blanks in names\nslider Volume -12.5\n"
                  "key back\nstate Label\nstate Canvas/Gauge\nstate Canvas/Volume\nstate Back2\n",
                  error),
            0)
      << error;
  EXPECT_EQ(f.pressed, std::vector<std::string>{"Play Button"});
  EXPECT_FLOAT_EQ(f.sliderValue, -12.5f);
  EXPECT_EQ(f.backs, 1);
  // Stops the test here if an event is missing, because the checks below index all four entries.
  ASSERT_EQ(f.states.size(), 4u);
  EXPECT_EQ(f.states[0]["path"], "Canvas/Label") << "a bare name reports where the object is";
  EXPECT_EQ(f.states[0]["text"], "0/2");
  EXPECT_EQ(f.states[0]["active"], true);
  EXPECT_FLOAT_EQ(f.states[1]["fill"].get<float>(), 0.25f);
  // Reads the value back from the slider itself, while the check on sliderValue above covers the
  // listener; the command has to do both.
  EXPECT_FLOAT_EQ(f.states[2]["value"].get<float>(), -12.5f);
  EXPECT_EQ(f.states[3]["action"], "OnBackClicked 2");
  // Two frames come from the frames command and the third from the key, which needs an Update for
  // the watcher to see it. The click, the slider and the state lines take no frames.
  EXPECT_EQ(f.rt.GetClock().FrameCount(), 3);
}

TEST(HeadlessDriver, PressesTheOneButtonBoundToAnOperationThatAPlayerCouldPress) {
  Fixture f;
  std::string error;
  // Back1 has the same operation name with argument 1, so reaching Back2 shows that the argument
  // takes part in the match.
  ASSERT_EQ(f.Run("press OnBackClicked 2\npress OnMainMenuPlayButtonClicked\n", error), 0) << error;
  EXPECT_EQ(f.pressed, (std::vector<std::string>{"Back2", "Play Button"}));

  // Once the pop-up has grown it takes the press, and the button under it is
  // out of reach.
  f.popup->GetTransform().SetLocalScale({1.01f, 1.01f, 1.01f});
  // Save is now reachable by operation and by bare name. Each line presses it once, which takes
  // the list from 2 entries to 4.
  ASSERT_EQ(f.Run("press OnSettingsSaveClicked\nclick Save\n", error), 0) << error;
  EXPECT_EQ(f.pressed.size(), 4u);
  // Back1 has its centre at (-200, 0), while the pop-up reaches 350 * 1.01 = 353.5 to each side,
  // so it covers that point.
  EXPECT_EQ(f.Run("press OnBackClicked 1\n", error), engine::HeadlessDriver::kScenarioError);
  EXPECT_NE(error.find("would reach 'Canvas/SettingsPopup'"), std::string::npos) << error;
}

TEST(HeadlessDriver, RefusedLinesNameTheLineAndTheFault) {
  // The message is looked for as a part of the error, so most cases leave out the line prefix. The
  // setup is a plain function pointer, null where the menu can stay as built, so its lambdas
  // cannot capture anything.
  struct Case {
    std::string script;
    const char* message;
    void (*setup)(Fixture&) = nullptr;
  };
  const Case cases[] = {
      {"click Canvas/Hidden\n", "scenario line 1 (click Canvas/Hidden): button 'Canvas/Hidden' is inactive"},
      {"frames 1\nclick Locked\n", "line 2 (click Locked): button 'Canvas/Locked' is not interactable"},
      {"click Canvas/Label\n", "no button on 'Canvas/Label'"},
      {"click Canvas/Nowhere\n", "no object at 'Canvas/Nowhere'"},
      {"slider Canvas/Volume loud\n", "'loud' is not a number"},
      {"frames -3\n", "'-3' is not a number of frames"},
      {"wait\n", "expected: wait SECONDS"},
      // What no player could press.
      {"click Canvas/SettingsPopup/Save\n",
       "button 'Canvas/SettingsPopup/Save' is hidden: 'Canvas/SettingsPopup' is at scale 0; a press at its centre "
       "(0, 0) would reach nothing"},
      {"click Canvas/Play Button\n",
       "button 'Canvas/Play Button' is covered; a press at its centre (0, 200) would reach 'Canvas/LoadingPanel'",
       [](Fixture& f) { f.cover->SetActive(true); }},
      {"slider Volume -3\n",
       "slider 'Canvas/Volume' is covered; a press at its centre (0, -200) would reach 'Ads/RewardedAd'",
       [](Fixture& f) { f.ShowAd(); }},
      {"click Beyond\n",
       "button 'Canvas/Beyond' is off the canvas; a press at its centre (900, 0) would reach nothing"},
      // Pressing by operation.
      {"press OnSettingsSaveClicked\n",
       "no button bound to 'OnSettingsSaveClicked' could be pressed now: button 'Canvas/SettingsPopup/Save' is hidden"},
      {"press OnHomeClick\n", "2 buttons bound to 'OnHomeClick' could be pressed now ('Canvas/HomeA', 'Canvas/HomeB')"},
      {"press OnBackClicked 5\n",
       "no button is bound to 'OnBackClicked 5' (bound: 'OnBackClicked 1', 'OnBackClicked 2')"},
      {"press OnBackClicked 1 2\n", "expected: press OPERATION [ARG]"},
      // Holding an on-screen control.
      {"hold Jump 1\n",
       "no control for 'Jump' could be held now: control 'Canvas/JumpPad' is covered; a press at its centre "
       "(-500, 300) would reach 'Canvas/LoadingPanel'",
       [](Fixture& f) { f.cover->SetActive(true); }},
      {"hold Fly 1\n", "no on-screen control is for 'Fly' (Ahead, Astern, Left, Right, Brake, Jump, Sprint)"},
      {"hold Jump 0\n", "'0' is not a number of seconds above 0"},
      {"hold Jump\n", "expected: hold CONTROL SECONDS"},
      // A bare name that several objects share.
      {"state Text\n", "'Text' names 9 objects ('Canvas/Play Button/Text', 'Canvas/Hidden/Text', "
                       "'Canvas/Locked/Text', 'Canvas/Back1/Text' and 5 more); give its path"},
      // Bounds and the lines that take no arguments.
      {"wait 1e18\n", "'1e18' is more than the longest wait, 3600 seconds"},
      {"wait-network 1e9\n", "'1e9' is more than the longest wait, 600 seconds"},
      {"frames 99999999999\n", "'99999999999' is more frames than the most, 3600000"},
      {"kill now\n", "scenario line 1 (kill now): expected: kill"},
      {"quit now\n", "scenario line 1 (quit now): expected: quit"},
  };
  // A fresh fixture for each case keeps a cover or an ad from one case out of the next, and starts
  // the presses and the frame count from nothing.
  for (const Case& c : cases) {
    Fixture f;
    if (c.setup) c.setup(f);
    std::string error;
    EXPECT_EQ(f.Run(c.script, error), engine::HeadlessDriver::kScenarioError) << c.script;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A refusal has to come before the press takes effect; an error reported after the listener
    // ran would fail here.
    EXPECT_TRUE(f.pressed.empty()) << c.script;
    // The limit leaves room for the case that runs one frame before its faulty second line. It
    // also shows that oversized waits and frame counts are refused up front and not after running
    // part of them.
    EXPECT_LT(f.rt.GetClock().FrameCount(), 3) << c.script;
  }
}

TEST(HeadlessDriver, MessagesQuoteAShortEscapedPrefixOfTheLine) {
  struct Case {
    std::string script;
    std::string message;
  };
  // The first script gives its length, 8, because building a string from the literal alone would
  // stop at the zero byte. The last has ten million digits, of which the message may quote just
  // the start.
  const Case cases[] = {
      {std::string("wait\0 5\n", 8), "scenario line 1 (wait\\x00 5): unknown command 'wait\\x00'"},
      {"wait 1\x1b[2J\n", "'1\\x1b[2J' is not a number of seconds"},
      {"wait " + std::string(10'000'000, '9') + "\n", "(wait 9999999999"},
  };
  for (const Case& c : cases) {
    Fixture f;
    std::string error;
    EXPECT_EQ(f.Run(c.script, error), engine::HeadlessDriver::kScenarioError);
    // The output of a failed check is cut to 300 characters, so that an error which did quote the
    // whole line would not flood the log.
    EXPECT_NE(error.find(c.message), std::string::npos) << error.substr(0, 300);
    // Control bytes have to appear as \x escapes; a raw zero byte could cut the message short, and
    // a raw escape byte could drive the terminal that shows it.
    EXPECT_EQ(error.find('\0'), std::string::npos);
    EXPECT_EQ(error.find('\x1b'), std::string::npos);
    EXPECT_LT(error.size(), 400u);
  }
}

TEST(HeadlessDriver, HoldKeepsAFingerOnTheOnScreenControlForThatLong) {
  Fixture f;
  std::string error;
  ASSERT_EQ(f.Run("hold Jump 0.5\nstate JumpPad\nframes 5\n", error), 0) << error;
  // 0.5 s at 60 frames a second is 30 frames. The 5 frames after the hold add nothing, so the
  // finger was really lifted.
  EXPECT_EQ(f.jumpFrames, 30);
  ASSERT_EQ(f.states.size(), 1u);
  EXPECT_EQ(f.states[0]["action"], "Jump");
  EXPECT_EQ(f.states[0]["held"], false) << "lifted after the hold";
}

TEST(HeadlessDriver, WaitRunsWholeFramesOfVirtualTime) {
  Fixture f;
  std::string error;
  // 0.5 * 60 is exactly 30 frames, while 0.01 * 60 = 0.6 is rounded up to 1, so a short wait still
  // moves the game on.
  ASSERT_EQ(f.Run("wait 0.5\nwait 0.01\n", error), 0);
  EXPECT_EQ(f.rt.GetClock().FrameCount(), 31);  // 30 + one frame for the sliver
}

// A server whose answer comes when the test lets it, or after `delay`.
class SlowServer {
 public:
  explicit SlowServer(std::chrono::milliseconds delay) {
    // The route is set up before the server starts, so the first request already finds it. The
    // handler runs on a server thread and stalls there, leaving the test's thread free to run
    // frames.
    http_.Routes().Get("/slow", [this, delay](const httplib::Request&, httplib::Response& res) {
      http_.Stall(delay);
      res.set_content("done", "text/plain");
    });
    http_.Start();
  }
  std::string Url() const { return http_.Url("/slow"); }

 private:
  testing_support::LoopbackServer http_;
};

// The first download ends well inside its limit. The second outlasts its 0.3 s limit, and that is
// no scenario error: the run still returns 0 and leaves a log entry.
TEST(HeadlessDriver, WaitNetworkRunsFramesUntilTheDownloadsAreDone) {
  struct Case {
    std::chrono::milliseconds delay;
    const char* script;
    bool done;
  };
  for (const Case& c : {Case{150ms, "wait-network 30\n", true}, Case{60s, "wait-network 0.3\n", false}}) {
    SCOPED_TRACE(c.script);
    // Declared before the fixture, so the fixture and its web client are destroyed while the
    // server still exists.
    SlowServer server(c.delay);
    Fixture f;
    auto& web = f.rt.AddService(std::make_unique<engine::WebSystem>());
    // The request is sent before the script starts, so there is already something in flight when
    // wait-network first looks.
    auto request = web.Client().Get(server.Url());
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    ASSERT_EQ(f.Run(c.script, error), 0) << error;
    // Measured on the steady clock because this command waits in real time, unlike wait, which
    // counts virtual frames.
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(request->Done(), c.done);
    const long long frames = f.rt.GetClock().FrameCount();
    if (c.done) {
      EXPECT_EQ(request->BodyText(), "done");
      // Paced to the frame rate while the download ran, then the settling frames.
      EXPECT_GE(frames, 0.15 * 60);
      // Running frames as fast as possible would break this bound. A download of 0.2 s, for
      // example, allows 12 frames plus the settling ones and 2 to spare.
      EXPECT_LE(frames, took * 60 + engine::HeadlessDriver::kNetworkSettleFrames + 2);
    } else {
      // The wait must use up its whole limit, yet end long before the 60 s answer is due.
      EXPECT_GE(took, 0.3);
      EXPECT_LT(took, 2.0);
      ASSERT_FALSE(f.logs.empty());
      EXPECT_EQ(f.logs.back()["text"], "wait-network: 1 web request(s) still in flight after 0.3 s");
    }
  }
}

}  // namespace
