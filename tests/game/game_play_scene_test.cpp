// The "GamePlay" scene as the builder makes it from the shipped level files:
// what rests on and off before it goes live, how the director and the level
// behaviours are wired, and how a broken level file is handled.
#include <gtest/gtest.h>

#include <link.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/input/driving_buttons.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "game/core/game_manager.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/level_content.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level/path_patrol.h"
#include "game/level/player1.h"
#include "game/level/player_boat.h"
#include "game/scenes/build_list.h"
#include "support/game_harness.h"

namespace game {
namespace {

using engine::GameObject;
using testing_support::GameHarness;

const std::filesystem::path kAssets = RB_ASSETS_DIR;

// Run settings that point the game at an assets folder. The default is the shipped one; the
// broken-file test passes a temporary copy instead.
RunSetup WithAssets(const std::filesystem::path& assets = kAssets) {
  RunSetup setup;
  setup.game.assetsDir = assets.string();
  return setup;
}

// The scene as loaded for level 3 with boat 2, on the frame it went live: only
// the director's own first step (the selected level's content on) has run.
class BuiltScene : public ::testing::Test {
 protected:
  // The first frame brings the game up, since StartLevel needs a running game to load into. It
  // returns an error text, empty when the load was accepted. The second frame takes the scene
  // live. A failed ASSERT here makes gtest skip the test body, so no test runs on a half-built
  // scene.
  void SetUp() override {
    h_.Frames(1);
    ASSERT_EQ(StartLevel(h_.Rt(), 3, 2), "");
    h_.Frames(1);
  }
  // A missing path is recorded as a failure, but the director's object is returned in its place.
  // The reference therefore stays valid and the test goes on to report its other mismatches
  // instead of crashing at the first.
  GameObject& Find(const std::string& path) {
    GameObject* o = h_.Rt().Find(path);
    if (!o) ADD_FAILURE() << "no object at " << path;
    return o ? *o : *h_.Rt().Find("LevelManager");
  }
  LevelManager& Director() { return *Find("LevelManager").GetComponent<LevelManager>(); }

  GameHarness h_{WithAssets()};
  // Expected values are read from the same folder the harness was given, so the tests compare the
  // scene with the files and keep passing when a level is edited.
  const LevelLibrary& library_ = LevelLibrary::Shared(kAssets / "levels");
};

TEST_F(BuiltScene, RestsAsTheDirectorExpects) {
  for (const char* off : {"World/Boats/Boat1", "World/Boats/Boat2", "World/Boats/Boat3", "World/DummyBoats/DummyBoat1",
                          "World/DummyBoats/DummyBoat2", "World/DummyBoats/DummyBoat3", "World/ThirdPerson",
                          "World/BoatCamera", "World/Arrow", "Canvas/ThirdPersonControls", "Canvas/BoatControls",
                          "Canvas/BlackIn", "Canvas/BlackOut"})
    EXPECT_FALSE(Find(off).ActiveSelf()) << off;
  // The parents rest on while their children rest off, so switching on a single boat is enough to
  // show it.
  for (const char* on : {"World", "World/Boats", "World/DummyBoats", "LevelManager", "Canvas"})
    EXPECT_TRUE(Find(on).ActiveSelf()) << on;
  // ActiveSelf is an object's own flag, whatever its parents are. All fifteen start cameras keep
  // theirs on, so a level's camera comes on together with the level, while the fourteen levels not
  // selected stay off.
  for (int id = 1; id <= 15; ++id) {
    const std::string level = "World/Level" + std::to_string(id);
    EXPECT_EQ(Find(level).ActiveSelf(), id == 3) << level;
    EXPECT_TRUE(Find(level + "/StartCamera").ActiveSelf()) << level;
  }
  auto* buttons = Find("Canvas").GetComponent<engine::DrivingButtons>();
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(Director().DrivingButtons, buttons);
  // The component is in place and wired to the director, but it rests disabled at this point.
  EXPECT_FALSE(buttons->Enabled());

  // The director's first frame shows the selected boat's parked copy at the
  // boat's start point, and only that.
  h_.Frames(1);
  EXPECT_TRUE(Find("World/DummyBoats/DummyBoat2").ActiveSelf());
  EXPECT_FALSE(Find("World/Boats/Boat2").ActiveSelf());
  const engine::Vec3 at = Find("World/DummyBoats/DummyBoat2").GetTransform().Position();
  // Level files give a flat point: its x is the world's x and its y is the world's z. The values
  // are compared exactly because they should arrive without any arithmetic on the way.
  EXPECT_EQ(at.x, library_.Level(3)->boatStart.at.x);
  EXPECT_EQ(at.z, library_.Level(3)->boatStart.at.y);
}

TEST_F(BuiltScene, DirectorFieldsNameTheSceneObjects) {
  LevelManager& d = Director();
  // Addresses are compared, not names, so a field wired to a different object of the same name
  // would fail.
  EXPECT_EQ(d.ThirdPersonObject.Get(), &Find("World/ThirdPerson"));
  EXPECT_EQ(d.ThirdPersonPlayer.Get(), &Find("World/ThirdPerson/Player"));
  EXPECT_EQ(d.ThirdPersonControls.Get(), &Find("Canvas/ThirdPersonControls"));
  EXPECT_EQ(d.BoatControls.Get(), &Find("Canvas/BoatControls"));
  EXPECT_EQ(d.BlackIn.Get(), &Find("Canvas/BlackIn"));
  EXPECT_EQ(d.BlackOut.Get(), &Find("Canvas/BlackOut"));
  EXPECT_EQ(d.BoatCamera.Get(), &Find("World/BoatCamera"));
  EXPECT_EQ(d.Arrow.Get(), &Find("World/Arrow"));
  // The director's arrays count from 0 and the scene's names from 1: Boats[0] is Boat1 and
  // DummyBoats[2] is DummyBoat3.
  for (int b = 0; b < 3; ++b) {
    const std::string n = std::to_string(b + 1);
    EXPECT_EQ(d.Boats[b].Get(), &Find("World/Boats/Boat" + n));
    EXPECT_EQ(d.DummyBoats[b].Get(), &Find("World/DummyBoats/DummyBoat" + n));
    EXPECT_EQ(d.ThirdPersonPositionOnDummyBoat[b].Get(),
              &Find("World/DummyBoats/DummyBoat" + n + "/ThirdPersonPositionOnDummyBoat"));
    EXPECT_EQ(Find("World/DummyBoats/DummyBoat" + n).Tag(), "DummyBoat");
  }
  for (int l = 0; l < 15; ++l) EXPECT_EQ(d.Levels[l].Get(), &Find("World/Level" + std::to_string(l + 1)));

  auto* arrow = Find("World/Arrow").GetComponent<ArrowFollowTarget>();
  ASSERT_NE(arrow, nullptr);
  // The arrow follows marker objects placed under the rescuer and under the boats, not those
  // bodies themselves.
  EXPECT_EQ(arrow->ThirdPersonPosition.Get(), &Find("World/ThirdPerson/Player/ArrowFollowPoint"));
  EXPECT_EQ(arrow->Boat1Position.Get(), &Find("World/Boats/Boat1/ArrowFollowPoint"));
  EXPECT_EQ(arrow->Boat3Position.Get(), &Find("World/Boats/Boat3/ArrowFollowPoint"));
}

TEST_F(BuiltScene, BoatsCarryEveryPassengerFigureAndTheStory) {
  // There is a single parking gauge on the canvas, and all three boats must point to it.
  const auto* gauge = Find("Canvas/MainPanel/ParkingImage").GetComponent<engine::Image>();
  for (int b = 1; b <= 3; ++b) {
    GameObject& boat = Find("World/Boats/Boat" + std::to_string(b));
    auto* pb = boat.GetComponent<PlayerBoat>();
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->CharactersOnPlayerBoat.Get(), boat.Find("CharactersOnPlayerBoat"));
    EXPECT_EQ(pb->ParkingImage, gauge);
    // The story comes from level 2's file on every boat, even though this scene was loaded for
    // level 3.
    EXPECT_EQ(pb->story, library_.Level(2)->boatStory);
    for (int d = 0; d < 3; ++d) EXPECT_EQ(pb->DummyBoats[d].Get(), Director().DummyBoats[d].Get());
    ASSERT_NE(boat.Find("All Audio Sources"), nullptr);
    // Each boat needs a figure for the passengers of all fifteen levels, which covers every
    // pairing of boat and level. Figures are found by the passenger's name, so a name in a level
    // file must match a child of CharactersOnPlayerBoat. They all rest off.
    for (int id = 1; id <= 15; ++id)
      for (const std::string& p : library_.Level(id)->passengers) {
        GameObject* figure = boat.Find("CharactersOnPlayerBoat/" + p);
        ASSERT_NE(figure, nullptr) << p << " on boat " << b;
        EXPECT_FALSE(figure->ActiveSelf());
      }
  }
}

// The rescuer's, the dummy boats' and each level's beach figures line up by
// index; the people in the water find their carried figure by name.
TEST_F(BuiltScene, FiguresLineUpAcrossRescuerDummyBoatsAndBeaches) {
  auto* p1 = Find("World/ThirdPerson/Player").GetComponent<Player1>();
  ASSERT_NE(p1, nullptr);
  // The rescuer's list sets the length the other lists must have. An index found in it is used
  // directly on the boats' and beaches' lists, so one missing entry would shift every figure after
  // it.
  const std::size_t n = p1->DummyCharactersOnThirdPerson.size();
  EXPECT_EQ(p1->CharactersOnDummyBoat1.size(), n);
  EXPECT_EQ(p1->CharactersOnDummyBoat2.size(), n);
  EXPECT_EQ(p1->CharactersOnDummyBoat3.size(), n);
  EXPECT_EQ(p1->CharactersOnDummyBoat.size(), n);
  ASSERT_NE(Find("World/ThirdPerson/Player").Find("Swimming_ Particles & Sounds"), nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_FALSE(p1->DummyCharactersOnThirdPerson[i]->ActiveSelf());
    EXPECT_EQ(p1->CharactersOnDummyBoat2[i]->Parent(), &Find("World/DummyBoats/DummyBoat2"));
  }
  for (int id = 1; id <= 15; ++id) {
    const std::string level = "World/Level" + std::to_string(id);
    auto* data = Find(level).GetComponent<LevelsData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->DummyCharactersOnBeach.size(), n);
    for (const ZoneEntry* person : library_.Level(id)->People()) {
      // Finds the person's index by name. If no carried figure has that name, i ends at n, which
      // the ASSERT below catches before i is used as an index.
      std::size_t i = 0;
      while (i < n && p1->DummyCharactersOnThirdPerson[i]->Name() != person->name) ++i;
      ASSERT_LT(i, n) << person->name << " has no carried figure";
      GameObject& zone = Find(level + "/" + person->name);
      EXPECT_EQ(zone.Tag(), "Character");
      // Only swim-and-carry levels must have a beach figure at this index. On other levels the
      // list still has n slots, but a slot may be empty, so nothing is asked of it there.
      if (library_.Level(id)->pattern == RescuePattern::SwimAndCarry) {
        ASSERT_TRUE(data->DummyCharactersOnBeach[i]) << person->name;
        EXPECT_EQ(data->DummyCharactersOnBeach[i]->Parent(), &Find(level));
      }
    }
  }
}

TEST_F(BuiltScene, LevelAnchorsComeFromTheFiles) {
  for (int id = 1; id <= 15; ++id) {
    const LevelContent& c = *library_.Level(id);
    const std::string level = "World/Level" + std::to_string(id);
    auto* data = Find(level).GetComponent<LevelsData>();
    // The sizes are asserted first because the loop indexes both lists. Order matters too: target
    // i in the scene must carry the i-th name of the file.
    ASSERT_EQ(data->ArrowTargets.size(), c.arrowTargets.size()) << level;
    for (std::size_t i = 0; i < c.arrowTargets.size(); ++i) {
      ASSERT_TRUE(data->ArrowTargets[i]) << level << " target " << i;
      EXPECT_EQ(data->ArrowTargets[i]->Name(), c.arrowTargets[i]);
      EXPECT_FALSE(data->ArrowTargets[i]->ActiveSelf());
    }
    ASSERT_TRUE(data->EndPoint);
    EXPECT_EQ(data->EndPoint->Tag(), "EndPoint");
    // The end point and the arrow targets rest off even on the level that is switched on.
    EXPECT_FALSE(data->EndPoint->ActiveSelf());
    ASSERT_EQ(data->Passengers.size(), c.passengers.size());
    for (std::size_t i = 0; i < c.passengers.size(); ++i) EXPECT_EQ(data->Passengers[i]->Name(), c.passengers[i]);
    EXPECT_EQ(data->StartCamera.Get(), &Find(level + "/StartCamera"));
    const engine::Vec3 boat = data->BoatStartPoint->GetTransform().Position();
    EXPECT_EQ(boat.x, c.boatStart.at.x);
    EXPECT_EQ(boat.z, c.boatStart.at.y);
    for (const ZoneEntry& z : c.zones) {
      GameObject& obj = Find(level + "/" + z.name);
      EXPECT_EQ(obj.Tag(), z.tag);
      // Unlike the targets, a zone's starting state is the file's choice, so it is compared with
      // the entry and not with a fixed value.
      EXPECT_EQ(obj.ActiveSelf(), z.active) << z.name;
      auto* collider = obj.GetComponent<engine::Collider>();
      ASSERT_NE(collider, nullptr) << z.name;
      EXPECT_TRUE(collider->IsTrigger());
      // Both sides are yes-or-no values, so this fails either way: when a zone with a path lacks
      // its patrol, and when a zone without one has been given a patrol. The LookAt check below
      // works the same way with the "Look" tag.
      EXPECT_EQ(obj.GetComponent<PathPatrol>() != nullptr, z.path.has_value()) << z.name;
      EXPECT_EQ(obj.GetComponent<LookAt>() != nullptr, z.tag == "Look") << z.name;
    }
  }
}

// Things on a beach: made for the level switched on, none for the fourteen
// that stay off.
TEST_F(BuiltScene, OnlyTheLevelSwitchedOnHasBeachProps) {
  auto props = [&](int id) {
    int n = 0;
    // Walks the whole subtree, since props may sit at any depth. It is a std::function because a
    // plain lambda cannot call itself by name. The comparison adds 1 for a prop and 0 for anything
    // else.
    std::function<void(const GameObject&)> count = [&](const GameObject& o) {
      n += o.Name() == "BeachProp";
      for (const GameObject* c : o.Children()) count(*c);
    };
    count(Find("World/Level" + std::to_string(id)));
    return n;
  };
  EXPECT_GT(props(3), 10);
  for (int id = 1; id <= 15; ++id) {
    if (id == 3) continue;
    EXPECT_EQ(props(id), 0) << "level " << id;
  }
}

// A headless game draws no vector picture and makes no request: librsvg and
// libcurl, with all they bring, are never loaded.
TEST_F(BuiltScene, LoadsNeitherThePictureNorTheWebLibrary) {
  // Lets the scene play for a while first, so that a library loaded on first use would have been
  // loaded by now.
  h_.Seconds(3, 20);
  std::vector<std::string> loaded;
  // Calls the lambda once for each shared object in the process, including those opened at run
  // time. Returning 0 asks for the next one. The lambda must capture nothing to serve as a C
  // callback, so the list travels through the void pointer.
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name ? info->dlpi_name : "");
        return 0;
      },
      &loaded);
  // Proves that the listing worked; with an empty list the loop below would check nothing and
  // pass.
  ASSERT_GT(loaded.size(), 3u);
  // Looks for a part of the name, because entries are usually full paths ending in a version
  // number.
  for (const std::string& name : loaded) {
    EXPECT_EQ(name.find("librsvg"), std::string::npos) << name;
    EXPECT_EQ(name.find("libcurl"), std::string::npos) << name;
    EXPECT_EQ(name.find("libcairo"), std::string::npos) << name;
  }
}

// Returns the whole text, or an empty string if the file cannot be opened.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A level whose file is broken is built empty and named in the log; the others
// play, and the files are read once however often the scene is built.
TEST(GamePlayScene, BrokenLevelFileIsNamedAndTheLevelBuiltEmpty) {
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.Path() / "levels");
  for (int id = 1; id <= 15; ++id)
    std::filesystem::copy_file(kAssets / "levels" / LevelFileName(id), assets.Path() / "levels" / LevelFileName(id));
  std::string broken = ReadFile(kAssets / "levels" / "level07.json");
  // 15 is the length of the tag with its two quotes. Only the first occurrence is changed and the
  // file stays valid JSON, so the failure comes from the unknown tag and not from parsing. If the
  // tag ever left level07.json, find would return npos and replace would throw.
  broken.replace(broken.find("\"DropCharacter\""), 15, "\"DropCharcter\"");
  // The stream is a temporary that closes at the end of this statement, so the broken text is on
  // disk before the harness starts.
  std::ofstream(assets.Path() / "levels" / "level07.json") << broken;

  GameHarness h(WithAssets(assets.Path()));
  h.Frames(1);
  ASSERT_EQ(StartLevel(h.Rt(), 7, 1), "");
  h.Frames(2);
  auto errors = h.EventsOf("log");
  int named = 0;
  for (auto& e : errors)
    if (e["level"] == "error" &&
        e["text"].get<std::string>().find("level 7 is built empty: level07.json: zones[") != std::string::npos &&
        e["text"].get<std::string>().find("unknown tag \"DropCharcter\"") != std::string::npos)
      ++named;
  // Exactly one error must give the level, the file, the zone list and the bad tag together.
  EXPECT_EQ(named, 1);
  GameObject* level7 = h.Rt().Find("World/Level7");
  ASSERT_NE(level7, nullptr);
  EXPECT_TRUE(level7->ActiveInHierarchy());
  EXPECT_EQ(level7->Children().size(), 3u) << "only the camera and the two start points";
  h.Seconds(9, 20);
  EXPECT_TRUE(h.Rt().Find("World/ThirdPerson")->ActiveInHierarchy()) << "the director runs on the empty level";

  // Mended on disk, the file is not read again while the process lives.
  std::filesystem::copy_file(kAssets / "levels" / "level07.json", assets.Path() / "levels" / "level07.json",
                             std::filesystem::copy_options::overwrite_existing);
  // Loading level 6 builds the whole scene again, level 7 included, so the broken file comes up a
  // second time.
  ASSERT_EQ(StartLevel(h.Rt(), 6, 1), "");
  h.Frames(2);
  ASSERT_NE(h.Rt().Find("World/Level6/PickPassengers"), nullptr);
  named = 0;
  for (auto& e : h.EventsOf("log"))
    if (e["level"] == "error" && e["text"].get<std::string>().find("level07.json") != std::string::npos) ++named;
  // The log is kept from the start of the run, so 2 is one error from each build. Had the mended
  // file been read, the count would have stayed at 1.
  EXPECT_EQ(named, 2);
}

TEST(GamePlayScene, WithoutAnAssetsFolderEveryLevelIsEmptyButTheSceneRuns) {
  // No assets folder is set here, yet StartLevel must still accept the level.
  GameHarness h;
  h.Frames(1);
  ASSERT_EQ(StartLevel(h.Rt(), 2, 1), "");
  h.Seconds(9, 20);
  EXPECT_TRUE(h.Rt().Find("World/ThirdPerson")->ActiveInHierarchy());
  bool warned = false;
  // Any log entry with this text counts, whatever its severity.
  for (auto& e : h.EventsOf("log"))
    warned = warned || e["text"].get<std::string>().find("no assets folder") != std::string::npos;
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace game
