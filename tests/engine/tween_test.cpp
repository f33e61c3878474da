/*
 * Checks the easing curves and the tweens that scale, move and shake objects, by stepping a
 * Runtime a set number of frames and reading transforms, handles and callback counts. Most cases
 * turn a duration into frames at 60 per second and look just before and at the frame where
 * something is due. A tween reads its start value on its first step, follows game or real time,
 * and ends by landing on its target and calling back. Killing it, or destroying its owner, stops
 * it without the callback. Handles and their int ids refer to slots that get reused, so several
 * cases test what an old id can still reach.
 */
#include "engine/tween/tween_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "support/frame_stepper.h"

namespace engine {
namespace {

// At this length 0.1 s is 6 frames, 0.2 s is 12 and 0.3 s is 18, the counts used throughout.
constexpr double kFrame = 1.0 / 60;

class TweenTest : public ::testing::Test {
 protected:
  // The first frame runs at time 0; tests count frames after it.
  TweenTest() { rt_.Frame(0); }
  // Objects go into the persistent scene, so no build list or scene load is needed.
  GameObject& Make(const char* name) { return rt_.GetScenes().Persistent().CreateObject(name); }
  void Frames(int n, double dt = kFrame) { testing_support::RunFramesOf(rt_, n, dt); }
  Runtime rt_;
};

TEST(EaseTest, CurvesAtStartMiddleAndEnd) {
  struct Case {
    Ease ease;
    float middle;
  };
  // The middle values tell the curves apart: InCubic gives 0.5 cubed, 0.125, and OutCubic its
  // mirror, 1 - 0.125 = 0.875. Back and Elastic leave the range 0 to 1 on purpose.
  const Case cases[] = {
      {Ease::Linear, 0.5f},        {Ease::InSine, 0.2928932f},   {Ease::OutSine, 0.7071068f},
      {Ease::InOutSine, 0.5f},     {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},    {Ease::InQuart, 0.0625f},     {Ease::OutQuart, 0.9375f},
      {Ease::InOutQuart, 0.5f},    {Ease::InExpo, 0.03125f},     {Ease::OutExpo, 0.96875f},
      {Ease::InOutExpo, 0.5f},     {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},     {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
      {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.ease)));
    // The ends are compared exactly, and inputs outside 0 to 1 are held to them, so a late last
    // step cannot carry a value past its target.
    EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.middle, 1e-6);
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
    EXPECT_EQ(TryParseEase(EaseName(c.ease)), c.ease);
  }
  // An in-out curve is symmetric about its middle, so the values at t and 1 - t add up to 1.
  for (float t : {0.1f, 0.25f, 0.4f})
    EXPECT_NEAR(Evaluate(Ease::InOutSine, t) + Evaluate(Ease::InOutSine, 1 - t), 1.0f, 1e-6);
}

TEST(EaseTest, NamesFromDataFiles) {
  Runtime rt;
  std::vector<std::string> logs;
  // The warning about an unknown name arrives as a "log" event, so a subscriber is enough to see
  // it.
  rt.GetEvents().Subscribe([&](const Json& e) {
    if (e["type"] == "log") logs.push_back(e.dump());
  });
  EXPECT_EQ(EaseFromName("inOutSine"), Ease::InOutSine);
  EXPECT_TRUE(logs.empty());
  // An unknown name falls back to Linear and logs once, naming the bad text so that the data file
  // can be mended.
  EXPECT_EQ(EaseFromName("Wobbly"), Ease::Linear);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("Wobbly"), std::string::npos);
}

TEST_F(TweenTest, ScaleLandsExactlyOnTargetInTheFrameItEnds) {
  struct Case {
    double frame;
    int framesToEnd;
  };
  // Frames needed to cover 0.3 s: 18 at 1/60; 5 at 0.07, since four reach only 0.28; and 1 at 0.5,
  // where a single step overshoots the whole duration.
  for (const Case& c : {Case{kFrame, 18}, Case{0.07, 5}, Case{0.5, 1}}) {
    SCOPED_TRACE(c.frame);
    GameObject& obj = Make("Pop");
    obj.GetTransform().SetLocalScale({0, 0, 0});
    int calls = 0;
    // OutBack overshoots the target on the way; the end must not.
    auto h = ScaleTo(obj, {1.01f, 1.01f, 1.01f}, 0.3f, Ease::OutBack).OnComplete([&] { ++calls; });
    Frames(c.framesToEnd - 1, c.frame);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(h.IsActive());
    Frames(1, c.frame);
    EXPECT_EQ(calls, 1);
    // Compared without tolerance: the end has to be the target itself, not the curve's result
    // close to it.
    EXPECT_EQ(obj.GetTransform().LocalScale(), (Vec3{1.01f, 1.01f, 1.01f}));
    EXPECT_FALSE(h.IsActive());
    Frames(5, c.frame);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(TweenTest, StartsMovingTheFrameAfterItWasStarted) {
  GameObject& obj = Make("Panel");
  auto h = ScaleTo(obj, {2, 2, 2}, 1.0f, Ease::Linear);
  obj.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});  // the start is read on the first step
  Frames(1, 0.25);
  // A quarter of the way from 1.5 to 2 is 1.625. Had the start been taken when the tween was made,
  // at scale 1, this would be 1.25.
  EXPECT_NEAR(obj.GetTransform().LocalScale().x, 1.625f, 1e-6);
  EXPECT_TRUE(h.IsActive());
}

// Started from an Update, a 0.3 s tween still takes 0.3 s: it first moves in
// the next frame.
class PopOnFirstUpdate : public Behaviour {
 public:
  void Update() override {
    if (started) return;
    started = true;
    ScaleTo(Owner(), {2, 2, 2}, 0.3f).OnComplete([this] { done = true; });
  }
  bool started = false;
  bool done = false;
};

TEST_F(TweenTest, StartedDuringAFrameFirstMovesInTheNext) {
  GameObject& obj = Make("Popup");
  auto& pop = obj.AddComponent<PopOnFirstUpdate>();
  Frames(1);  // Start and the first Update
  ASSERT_TRUE(pop.started);
  EXPECT_EQ(obj.GetTransform().LocalScale(), Vec3::One());
  // The frame that started the tween does not count towards its 18, so after 17 more it is still
  // one short.
  Frames(17);
  EXPECT_FALSE(pop.done);
  Frames(1);
  EXPECT_TRUE(pop.done);
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroRealTimeGoesOn) {
  GameObject& game = Make("World");
  GameObject& ui = Make("Panel");
  auto g = ScaleTo(game, {2, 2, 2}, 0.5f, Ease::Linear);
  auto r = MoveLocalY(ui, 100, 0.5f, Ease::Linear).SetRealTime(true);
  rt_.SetTimeScale(0);
  Frames(15);
  EXPECT_EQ(game.GetTransform().LocalScale(), Vec3::One());
  // 15 frames are 0.25 s of real time, half the duration, although game time has not moved.
  EXPECT_NEAR(ui.GetTransform().LocalPosition().y, 50.0f, 1e-3);
  Frames(15);
  EXPECT_FALSE(r.IsActive());
  EXPECT_EQ(ui.GetTransform().LocalPosition().y, 100.0f);
  EXPECT_TRUE(g.IsActive());
  rt_.SetTimeScale(1);
  // The game tween gained nothing during the pause and needs its full 30 frames now.
  Frames(30);
  EXPECT_EQ(game.GetTransform().LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, KilledTweenStopsWhereItIsAndNeverCallsBack) {
  enum class How { Handle, IntId, Object };
  for (How how : {How::Handle, How::IntId, How::Object}) {
    SCOPED_TRACE(int(how));
    GameObject& obj = Make("Button");
    bool called = false;
    auto h = ScaleTo(obj, {0, 0, 0}, 0.3f).OnComplete([&] { called = true; });
    Frames(6);
    // Taken after 0.1 s of 0.3, so a kill that jumped to the target or back to the start would
    // show.
    const Vec3 reached = obj.GetTransform().LocalScale();
    switch (how) {
      case How::Handle: EXPECT_TRUE(h.Kill()); break;
      case How::IntId: EXPECT_TRUE(Tweens().Kill(h.Id())); break;
      // Each pass makes its own object, so exactly one tween belongs to it.
      case How::Object: EXPECT_EQ(Tweens().KillAll(obj), 1); break;
    }
    Frames(30);
    EXPECT_FALSE(called);
    EXPECT_EQ(obj.GetTransform().LocalScale(), reached);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
  }
}

TEST_F(TweenTest, StaleIdDoesNotReachTheTweenThatReusedItsSlot) {
  GameObject& obj = Make("Glow");
  auto first = ScaleTo(obj, {2, 2, 2}, 0.1f);
  const int staleId = first.Id();
  Frames(10);
  EXPECT_FALSE(first.IsActive());
  auto second = ScaleTo(obj, {3, 3, 3}, 0.1f);
  // The slot is the same but the id is not: an id must also tell one use of a slot from the next,
  // or an old one would kill a stranger's tween.
  EXPECT_EQ(second.Index(), first.Index());
  EXPECT_FALSE(Tweens().Kill(staleId));
  EXPECT_TRUE(second.IsActive());
  EXPECT_EQ(TweenHandle::FromId(second.Id()), second);
}

TEST_F(TweenTest, DestroyingTheOwnerOrItsParentKillsAtOnce) {
  GameObject& panel = Make("Panel");
  GameObject& child = rt_.GetScenes().Persistent().CreateObject("Badge", &panel);
  int calls = 0;
  auto a = MoveLocalY(panel, -3000, 0.3f).OnComplete([&] { ++calls; });
  auto b = ScaleTo(child, {0, 0, 0}, 0.3f).OnComplete([&] { ++calls; });
  Frames(3);
  rt_.Destroy(panel);
  // Checked with no frame in between: the tweens end inside Destroy, the child's included, before
  // anything can step them on a dead object.
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_EQ(Tweens().ActiveCount(), 0u);
  Frames(30);
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, CallbackMayKillATweenDueInTheSameFrame) {
  GameObject& obj = Make("Msg");
  bool secondCalled = false;
  TweenHandle second;
  // The handle is captured by reference because it is assigned on the next line. Both tweens are
  // due on frame 18, so the system has to notice that the second died while it was handling the
  // first.
  ScaleTo(obj, {0, 0, 0}, 0.3f).OnComplete([&] { EXPECT_TRUE(second.Kill()); });
  second = MoveLocalY(obj, 10, 0.3f).OnComplete([&] { secondCalled = true; });
  Frames(18);
  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, ValueStepMayKillItsOwnTween) {
  GameObject& obj = Make("Timer");
  // 0.5 is passed midway, while 1.0 comes with the last step, where the tween would also complete.
  // A kill there must still suppress the callback.
  for (float killAt : {0.5f, 1.0f}) {
    SCOPED_TRACE(killAt);
    std::vector<float> seen;
    bool called = false;
    TweenHandle h;
    // Kill is called from inside this closure, which must therefore outlive the call. The
    // 64-character string gives it memory of its own to free, so destroying it too early is easier
    // to detect.
    h = Tweens().Value(obj, 0, 1, 0.1f, [&, killAt, big = std::string(64, 'x')](float v) {
      seen.push_back(v);
      if (v >= killAt) {
        EXPECT_TRUE(h.Kill());
      }
    }, Ease::Linear);
    h.OnComplete([&] { called = true; });
    Frames(12);
    EXPECT_FALSE(called);
    ASSERT_FALSE(seen.empty());
    EXPECT_GE(seen.back(), killAt);
    // Exactly one value at or above the limit means no step followed the kill.
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [&](float v) { return v >= killAt; }), 1);
  }
}

// Pulses like the game's bubbling interface elements: each step scales the
// current scale, the handles are kept as ints and killed when disabled.
class Bubble : public Behaviour {
 public:
  void OnEnable() override { Shrink(); }
  void OnDisable() override {
    // At most one of the two tweens is running. The other id may be stale, and killing a stale id
    // does nothing.
    Tweens().Kill(id1);
    Tweens().Kill(id2);
  }
  int steps = 0;

 private:
  void Shrink() { id1 = Step(0.98f, [this] { Grow(); }); }
  // 1.0204082 is about 1 / 0.98, so a shrink and a grow together return to the starting size.
  void Grow() { id2 = Step(1.0204082f, [this] { Shrink(); }); }
  int Step(float factor, std::function<void()> next) {
    ++steps;
    // The target is relative to the scale at this moment, so a pulse cut short shifts the size
    // that later pulses work from.
    Vec3 s = GetTransform().LocalScale();
    return ScaleTo(Owner(), s * factor, 0.2f, Ease::InOutSine)
        .SetUpdate(TweenClock::Real)
        .OnComplete(std::move(next))
        .Id();
  }
  int id1 = 0, id2 = 0;
};

TEST_F(TweenTest, CallbackStartsTheNextTweenOnTheSameObject) {
  GameObject& obj = Make("FreeCash");
  rt_.SetTimeScale(0);  // pulses on through a pause
  auto& bubble = obj.AddComponent<Bubble>();
  Frames(12);
  EXPECT_EQ(obj.GetTransform().LocalScale().x, 0.98f);
  Frames(12);
  EXPECT_NEAR(obj.GetTransform().LocalScale().x, 1.0f, 1e-6);
  Frames(24 * 9);
  // One step on enabling and one at each completion: 12 + 12 + 216 = 240 frames hold 20 pulses of
  // 12, which makes 21.
  EXPECT_EQ(bubble.steps, 21);
  EXPECT_NEAR(obj.GetTransform().LocalScale().x, 1.0f, 1e-5);

  Frames(6);  // half-way through a shrink
  const float reached = obj.GetTransform().LocalScale().x;
  EXPECT_LT(reached, 1.0f);
  EXPECT_GT(reached, 0.98f);
  obj.SetActive(false);
  EXPECT_EQ(Tweens().ActiveCount(), 0u);
  Frames(30);
  EXPECT_EQ(obj.GetTransform().LocalScale().x, reached);

  obj.SetActive(true);
  Frames(12);
  // Enabling again shrinks from the scale where the kill left it, not from 1.
  EXPECT_EQ(obj.GetTransform().LocalScale().x, reached * 0.98f);
}

TEST_F(TweenTest, SnappingMovesInWholeUnits) {
  GameObject& obj = Make("LevelsPanel");
  // The start is not a whole number, so snapping has to apply to the very first step as well.
  obj.GetTransform().SetLocalPosition({0, 0.25f, 0});
  ASSERT_FALSE(MoveLocalY(obj, -3000, 0.37f, Ease::InOutQuad, true).Empty());
  int distinct = 0;
  float last = 0.25f;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    float y = obj.GetTransform().LocalPosition().y;
    EXPECT_EQ(y, std::round(y)) << "frame " << i;
    distinct += y != last;
    last = y;
  }
  EXPECT_EQ(last, -3000.0f);
  // Counting changes shows that the panel travelled in many steps; a single jump to the end would
  // pass the whole-number check too.
  EXPECT_GT(distinct, 15);
}

TEST_F(TweenTest, DelayAndLoopsRestartFromTheStartValue) {
  GameObject& obj = Make("Icon");
  int calls = 0;
  // The delay and each of the three cycles take 6 frames, 24 in all: frame 9 is half-way through
  // the first cycle, frame 15 half-way through the second, and the callback comes once, on frame
  // 24.
  ScaleTo(obj, {2, 2, 2}, 0.1f, Ease::Linear).SetLoops(3).SetDelay(0.1).OnComplete([&] {
    ++calls;
  });
  Frames(6);
  EXPECT_EQ(obj.GetTransform().LocalScale(), Vec3::One());
  Frames(3);
  EXPECT_NEAR(obj.GetTransform().LocalScale().x, 1.5f, 1e-5);
  Frames(6);  // the second cycle starts again from 1
  EXPECT_NEAR(obj.GetTransform().LocalScale().x, 1.5f, 1e-5);
  Frames(8);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(obj.GetTransform().LocalScale(), (Vec3{2, 2, 2}));
}

// Runs an endless shake in a runtime of its own and returns the scale after each frame; out[0] is
// frame 1. The generator is seeded before the shake is made, so the result depends on the
// arguments alone.
std::vector<Vec3> RecordShake(std::uint64_t seed, Vec3 base, int frames) {
  Runtime rt;
  rt.GetRandom().Seed(seed);
  rt.Frame(0);
  GameObject& obj = rt.GetScenes().Persistent().CreateObject("LevelButton");
  obj.GetTransform().SetLocalScale(base);
  auto h = ShakeScale(obj, 1, 0.1f, 10, 45, true).SetLoops(-1);
  std::vector<Vec3> out;
  for (int i = 0; i < frames; ++i) {
    rt.Frame(kFrame);
    out.push_back(obj.GetTransform().LocalScale());
  }
  EXPECT_TRUE(h.IsActive());
  return out;
}

TEST(ShakeTest, EndlessShakeStaysWithinStrengthAndReturnsAtEachCycleEnd) {
  const Vec3 base{0.8f, 0.8f, 1};
  const auto scales = RecordShake(3, base, 180);
  float widest = 0;
  for (std::size_t i = 0; i < scales.size(); ++i) {
    const Vec3 d = scales[i] - base;
    for (float c : {d.x, d.y, d.z}) {
      EXPECT_LE(std::abs(c), 0.1f + 1e-6f) << "frame " << i + 1;
      widest = std::max(widest, std::abs(c));
    }
  }
  // Guards against a shake that passes the limit above by hardly moving.
  EXPECT_GT(widest, 0.03f);
  for (std::size_t end : {60u, 120u, 180u}) {
    // A cycle is 1 s or 60 frames, and frame 60 is stored at index 59.
    const Vec3 d = scales[end - 1] - base;
    EXPECT_LT(d.Length(), 1e-6f) << "cycle ending at frame " << end;
  }
  // Each cycle fades out: its last third wobbles less than its first.
  for (std::size_t cycle = 0; cycle < 3; ++cycle) {
    float early = 0, late = 0;
    // Compares frames 1 to 20 of a cycle with frames 41 to 60.
    for (std::size_t i = 0; i < 20; ++i) {
      early += (scales[cycle * 60 + i] - base).Length();
      late += (scales[cycle * 60 + 40 + i] - base).Length();
    }
    EXPECT_LT(late, early * 0.6f) << "cycle " << cycle + 1;
  }
  // Later cycles differ from the first but repeat with the seed.
  EXPECT_NE(scales[9], scales[69]);
  // A second run in a fresh runtime has to match bit for bit, so nothing but the seed may feed the
  // randomness.
  EXPECT_EQ(RecordShake(3, base, 180), scales);
}

}  // namespace
}  // namespace engine
