// links: rb_engine_core
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/fault.h"
#include "engine/core/runtime.h"
#include "support/recorder.h"

using engine::GameObject;
using engine::Json;
using engine::Runtime;
using engine::Scene;
using testing_support::Calls;
using testing_support::Recorder;
using testing_support::RunFrames;

namespace {

// Each test builds its own runtime with two scenes that can be loaded, each holding one object
// whose Recorder writes its callbacks into the shared calls list. The builders and the event
// listener capture this, so a Fixture must stay at the address where it was constructed.
struct Fixture {
  Runtime rt;
  Calls calls;
  std::vector<std::string> loads;
  std::vector<std::string> errors;
  Fixture() {
    rt.GetScenes().SetBuildList({
        {"Startup", [this](Scene& s) { s.CreateObject("StartupObj").AddComponent<Recorder>(calls); }},
        {"Menu", [this](Scene& s) { s.CreateObject("MenuObj").AddComponent<Recorder>(calls); }},
    });
    // Subscribed before a test loads anything, so loads also holds the first scene.
    rt.GetEvents().Subscribe([this](const Json& e) {
      if (e["type"] == "scene") loads.push_back(e["name"]);
      if (e["type"] == "log" && e["level"] == "error") errors.push_back(e["text"]);
    });
  }
};

TEST(Scenes, LoadReplacesAtEndOfFrameAndNewObjectsStartNextFrame) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  RunFrames(f.rt, 1);
  // Drops what Startup recorded while waking and starting, so the exact comparison below covers
  // only the switch.
  f.calls.clear();
  ASSERT_TRUE(f.rt.GetScenes().Load("Menu"));
  EXPECT_NE(f.rt.Find("StartupObj"), nullptr);  // still there until the frame ends
  RunFrames(f.rt, 1);
  EXPECT_EQ(f.rt.Find("StartupObj"), nullptr);
  // The whole list is compared, so order counts: the old object is disabled and destroyed before
  // the new one wakes, and no Start may appear yet.
  EXPECT_EQ(f.calls, (Calls{"StartupObj.OnDisable", "StartupObj.OnDestroy", "MenuObj.Awake",
                            "MenuObj.OnEnable"}));
  RunFrames(f.rt, 1);
  EXPECT_EQ(f.calls.back(), "MenuObj.Start");
  EXPECT_EQ(f.loads, (std::vector<std::string>{"Startup", "Menu"}));
}

TEST(Scenes, ByPositionAndUnknownTargetsLoadNothing) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  // The build list has only positions 0 and 1, and names must match an entry, so all three
  // requests are refused with one logged error each.
  EXPECT_FALSE(f.rt.GetScenes().Load("Main Menu"));
  EXPECT_FALSE(f.rt.GetScenes().Load(7));
  EXPECT_FALSE(f.rt.GetScenes().Load(-1));
  // Gives a wrongly queued load time to take effect before the active scene is checked.
  RunFrames(f.rt, 2);
  EXPECT_EQ(f.rt.GetScenes().Active()->Name(), "Startup");
  ASSERT_EQ(f.errors.size(), 3u);
  EXPECT_NE(f.errors[0].find("Main Menu"), std::string::npos);
  EXPECT_TRUE(f.rt.GetScenes().Load(1));
  RunFrames(f.rt, 1);
  EXPECT_EQ(f.rt.GetScenes().Active()->Name(), "Menu");
}

TEST(Scenes, BackgroundLoadCompletesLaterWhileTheCurrentSceneRuns) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  // With 3 as the count, Startup is still active after two frames and Menu replaces it by the end
  // of the third.
  ASSERT_TRUE(f.rt.GetScenes().LoadAsync("Menu", 3));
  RunFrames(f.rt, 2);
  EXPECT_EQ(f.rt.GetScenes().Active()->Name(), "Startup");
  RunFrames(f.rt, 1);
  EXPECT_EQ(f.rt.GetScenes().Active()->Name(), "Menu");
}

TEST(Scenes, DontDestroyOnLoadSurvivesAndKeepsItsChildren) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  GameObject& svc = f.rt.GetScenes().Active()->CreateObject("Service");
  // Made before the move below, so Part has to follow its parent into the persistent scene.
  f.rt.GetScenes().Active()->CreateObject("Part", &svc);
  f.rt.GetScenes().DontDestroyOnLoad(svc);
  f.rt.GetScenes().Load("Menu");
  RunFrames(f.rt, 2);
  EXPECT_EQ(f.rt.Find("Service/Part")->Name(), "Part");
  EXPECT_EQ(&f.rt.Find("Service")->GetScene(), &f.rt.GetScenes().Persistent());
}

TEST(Scenes, FindObjectOfTypeSeesOnlyActiveObjects) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  GameObject* obj = f.rt.Find("StartupObj");
  EXPECT_EQ(f.rt.FindObjectOfType<Recorder>(), obj->GetComponent<Recorder>());
  obj->SetActive(false);
  EXPECT_EQ(f.rt.FindObjectOfType<Recorder>(), nullptr);
}

TEST(Transforms, WorldComposesThroughParentsAndLookAtUsesWorldUp) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  Scene& s = *f.rt.GetScenes().Active();
  GameObject& parent = s.CreateObject("P");
  GameObject& child = s.CreateObject("C", &parent);
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalRotation(engine::Quat::Euler(0, 90, 0));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  child.GetTransform().SetLocalPosition({0, 0, 1});
  // The child's (0,0,1) is scaled to (0,0,2), turned by 90 degrees of yaw to (2,0,0), then shifted
  // by the parent's position to (12,0,0).
  engine::Vec3 p = child.GetTransform().Position();
  EXPECT_NEAR(p.x, 12, 1e-4);
  EXPECT_NEAR(p.z, 0, 1e-4);
  // Setting a world position has to undo the parent's transform: a height of 5 under a scale of 2
  // is stored as local 2.5.
  child.GetTransform().SetPosition({10, 5, 0});
  EXPECT_NEAR(child.GetTransform().LocalPosition().y, 2.5f, 1e-4);

  GameObject& arrow = s.CreateObject("Arrow");
  arrow.GetTransform().SetPosition({0, 2, 0});
  // The target is at the same height, 5 along x and 5 along z, which gives a yaw of 45 and leaves
  // the arrow upright.
  arrow.GetTransform().LookAt({5, 2, 5});
  EXPECT_NEAR(arrow.GetTransform().Rotation().YawDegrees(), 45, 1e-3);
  engine::Vec3 up = arrow.GetTransform().Rotation().Rotate(engine::Vec3::Up());
  EXPECT_NEAR(up.y, 1, 1e-4);
}

// World values are kept between reads: every way a world pose can change
// underneath a kept one must show at the next read.
TEST(Transforms, KeptWorldValuesFollowEveryChangeUpTheChain) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  Scene& s = *f.rt.GetScenes().Active();
  GameObject& grand = s.CreateObject("G");
  GameObject& parent = s.CreateObject("P", &grand);
  GameObject& child = s.CreateObject("C", &parent);
  GameObject& other = s.CreateObject("O");
  other.GetTransform().SetLocalPosition({0, 0, 100});
  child.GetTransform().SetLocalPosition({1, 0, 0});
  // Reads the position anew on every call; each read also gives the next change a kept value to
  // make stale.
  auto x = [&] { return child.GetTransform().Position(); };
  EXPECT_NEAR(x().x, 1, 1e-5);
  grand.GetTransform().SetLocalPosition({10, 0, 0});
  EXPECT_NEAR(x().x, 11, 1e-5) << "a grandparent moved";
  parent.GetTransform().SetLocalScale({3, 3, 3});
  // The parent's scale stretches the child's offset from 1 to 3, and the grandparent adds 10.
  EXPECT_NEAR(x().x, 13, 1e-5) << "a parent grew";
  grand.GetTransform().SetLocalRotation(engine::Quat::Euler(0, 90, 0));
  // The offset of 3 along x swings to -3 along z around the grandparent.
  EXPECT_NEAR(x().z, -3, 1e-4) << "a grandparent turned";
  EXPECT_NEAR(child.GetTransform().Rotation().YawDegrees(), 90, 1e-3);
  // Reparenting keeps the local pose, not the world one: local (1,0,0) under the new parent at
  // (0,0,100) gives (1,0,100).
  child.SetParent(&other);
  EXPECT_NEAR(x().z, 100, 1e-4) << "another parent";
  EXPECT_NEAR(x().x, 1, 1e-4);
  child.SetParent(nullptr);
  EXPECT_NEAR(x().z, 0, 1e-5) << "no parent";
}

// A parent inside the object itself would make a loop of the tree: a fault of
// the program, which throws where faults are strict (the tests) and is
// otherwise refused and logged once, the tree left as it was.
TEST(Transforms, AParentInsideTheObjectIsRefused) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  Scene& s = *f.rt.GetScenes().Active();
  GameObject& grand = s.CreateObject("G");
  GameObject& parent = s.CreateObject("P", &grand);
  GameObject& child = s.CreateObject("C", &parent);
  EXPECT_THROW(grand.SetParent(&child), engine::ProgrammingError);
  // An object counts as lying inside itself.
  EXPECT_THROW(grand.SetParent(&grand), engine::ProgrammingError);

  // Collected separately and only from here on, so the count below covers just the two non-strict
  // attempts.
  std::vector<std::string> errors;
  f.rt.GetEvents().Subscribe([&](const Json& e) {
    if (e["type"] == "log" && e["level"] == "error") errors.push_back(e["text"]);
  });
  engine::SetStrictFaults(false);
  EXPECT_FALSE(grand.SetParent(&child));
  EXPECT_FALSE(grand.SetParent(&child));
  // The setting is not tied to this fixture's runtime, so it is put back before the checks.
  engine::SetStrictFaults(true);
  EXPECT_EQ(grand.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
  EXPECT_EQ(grand.Children(), std::vector<GameObject*>{&parent});
  ASSERT_EQ(errors.size(), 1u) << "logged once";
  EXPECT_EQ(errors[0], "program fault: \"G\" cannot be put under \"G/P/C\", which lies inside it");
  // A legal move up to the grandparent still works after the refusals.
  EXPECT_TRUE(child.SetParent(&grand));
}

}  // namespace

namespace {

TEST(Scenes, AChildMadeInTheSceneUnderASurvivorEndsWithTheScene) {
  Fixture f;
  f.rt.GetScenes().LoadImmediate("Startup");
  GameObject& survivor = f.rt.GetScenes().Active()->CreateObject("Survivor");
  f.rt.GetScenes().DontDestroyOnLoad(survivor);
  // Created through Startup after the survivor has left it, so View belongs to Startup although
  // its parent is persistent. Part in the earlier test was made first and moved along.
  GameObject& view = f.rt.GetScenes().Active()->CreateObject("View", &survivor);
  view.AddComponent<Recorder>(f.calls);
  f.calls.clear();
  f.rt.GetScenes().Load("Menu");
  RunFrames(f.rt, 2);
  // The survivor must also drop its link to the destroyed child.
  EXPECT_TRUE(survivor.Children().empty());
  EXPECT_EQ(f.rt.Find("Survivor/View"), nullptr);
  // Searched for one by one because objects of both scenes record into the same list.
  for (const char* call : {"View.OnDisable", "View.OnDestroy"})
    EXPECT_NE(std::find(f.calls.begin(), f.calls.end(), call), f.calls.end()) << call;
}

}  // namespace
