// links: rb_game_level
#include "game/level/level_content.h"

#include <gtest/gtest.h>

#include <set>

#include "game/core/data_provider.h"

namespace game {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(RB_FIXTURES_DIR) / "levels";
const std::filesystem::path kShipped = std::filesystem::path(RB_ASSETS_DIR) / "levels";

TEST(LevelContent, ValidFixturesLoad) {
  for (const char* name : {"valid_swim.json", "valid_boat.json"}) {
    LevelContent c;
    EXPECT_EQ(LoadLevelContent(kFixtures / name, c), "") << name;
    EXPECT_EQ(c.file, name);
  }
}

// Each broken fixture is the valid one with one fault; the message names the
// file, the entry and the fault.
TEST(LevelContent, BrokenFixturesNameFileEntryAndFault) {
  struct Case {
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"not_json.json", "not_json.json: not valid JSON"},
      {"bad_tag.json", "bad_tag.json: zones[1] \"DropSwimmer\": unknown tag \"DropCharcter\""},
      {"missing_name.json", "missing_name.json: zones[0]: missing \"name\""},
      {"target_names_nothing.json",
       "target_names_nothing.json: arrowTargets[1] \"DropSwimer\": names no zone or figure of the level"},
      {"unknown_key.json", "unknown_key.json: unknown key \"arrowTarget\""},
      {"target_order.json",
       "target_order.json: arrowTargets[0] \"DropSwimmer\": is tagged \"DropCharacter\" where the level's events "
       "expect a \"Character\" zone"},
      {"too_few_targets.json", "too_few_targets.json: arrowTargets: has 2 entries; a swim_and_carry level with 1 "
                               "people in the water advances the arrow 3 times"},
      {"target_active.json", "target_active.json: arrowTargets[1] \"DropSwimmer\": must start inactive"},
      {"end_not_zone.json", "end_not_zone.json: endPoint: \"Swimmer\" is tagged \"Character\", not \"EndPoint\""},
      {"too_few_seats.json", "too_few_seats.json: seats Boat2: has 0 seated figures for 1 people in the water"},
      {"no_beach_figure.json", "no_beach_figure.json: beachFigures: has no figure for \"Swimmer\""},
      {"concave_land.json", "concave_land.json: land[0] \"Beach\": polygon is not convex at corner 2"},
      {"boat_on_land.json", "boat_on_land.json: boatStart: lies on land \"Beach\""},
      {"duplicate_name.json", "duplicate_name.json: zones[0]: name \"Swimmer\" is already used by land[1]"},
      {"people_count.json", "people_count.json: zones: the level rescues 1 people but \"peopleToRescue\" is 2"},
      {"passenger_without_figure.json", "passenger_without_figure.json: passengers[1] \"Woman\": has no figure of "
                                        "that name in \"boatFigures\""},
      {"passenger_names_nothing.json",
       "passenger_names_nothing.json: passengers[1] \"Wman\": names no figure or person of the level"},
      {"wrong_number_type.json", "wrong_number_type.json: zones[0] \"Swimmer\": \"circle\" must be a number"},
      {"hold_zone_on_shore.json", "hold_zone_on_shore.json: zones[1] \"PickPassengers\": the boat holds here, but "
                                  "land \"Beach\" is nearer than 8 units to the middle"},
      {"path_on_wrong_tag.json", "path_on_wrong_tag.json: zones[0] \"Swimmer\": only \"GameOVer\" zones move on a path"},
      {"danger_on_wrong_tag.json",
       "danger_on_wrong_tag.json: zones[0] \"Swimmer\": only \"GameOVer\" zones name a \"danger\""},
      {"unknown_danger.json", "unknown_danger.json: zones[1] \"Shark\": unknown danger \"shark\" (whale or fire)"},
  };
  for (const Case& c : cases) {
    LevelContent content;
    const std::string error = LoadLevelContent(kFixtures / c.file, content);
    const std::string expected = c.message;
    EXPECT_EQ(error.substr(0, expected.size()), expected) << c.file << "\n  got: " << error;
  }
}

TEST(LevelContent, MissingFileIsNamed) {
  LevelContent c;
  EXPECT_EQ(LoadLevelContent(kFixtures / "level99.json", c).rfind("level99.json: cannot be read", 0), 0u);
}

TEST(LevelContent, DistanceToShape) {
  using engine::ShapeDesc;
  struct Case {
    ShapeDesc shape;
    Placement place;
    engine::Vec2 point;
    float distance;
  };
  const Case cases[] = {
      {ShapeDesc::Circle(2), {{10, 0}, 0}, {10, 0}, -2},
      {ShapeDesc::Circle(2), {{10, 0}, 0}, {15, 0}, 3},
      {ShapeDesc::Box({1, 3}), {{0, 0}, 0}, {0, 4}, 1},
      {ShapeDesc::Box({1, 3}), {{0, 0}, 0}, {2, 0}, 1},
      // Turned to face +x, the box's length lies along x.
      {ShapeDesc::Box({1, 3}), {{0, 0}, 90}, {4, 0}, 1},
      {ShapeDesc::Box({1, 3}), {{0, 0}, 90}, {0, 2}, 1},
      {ShapeDesc::Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), {{10, 10}, 0}, {12, 12}, -2},
      {ShapeDesc::Polygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), {{10, 10}, 0}, {17, 12}, 3},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(DistanceToShape(c.shape, c.place, c.point), c.distance, 1e-4)
        << c.point.x << "," << c.point.y << " heading " << c.place.heading;
}

TEST(ShippedLevels, AllFifteenLoadAndMatchTheCatalogue) {
  LevelLibrary library(kShipped);
  const LevelList catalogue = DataProvider::GetLevelsDataList();
  for (int id = 1; id <= LevelLibrary::kLevels; ++id) {
    const LevelContent* c = library.Level(id);
    ASSERT_NE(c, nullptr) << library.Error(id);
    EXPECT_EQ(c->file, LevelFileName(id));
    EXPECT_EQ(c->mission, catalogue[id - 1]->Description);
    EXPECT_EQ(c->peopleToRescue, catalogue[id - 1]->NoOfPassengersToPick);
  }
}

TEST(ShippedLevels, EachLevelUsesItsRescuePattern) {
  const std::set<int> swim = {1, 4, 7, 11, 14}, boat = {2, 3, 6, 10, 15}, parked = {5, 8, 9, 12, 13};
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  for (int id = 1; id <= LevelLibrary::kLevels; ++id) {
    const LevelContent* c = library.Level(id);
    ASSERT_NE(c, nullptr) << library.Error(id);
    const RescuePattern expected = swim.contains(id)   ? RescuePattern::SwimAndCarry
                                   : boat.contains(id) ? RescuePattern::BoatWithPassengers
                                                       : RescuePattern::ParkedBoat;
    EXPECT_EQ(c->pattern, expected) << "level " << id;
  }
}

TEST(ShippedLevels, DangersAndEffectsWhereTheMissionsNeedThem) {
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  auto count = [&](int id, auto pred) {
    int n = 0;
    for (const ZoneEntry& z : library.Level(id)->zones) n += pred(z) ? 1 : 0;
    return n;
  };
  for (int id = 1; id <= LevelLibrary::kLevels; ++id) {
    ASSERT_NE(library.Level(id), nullptr) << library.Error(id);
    const bool whale = id == 1 || id == 7 || id == 14;
    const bool fire = id == 8 || id == 10 || id == 15;
    EXPECT_EQ(count(id, [](const ZoneEntry& z) { return z.tag == "GameOVer" && z.path; }) > 0, whale) << id;
    EXPECT_EQ(count(id, [](const ZoneEntry& z) { return z.tag == "GameOVer" && !z.path; }) > 0, fire) << id;
    EXPECT_EQ(library.Level(id)->boatStory.empty(), id != 2) << id;
  }
  int looks = 0, targets = 0;
  for (int id = 1; id <= LevelLibrary::kLevels; ++id) {
    looks += count(id, [](const ZoneEntry& z) { return z.tag == "Look"; });
    targets += count(id, [](const ZoneEntry& z) { return z.tag == "BoatTarget"; });
  }
  EXPECT_GT(looks, 0);
  EXPECT_GT(targets, 0);
}

TEST(ShippedLevels, SharedLibraryReadsOnce) {
  EXPECT_EQ(&LevelLibrary::Shared(kShipped), &LevelLibrary::Shared(kShipped / "." / ""));
}

TEST(ShippedLevels, PersonNamesDifferBetweenLevels) {
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  std::set<std::string> names;
  for (int id = 1; id <= LevelLibrary::kLevels; ++id) {
    ASSERT_NE(library.Level(id), nullptr) << library.Error(id);
    for (const ZoneEntry* p : library.Level(id)->People()) EXPECT_TRUE(names.insert(p->name).second) << p->name;
  }
}

}  // namespace
}  // namespace game
