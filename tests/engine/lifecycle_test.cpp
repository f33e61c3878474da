// links: rb_engine_core
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::Runtime;
using engine::Scene;
using testing_support::Calls;
using testing_support::Recorder;
using testing_support::RunFrames;

namespace {

// One runtime with the call log that its Recorder components write to.
struct World {
  Runtime rt;
  Calls calls;
  // Installs the builder as the single scene and loads it at once. When this returns, the objects
  // are built and the active ones woken, though no frame has run, so pointers filled in by the
  // builder are ready to use.
  void Load(std::function<void(Scene&, Calls&)> build) {
    rt.GetScenes().SetBuildList({{"Test", [this, build](Scene& s) { build(s, calls); }}});
    rt.GetScenes().LoadImmediate("Test");
  }
};

TEST(Lifecycle, SceneLoadWakesParentsBeforeChildrenAndStartsNextFrame) {
  World w;
  w.Load([](Scene& s, Calls& c) {
    GameObject& root = s.CreateObject("Root");
    root.AddComponent<Recorder>(c);
    GameObject& child = s.CreateObject("Child", &root);
    child.AddComponent<Recorder>(c);
    GameObject& off = s.CreateObject("Off", &root, false);
    off.AddComponent<Recorder>(c);
  });
  // Each object gets Awake and OnEnable together before the wake goes down to its child. The
  // inactive object gets neither, although its parent is active.
  EXPECT_EQ(w.calls, (Calls{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
  w.calls.clear();
  // Two frames, to show that the second does not start anything again.
  RunFrames(w.rt, 2);
  EXPECT_EQ(w.calls, (Calls{"Root.Start", "Child.Start"}));
}

TEST(Lifecycle, AwakeOnceEnableEveryActivationStartOnce) {
  World w;
  GameObject* obj = nullptr;
  w.Load([&](Scene& s, Calls& c) {
    obj = &s.CreateObject("Obj", nullptr, false);
    obj->AddComponent<Recorder>(c);
  });
  // Awake waits for the first activation, so an object built inactive has made no calls yet.
  EXPECT_TRUE(w.calls.empty());
  obj->SetActive(true);
  obj->SetActive(false);
  obj->SetActive(true);
  // The object went on, off and on again before this frame, yet one Start is due. The later
  // switching, after it has started, brings OnDisable and OnEnable but no further Start.
  RunFrames(w.rt, 1);
  obj->SetActive(false);
  obj->SetActive(true);
  RunFrames(w.rt, 1);
  EXPECT_EQ(w.calls, (Calls{"Obj.Awake", "Obj.OnEnable", "Obj.OnDisable", "Obj.OnEnable", "Obj.Start",
                            "Obj.OnDisable", "Obj.OnEnable"}));
}

TEST(Lifecycle, ActivatedDuringAFrameStartsOnTheNextFrameBeforeUpdate) {
  World w;
  GameObject* obj = nullptr;
  Recorder* rec = nullptr;
  w.Load([&](Scene& s, Calls& c) {
    obj = &s.CreateObject("Obj", nullptr, false);
    rec = &obj->AddComponent<Recorder>(c);
    // The recorder leaves out Update unless asked, which keeps the other tests' logs short.
    rec->recordUpdate = true;
  });
  RunFrames(w.rt, 1);
  obj->SetActive(true);
  // Drops the Awake and OnEnable that the activation has just logged, leaving what the frames
  // themselves do.
  w.calls.clear();
  RunFrames(w.rt, 2);
  // Start and the first Update fall in the same frame, so two frames give one Start and two
  // Updates.
  EXPECT_EQ(w.calls, (Calls{"Obj.Start", "Obj.Update", "Obj.Update"}));
}

TEST(Lifecycle, ParentDeactivationReachesChildrenAndActiveInHierarchy) {
  World w;
  GameObject *root = nullptr, *child = nullptr;
  w.Load([&](Scene& s, Calls& c) {
    root = &s.CreateObject("Root");
    child = &s.CreateObject("Child", root);
    child->AddComponent<Recorder>(c);
  });
  w.calls.clear();
  root->SetActive(false);
  // The child keeps its own switch while the parent is off; what the parent changes is whether it
  // is active in the hierarchy.
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  child->SetActive(false);  // already out of the hierarchy: no second OnDisable
  root->SetActive(true);    // child still off by itself
  child->SetActive(true);
  // Of the four switches two change whether the child is active in the hierarchy, the first and
  // the last, and those two are the ones that make calls.
  EXPECT_EQ(w.calls, (Calls{"Child.OnDisable", "Child.OnEnable"}));
}

TEST(Lifecycle, DestroyedBeforeStartNeverStartsAndLeavesLookupsAtOnce) {
  World w;
  GameObject* obj = nullptr;
  w.Load([&](Scene& s, Calls& c) {
    obj = &s.CreateObject("Obj");
    obj->AddComponent<Recorder>(c);
    s.CreateObject("Kid", obj);
  });
  engine::WeakRef<GameObject> ref(obj);
  w.rt.Destroy(*obj);
  // Checked before any frame runs: lookups and weak references must drop the object at once,
  // whenever its memory is released.
  EXPECT_EQ(w.rt.Find("Obj"), nullptr);
  EXPECT_EQ(w.rt.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_FALSE(ref);
  RunFrames(w.rt, 3);
  // The pending Start is cancelled, and an enabled behaviour gets OnDisable before OnDestroy.
  EXPECT_EQ(w.calls, (Calls{"Obj.Awake", "Obj.OnEnable", "Obj.OnDisable", "Obj.OnDestroy"}));
}

// A behaviour that destroys its own object from Update, the way a used-up
// trigger zone does.
class SelfDestruct : public engine::Behaviour {
 public:
  int updates = 0;
  void Update() override {
    ++updates;
    // Update is still running on this object when it is destroyed, so its memory has to last at
    // least until the call returns.
    engine::Runtime::Current().Destroy(Owner());
  }
};

TEST(Lifecycle, DestroyInsideUpdateIsSafeAndFinal) {
  World w;
  SelfDestruct* sd = nullptr;
  engine::WeakRef<SelfDestruct> ref;
  w.Load([&](Scene& s, Calls&) {
    sd = &s.CreateObject("Zone").AddComponent<SelfDestruct>();
    // The weak reference is what gets checked later, since the raw pointer may dangle once the
    // object is destroyed.
    ref = sd;
  });
  RunFrames(w.rt, 1);  // Start
  RunFrames(w.rt, 1);  // Update destroys
  EXPECT_FALSE(ref);
  RunFrames(w.rt, 3);
  // The behaviour must also leave the runtime's own bookkeeping, or later frames could still call
  // it.
  EXPECT_EQ(w.rt.BehaviourCount(), 0u);
}

TEST(Lifecycle, ChildLookupByNameAndPathKeepsOrder) {
  World w;
  w.Load([](Scene& s, Calls&) {
    GameObject& canvas = s.CreateObject("Canvas");
    s.CreateObject("A", &canvas);
    GameObject& b = s.CreateObject("B", &canvas);
    s.CreateObject("Deep", &b);
    s.CreateObject("A", &canvas);  // a second "A": lookups take the first
  });
  GameObject* canvas = w.rt.Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_EQ(canvas->Children().size(), 3u);
  // Compares addresses, because both children are called "A" and a check by name could not tell
  // them apart.
  EXPECT_EQ(canvas->Find("A"), canvas->Child(0));
  EXPECT_EQ(w.rt.Find("Canvas/B/Deep")->Name(), "Deep");
  EXPECT_EQ(w.rt.Find("Canvas/B/Deep")->Path(), "Canvas/B/Deep");
  EXPECT_EQ(w.rt.Find("Canvas/Missing"), nullptr);
}

TEST(Lifecycle, SetEnabledRunsEnableDisableAndDefersStart) {
  World w;
  Recorder* rec = nullptr;
  w.Load([&](Scene& s, Calls& c) {
    rec = &s.CreateObject("Obj").AddComponent<Recorder>(c);
    // Disabled while the scene is still being built, so Awake runs in the load but OnEnable does
    // not.
    rec->SetEnabled(false);
  });
  EXPECT_EQ(w.calls, (Calls{"Obj.Awake"}));
  // Frames that pass while it is disabled must not use up its Start, which comes in the first
  // frame after it is enabled.
  RunFrames(w.rt, 2);
  rec->SetEnabled(true);
  RunFrames(w.rt, 1);
  EXPECT_EQ(w.calls, (Calls{"Obj.Awake", "Obj.OnEnable", "Obj.Start"}));
}

}  // namespace

namespace {

// An Awake that switches on an object under a root made later: the scene's wake
// reaches that object again and must not enable it a second time.
class Switcher : public engine::Behaviour {
 public:
  engine::GameObject* target = nullptr;
  // Uses target unchecked, so it has to be set before the wake. That works because the builder
  // finishes before Awake is called.
  void Awake() override { target->SetActive(true); }
};

TEST(Lifecycle, AnObjectSwitchedOnDuringTheWakeIsEnabledOnce) {
  World w;
  w.Load([](Scene& s, Calls& c) {
    GameObject& first = s.CreateObject("First");
    GameObject& later = s.CreateObject("Later");
    GameObject& content = s.CreateObject("Content", &later, false);
    content.AddComponent<Recorder>(c);
    first.AddComponent<Switcher>().target = &content;
  });
  // The wake of First already gives Content both calls. When the wake then gets to Later and its
  // child, Content is active and has to be passed over.
  EXPECT_EQ(w.calls, (Calls{"Content.Awake", "Content.OnEnable"}));
}

}  // namespace

namespace {

// Only the middle class of the chain does per-frame work; the leaf inherits it.
class Ticker : public engine::Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};
// Overrides nothing itself, so a runtime that looked for Update in the leaf class alone would skip
// it.
class QuietTicker : public Ticker {};
class Idle : public engine::Behaviour {};

}  // namespace

TEST(Lifecycle, PerFrameWorkReachesInheritedOverridesAndLateActivations) {
  World w;
  QuietTicker* leaf = nullptr;
  QuietTicker* later = nullptr;
  w.Load([&](Scene& s, Calls&) {
    GameObject& a = s.CreateObject("A");
    a.AddComponent<Idle>();
    leaf = &a.AddComponent<QuietTicker>();
    later = &s.CreateObject("B", nullptr, false).AddComponent<QuietTicker>();
  });
  RunFrames(w.rt, 3);
  // Start and Update share the first frame, so 3 frames give 3 ticks.
  EXPECT_EQ(leaf->ticks, 3);
  EXPECT_EQ(later->ticks, 0);
  later->Owner().SetActive(true);
  RunFrames(w.rt, 3);  // starts on the first of these, updates on each
  EXPECT_EQ(later->ticks, 3);
  EXPECT_EQ(leaf->ticks, 6);
}

namespace {

// Logs each part of the frame under its own name. The priority is set in the constructor, so it is
// known before the first frame puts the behaviours in order.
class Named : public engine::Behaviour {
 public:
  Named(std::vector<std::string>& log, std::string name, int priority) : log_(log), name_(std::move(name)) {
    SetPriority(priority);
  }
  void FixedUpdate() override { log_.push_back("fixed " + name_); }
  void Update() override { log_.push_back("update " + name_); }
  void LateUpdate() override { log_.push_back("late " + name_); }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

}  // namespace

TEST(Lifecycle, PriorityOrdersEachPartOfTheFrameThenCreationOrder) {
  World w;
  std::vector<std::string> log;
  Named* late = nullptr;
  w.Load([&](Scene& s, Calls&) {
    GameObject& o = s.CreateObject("O");
    o.AddComponent<Named>(log, "b", 0);
    late = &o.AddComponent<Named>(log, "c", 0);
    // Added last but expected first in each part of the frame, so priority must outweigh creation
    // order. The other two tie at 0 and keep the order they were added in.
    o.AddComponent<Named>(log, "input", engine::Behaviour::kInputPriority);
  });
  RunFrames(w.rt, 1);  // starts
  log.clear();
  // A frame as long as one fixed step runs FixedUpdate once, which makes 3 behaviours times 3
  // parts, 9 entries.
  w.rt.Frame(engine::Clock::kFixedStep);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed input", "fixed b", "fixed c", "update input", "update b",
                                           "update c", "late input", "late b", "late c"}));
  // Lower values run first, so -200 puts "c" ahead of the input behaviour as well, and the change
  // takes effect in the next frame.
  late->SetPriority(-200);
  log.clear();
  w.rt.Frame(engine::Clock::kFixedStep);
  EXPECT_EQ(log.front(), "fixed c");
  // Entries 0 to 2 are the fixed updates, so entry 3 is the first Update: the new order holds
  // there too.
  EXPECT_EQ(log[3], "update c");
}
