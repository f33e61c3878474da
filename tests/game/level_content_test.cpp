// links: rb_game_level
#include "game/level/level_content.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "game/core/data_provider.h"
#include "support/game_binary.h"
#include "support/temp_dir.h"

namespace game {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(RB_FIXTURES_DIR) / "levels";
const std::filesystem::path kShipped = std::filesystem::path(RB_ASSETS_DIR) / "levels";

TEST(LevelContent, ValidFixturesLoad) {
  for (const char* name : {"valid_swim.json", "valid_boat.json"}) {
    LevelContent c;
    // The loader reports through its return value: an empty string means success, anything else is
    // the message to show.
    EXPECT_EQ(LoadLevelContent(kFixtures / name, c), "") << name;
    // Only the file's name is kept, without its directory, and messages begin with the same short
    // name.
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
      {"duplicate_key.json", "duplicate_key.json: key \"level\" is given twice"},
      {"duplicate_key_in_zone.json", "duplicate_key_in_zone.json: zones[1] \"DropSwimmer\": key \"at\" is given twice"},
  };
  // Only the start of each message is compared, so the loader may add detail after it, such as
  // where parsing stopped. If the error is shorter than expected, or empty because the file
  // loaded, substr returns what there is and the comparison fails without throwing.
  for (const Case& c : cases) {
    LevelContent content;
    const std::string error = LoadLevelContent(kFixtures / c.file, content);
    const std::string expected = c.message;
    EXPECT_EQ(error.substr(0, expected.size()), expected) << c.file << "\n  got: " << error;
  }
}

using nlohmann::json;

// A file that is missing or is not JSON makes parse throw, which fails the calling test at once
// instead of handing it an empty level.
json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// What no level can be, each shown on the smallest valid fixture with one value
// changed: 1e39 is finite as a double and infinite as the float the physics
// works in; a whole number past 32 bits must not wrap to a small one; a list is
// refused by its length before any of it is read.
TEST(LevelContent, ValuesBeyondWhatALevelCanBeAreNamed) {
  // In nlohmann's initializer lists, a list made up of pairs that each start with a string becomes
  // an object, and other lists become arrays. So this is an object whose "at" is the array [60,
  // 60].
  const json rock = {{"name", "Rock"}, {"kind", "rock"}, {"at", {60, 60}}, {"circle", 2}};
  const json whale = {{"name", "Whale"}, {"tag", "GameOVer"}, {"circle", 3},
                      {"path", {{"points", {{0, 40}, {10, 40}}}, {"speed", 2}}}};
  // Each list is one entry over its limit: 33 land pieces for 32, 65 zones for 64, 17 path points
  // for 16, 33 names for 32 arrow targets. The land and zone entries also repeat one name, which
  // is a fault in itself, so getting the length message shows that the count is checked before the
  // entries are.
  json manyLand = json::array(), manyZones = json::array(), manyPoints = json::array(), manyNames = json::array();
  for (int i = 0; i < 33; ++i) manyLand.push_back(rock);
  for (int i = 0; i < 65; ++i) manyZones.push_back(whale);
  for (int i = 0; i < 17; ++i) manyPoints.push_back({i, 40});
  for (int i = 0; i < 33; ++i) manyNames.push_back("Swimmer");
  // The corners do form a convex polygon, so their number, nine where eight are allowed, is the
  // only fault the loader can name.
  const json nineCorners = {{0, 0}, {4, 0}, {6, 1}, {7, 3}, {7, 5}, {6, 7}, {4, 8}, {1, 7}, {0, 4}};
  // One edit to a valid fixture: the value is put at the JSON pointer, and the message must then
  // match in full.
  struct Case {
    const char* fixture;
    const char* pointer;  // where the value goes; "/-" at the end appends to a list
    json value;
    const char* message;  // after the file name
  };
  // 4294967299 is 2^32 + 3, so cut to 32 bits it would pass as level 3. The mission of 300 * 1024
  // characters breaks the 1000 character limit too, yet the file size is named, so the size has to
  // be checked first. An appended zone is reported as zones[3] because the swim fixture already
  // has three, and an appended land piece as land[1] because it has one.
  const Case cases[] = {
      {"valid_swim.json", "/land/0/heading", 1e39, "land[0] \"Beach\": \"heading\" must be a number from -360 to 360"},
      {"valid_swim.json", "/boatStart/heading", -1e39, "boatStart: \"heading\" must be a number from -360 to 360"},
      {"valid_swim.json", "/zones/0/at", {1e5, 1e5}, "zones[0] \"Swimmer\": \"at\" x must be a number from -1000 to 1000"},
      {"valid_swim.json", "/rescuerStart/at", {0, 1e39}, "rescuerStart: \"at\" z must be a number from -1000 to 1000"},
      {"valid_boat.json", "/figures/0/at", {1e5, 1e5}, "figures[0] \"Man\": \"at\" x must be a number from -1000 to 1000"},
      {"valid_swim.json", "/startCamera/points/0", {0, 1e39, 0},
       "startCamera: \"points\"[0] y must be a number from -1000 to 1000"},
      {"valid_swim.json", "/startCamera/duration", 1e39,
       "startCamera: \"duration\" must be a number above 0 and at most 30"},
      {"valid_swim.json", "/level", 4294967299u, "\"level\" must be a whole number from 1 to 15"},
      {"valid_swim.json", "/level", 0, "\"level\" must be a whole number from 1 to 15"},
      {"valid_swim.json", "/peopleToRescue", 9, "\"peopleToRescue\" must be a whole number from 1 to 8"},
      {"valid_swim.json", "/land/0/box", {1e39, 40},
       "land[0] \"Beach\": \"box\" x must be a number above 0 and at most 500"},
      {"valid_swim.json", "/zones/0/circle", 300,
       "zones[0] \"Swimmer\": \"circle\" must be a number above 0 and at most 250"},
      {"valid_swim.json", "/land/-", {{"name", "Reef"}, {"kind", "rock"}, {"at", {60, 60}}, {"polygon", nineCorners}},
       "land[1] \"Reef\": \"polygon\" has 9 entries, more than the 8 a level can use"},
      {"valid_swim.json", "/land/-",
       {{"name", "Reef"}, {"kind", "rock"}, {"at", {60, 60}}, {"polygon", {{0, 0}, {1e39, 0}, {0, 4}}}},
       "land[1] \"Reef\": \"polygon\"[1] x must be a number from -250 to 250"},
      {"valid_swim.json", "/land", manyLand, "\"land\" has 33 entries, more than the 32 a level can use"},
      {"valid_swim.json", "/zones", manyZones, "\"zones\" has 65 entries, more than the 64 a level can use"},
      {"valid_swim.json", "/zones/-",
       {{"name", "Whale"}, {"tag", "GameOVer"}, {"circle", 3}, {"path", {{"points", manyPoints}, {"speed", 2}}}},
       "zones[3] \"Whale\" path: \"points\" has 17 entries, more than the 16 a level can use"},
      {"valid_swim.json", "/zones/-",
       {{"name", "Whale"}, {"tag", "GameOVer"}, {"circle", 3},
        {"path", {{"points", {{0, 40}, {10, 40}}}, {"speed", 1e39}}}},
       "zones[3] \"Whale\" path: \"speed\" must be a number above 0 and at most 10"},
      {"valid_swim.json", "/seats/Boat1/0", {50, 0}, "seats: \"Boat1\"[0] x must be a number from -10 to 10"},
      {"valid_boat.json", "/boatFigures/0/seat", {0, -1e39},
       "boatFigures[0] \"Man\": \"seat\" z must be a number from -10 to 10"},
      {"valid_swim.json", "/arrowTargets", manyNames, "\"arrowTargets\" has 33 entries, more than the 32 a level can use"},
      {"valid_boat.json", "/passengers", manyNames, "\"passengers\" has 33 entries, more than the 8 a level can use"},
      {"valid_swim.json", "/mission", std::string(1001, 'M'), "\"mission\" is 1001 characters long, more than 1000"},
      {"valid_swim.json", "/zones/0/name", std::string(65, 'S'),
       "zones[0] \"SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS...\": \"name\" is 65 characters "
       "long, more than 64"},
      {"valid_swim.json", "/mission", std::string(300 * 1024, 'M'), "larger than the 256 kB a level file can be"},
      {"valid_swim.json", "/pattern", "parked_boat",
       "\"pattern\" is \"parked_boat\", but level 1 does not hand over to the boat (levels 5, 8, 9, 12 and 13 do)"},
      {"valid_boat.json", "/level", 5,
       "level 5 hands over to the boat, so its \"pattern\" must be \"parked_boat\", not \"boat_with_passengers\""},
      {"valid_swim.json", "/land/0/kind", "jetty",
       "land[0] \"Beach\": unknown kind \"jetty\" (beach, island, rock, ship, wreck or pier)"},
  };
  for (const Case& c : cases) {
    // Read afresh for each case, so that one case's change cannot carry over into the next.
    json level = ReadJson(kFixtures / c.fixture);
    const std::string pointer = c.pointer;
    // The last two characters are cut off to reach the list itself: "/land/-" becomes "/land", and
    // the value is pushed onto its end. Without the "/-" the value replaces what the pointer
    // names, which may be a whole list, as with "/zones".
    if (pointer.ends_with("/-")) level[json::json_pointer(pointer.substr(0, pointer.size() - 2))].push_back(c.value);
    else level[json::json_pointer(pointer)] = c.value;
    LevelContent content;
    // The level goes back to text, so the edited value passes through the same parsing as a file's
    // content. The fixture's name is handed in only to head the message.
    const std::string error = ParseLevelContent(level.dump(), c.fixture, content);
    // Compared in full, unlike the broken fixtures above, so a changed limit or wording in the
    // loader has to be changed in the table as well.
    EXPECT_EQ(error, std::string(c.fixture) + ": " + c.message) << c.pointer;
  }
}

TEST(LevelContent, EveryLandKindLoads) {
  // These are the six kinds listed in the message for the unknown kind "jetty". A new kind belongs
  // in both places.
  for (const char* kind : {"beach", "island", "rock", "ship", "wreck", "pier"}) {
    json level = ReadJson(kFixtures / "valid_swim.json");
    level["land"][0]["kind"] = kind;
    LevelContent content;
    EXPECT_EQ(ParseLevelContent(level.dump(), "valid_swim.json", content), "") << kind;
    EXPECT_EQ(content.land[0].kind, kind);
  }
}

// Reading stops one byte past the limit, whatever the file holds after it.
TEST(LevelContent, OversizedFileIsRefusedUnread) {
  testing_support::TempDir dir;
  // Leading spaces are legal in JSON, so it is the size and not the syntax that gets refused. The
  // stream is a temporary, closed at the end of the statement, so the file is complete before the
  // loader opens it.
  std::ofstream(dir.Path() / "level01.json") << std::string(LevelLimits::kFileBytes + 1, ' ') << "{}";
  LevelContent content;
  EXPECT_EQ(LoadLevelContent(dir.Path() / "level01.json", content),
            "level01.json: larger than the 256 kB a level file can be");
}

// The built game with a level whose heading is 1e39: the level is not played,
// the result names the file, the entry and the fault, and the run ends with a
// failure status of its own instead of an abort inside the physics.
TEST(LevelContent, TheGameNamesABrokenLevelFileAndFails) {
  testing_support::TempDir dir;
  // The whole level directory is copied so that the edit below leaves the shipped files untouched.
  std::filesystem::copy(kShipped, dir.Path() / "levels");
  json level = ReadJson(kShipped / "level01.json");
  level["land"][0]["heading"] = 1e39;
  // The temporary stream closes here, which puts the broken level on disk before the game is
  // started.
  std::ofstream(dir.Path() / "levels" / "level01.json", std::ios::trunc) << level.dump();
  // RESCUE_BOAT_ASSETS points the game at the temporary directory, so it reads the edited copy
  // under "levels" there.
  const testing_support::GameRun run =
      testing_support::RunGameBinary(dir.Path(), "--fps 20 --autoplay --level 1 --events /dev/null", "",
                                     "RESCUE_BOAT_ASSETS=" + dir.Path().string());
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find("not played: level01.json: land[0] \"Beach\": \"heading\" must be a number from -360 "
                            "to 360"),
            std::string::npos)
      << run.errors;
  // The level that was refused still counts among those asked for, so the summary reads 0 of 1 and
  // not 0 of 0.
  EXPECT_NE(run.errors.find("0 of 1 levels complete"), std::string::npos) << run.errors;
}

// A FIFO in a level file's place is refused on its open descriptor: the
// loader neither waits for a writer nor reads from one.
TEST(LevelContent, LevelFileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  testing_support::TempDir dir;
  // Opening a FIFO for reading normally blocks until something opens it for writing. Nothing does
  // so here, so a loader that waited would hang the test. The assertion stops the test if the FIFO
  // could not be made, since the load would then fail for another reason.
  ASSERT_EQ(::mkfifo((dir.Path() / "level01.json").c_str(), 0644), 0);
  LevelContent content;
  EXPECT_EQ(LoadLevelContent(dir.Path() / "level01.json", content),
            "level01.json: not a regular file (a FIFO) in " + dir.Path().string());
}

TEST(LevelContent, MissingFileIsNamed) {
  LevelContent c;
  // rfind with position 0 looks only at the start of the string, so this checks the beginning of
  // the message and leaves the rest of it free.
  EXPECT_EQ(LoadLevelContent(kFixtures / "level99.json", c).rfind("level99.json: cannot be read", 0), 0u);
}

TEST(LevelContent, DistanceToShape) {
  using engine::ShapeDesc;
  // The distance is signed: below zero inside the shape, above zero outside it.
  struct Case {
    ShapeDesc shape;
    Placement place;
    engine::Vec2 point;
    float distance;
  };
  // A circle of radius 2 gives -2 at its middle and 5 - 2 = 3 for a point five units away. Box
  // sizes are half extents, so {1, 3} reaches 3 along its length and the point (0, 4) is 1 away.
  // Polygon corners are relative to the place: the square at (10, 10) spans 10 to 14, so (12, 12)
  // lies 2 inside every edge and (17, 12) lies 3 outside.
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
  // A level that fails to load comes back as a null pointer, and Error then says why. The tests on
  // shipped levels therefore assert on the pointer before they read through it.
  LevelLibrary library(kShipped);
  const LevelList catalogue = DataProvider::GetLevelsDataList();
  for (int id = 1; id <= kLevelCount; ++id) {
    const LevelContent* c = library.Level(id);
    ASSERT_NE(c, nullptr) << library.Error(id);
    EXPECT_EQ(c->file, LevelFileName(id));
    // Level ids start at 1 and the catalogue's list at 0, hence id - 1. The mission text and the
    // number of people are held in both places and must be changed together.
    EXPECT_EQ(c->mission, catalogue[id - 1]->Description);
    EXPECT_EQ(c->peopleToRescue, catalogue[id - 1]->NoOfPassengersToPick);
  }
}

TEST(ShippedLevels, EachLevelUsesItsRescuePattern) {
  const std::set<int> swim = {1, 4, 7, 11, 14}, boat = {2, 3, 6, 10, 15}, parked = {5, 8, 9, 12, 13};
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  for (int id = 1; id <= kLevelCount; ++id) {
    const LevelContent* c = library.Level(id);
    ASSERT_NE(c, nullptr) << library.Error(id);
    // A level in neither of the first two sets is expected to use the parked boat, which leaves 5,
    // 8, 9, 12 and 13.
    const RescuePattern expected = swim.contains(id)   ? RescuePattern::SwimAndCarry
                                   : boat.contains(id) ? RescuePattern::BoatWithPassengers
                                                       : RescuePattern::ParkedBoat;
    EXPECT_EQ(c->pattern, expected) << "level " << id;
  }
}

TEST(ShippedLevels, DangersAndEffectsWhereTheMissionsNeedThem) {
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  // Reads the level without checking the pointer, so it may only be called for levels known to
  // have loaded. The assertion in the first loop sees to that, and the second loop relies on the
  // first having covered every id.
  auto count = [&](int id, auto pred) {
    int n = 0;
    for (const ZoneEntry& z : library.Level(id)->zones) n += pred(z) ? 1 : 0;
    return n;
  };
  for (int id = 1; id <= kLevelCount; ++id) {
    ASSERT_NE(library.Level(id), nullptr) << library.Error(id);
    // The two kinds of danger are told apart by movement: a "GameOVer" zone with a path is the
    // whale, one without is a fire. Comparing with the flags works both ways, so a danger in a
    // level that should have none fails too.
    const bool whale = id == 1 || id == 7 || id == 14;
    const bool fire = id == 8 || id == 10 || id == 15;
    EXPECT_EQ(count(id, [](const ZoneEntry& z) { return z.tag == "GameOVer" && z.path; }) > 0, whale) << id;
    EXPECT_EQ(count(id, [](const ZoneEntry& z) { return z.tag == "GameOVer" && !z.path; }) > 0, fire) << id;
    // Level 2 alone carries a boat story; in every other level it must be empty.
    EXPECT_EQ(library.Level(id)->boatStory.empty(), id != 2) << id;
  }
  // These are totals over all levels: it is enough that some level has a "Look" zone and some
  // level a "BoatTarget" zone.
  int looks = 0, targets = 0;
  for (int id = 1; id <= kLevelCount; ++id) {
    looks += count(id, [](const ZoneEntry& z) { return z.tag == "Look"; });
    targets += count(id, [](const ZoneEntry& z) { return z.tag == "BoatTarget"; });
  }
  EXPECT_GT(looks, 0);
  EXPECT_GT(targets, 0);
}

// Each land piece looks like what the level's story puts there, and the boat
// is boarded from a jetty in every level that has the rescuer board it.
TEST(ShippedLevels, LandKindsFitWhatTheLevelsDepict) {
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  for (int id = 1; id <= kLevelCount; ++id) {
    const LevelContent* c = library.Level(id);
    ASSERT_NE(c, nullptr) << library.Error(id);
    std::map<std::string, int> kinds;
    // Looking up a kind that was never counted gives 0, so the checks below need no test for
    // absence.
    for (const LandPiece& l : c->land) ++kinds[l.kind];
    // The search is case sensitive. Leaving off the first letter in "elicopter" lets it match with
    // a capital or a small h.
    auto tells = [&](const char* words) { return c->mission.find(words) != std::string::npos; };
    EXPECT_EQ(kinds["beach"], 1) << id;
    // The comparison holds in both directions: a ship with no mention in the mission fails just as
    // a mention with no ship does. Rewording a mission can therefore break this test.
    EXPECT_EQ(kinds["ship"] > 0, tells("Ship on fire")) << id;
    EXPECT_EQ(kinds["wreck"] > 0, tells("elicopter")) << id;
    EXPECT_EQ(kinds["island"] > 0, tells("island")) << id;
    const ZoneEntry* board = c->FindZone("BoatPickPoint");
    EXPECT_EQ(kinds["pier"] > 0, board != nullptr) << id;
    // A level without this zone must have no pier, which the line above has checked, so nothing is
    // left to test for it.
    if (!board) continue;
    // A distance below zero means that the boarding point lies inside the pier's shape and not
    // merely next to it.
    EXPECT_TRUE(std::any_of(c->land.begin(), c->land.end(), [&](const LandPiece& l) {
      return l.kind == "pier" && DistanceToShape(l.shape, l.place, board->place.at) < 0;
    })) << "level " << id << ": the rescuer boards the boat from the jetty";
  }
}

// The way a careless player goes: straight from where the rescuer starts (and,
// once aboard, where the boat starts) to each target in the arrow's order.
struct Leg {
  engine::Vec2 from, to;
  std::string target;
};

// Each leg starts where the last one ended, except that after a "BoatPickPoint" zone the route
// goes on from the boat's start. With the targets "Swimmer" and "DropSwimmer" the legs run from
// the rescuer's start to "Swimmer", then from "Swimmer" to "DropSwimmer".
std::vector<Leg> DirectRoute(const LevelContent& c) {
  std::vector<Leg> legs;
  engine::Vec2 from = c.rescuerStart.at;
  for (const std::string& t : c.arrowTargets) {
    // An arrow target may be a figure as well as a zone, so its position is asked for by name. The
    // value must exist; the loader refuses a target that names neither.
    const engine::Vec2 to = c.PositionOf(t).value();
    legs.push_back({from, to, t});
    // Null when the target is a figure; the next leg then simply starts at that figure.
    const ZoneEntry* z = c.FindZone(t);
    from = z && z->tag == "BoatPickPoint" ? c.boatStart.at : to;
  }
  return legs;
}

// Positive when b lies counterclockwise of a as seen from o, negative when clockwise, and 0 when
// the three are in line. For o (0, 0), a (1, 0) and b (0, 1) it is 1.
float Cross(engine::Vec2 o, engine::Vec2 a, engine::Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Two segments cross when each has its ends on opposite sides of the other's line. From (0, 0) to
// (4, 0) and from (2, -1) to (2, 1), the products are 4 and -4, then -4 and 4, so they cross. A
// product of 0 counts with the negative side, so segments lying on one line do not count as
// crossing.
bool SegmentsCross(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 d) {
  return (Cross(c, d, a) > 0) != (Cross(c, d, b) > 0) && (Cross(a, b, c) > 0) != (Cross(a, b, d) > 0);
}

// How near the shape comes to the leg: negative where the leg runs through it.
float GapToLeg(const ZoneEntry& zone, const Leg& leg) {
  float gap = 1e30f;
  // The leg is sampled about every quarter of a unit, so one of 10 units gets 40 steps and 41
  // points, both ends included. At least one step is taken, or a leg of no length would divide by
  // zero.
  const int steps = std::max(1, int((leg.to - leg.from).Length() / 0.25f));
  for (int i = 0; i <= steps; ++i)
    gap = std::min(gap, DistanceToShape(zone.shape, zone.place, leg.from + (leg.to - leg.from) * (float(i) / steps)));
  return gap;
}

// Every swim out to a person crosses the fin whale's patrol, so that swimming
// straight there without watching it can end the level.
TEST(ShippedLevels, TheWhalePatrolsAcrossTheWayOutToEveryPerson) {
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  for (int id : {1, 7, 14}) {
    const LevelContent* c = library.Level(id);
    ASSERT_NE(c, nullptr) << library.Error(id);
    const auto whale = std::find_if(c->zones.begin(), c->zones.end(),
                                    [](const ZoneEntry& z) { return z.tag == "GameOVer" && z.path; });
    // Asserted rather than expected, because the iterator is read on the next line.
    ASSERT_NE(whale, c->zones.end()) << id;
    const std::vector<engine::Vec2>& p = whale->path->points;
    int outings = 0;
    for (const Leg& leg : DirectRoute(*c)) {
      // Only the legs that end at a person count; the ways back to a drop zone may be free of the
      // whale.
      if (c->FindZone(leg.target)->tag != "Character") continue;
      ++outings;
      bool crosses = false;
      // The patrol is taken as a closed loop, with the remainder joining the last point to the
      // first: four points give the edges 0-1, 1-2, 2-3 and 3-0.
      for (std::size_t i = 0; i < p.size(); ++i) crosses |= SegmentsCross(leg.from, leg.to, p[i], p[(i + 1) % p.size()]);
      EXPECT_TRUE(crosses) << "level " << id << ": the way out to " << leg.target;
    }
    // Guards against a route without any outings, for which the loop above would check nothing and
    // pass.
    EXPECT_EQ(outings, c->peopleToRescue) << id;
  }
}

// A fire stands beside the straight way, near enough that a boat driven
// straight at its target (4.4 to 5.2 units wide) brushes it, and none lies
// across it.
TEST(ShippedLevels, FiresStandBesideTheDirectRoute) {
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  for (int id : {8, 10, 15}) {
    const LevelContent* c = library.Level(id);
    ASSERT_NE(c, nullptr) << library.Error(id);
    // Starts far above any real gap, so a level with no fire at all fails the upper bound below.
    float nearest = 1e30f;
    for (const ZoneEntry& z : c->zones)
      if (z.tag == "GameOVer" && !z.path)
        for (const Leg& leg : DirectRoute(*c)) nearest = std::min(nearest, GapToLeg(z, leg));
    EXPECT_GE(nearest, 0) << "level " << id << ": a fire lies across the way";
    // A boat 4.4 units wide reaches 2.2 to each side of its line, so it touches a fire within 2 of
    // that line. Only the nearest fire has to be this close, while the lower bound above applies
    // to all of them.
    EXPECT_LE(nearest, 2) << "level " << id << ": no fire stands beside the way";
  }
}

// The swim levels each open on a shore of their own (the beach's line, the
// rocks on it), and the boat every level moors at its start lies well off
// every straight way of a level that never drives it.
TEST(ShippedLevels, EachSwimLevelHasItsOwnShoreAndItsBoatOutOfTheWay) {
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  std::vector<std::pair<int, std::string>> shores;
  for (int id : {1, 4, 7, 11, 14}) {
    const LevelContent* c = library.Level(id);
    ASSERT_NE(c, nullptr) << library.Error(id);
    // The shore is compared as text made from the kind, position and heading of each land piece in
    // file order. Shapes and names are left out, so two levels that differ only in those count as
    // having the same shore.
    std::string shore;
    for (const LandPiece& l : c->land)
      shore += l.kind + "@" + std::to_string(l.place.at.x) + "," + std::to_string(l.place.at.y) + "/" +
               std::to_string(l.place.heading) + " ";
    // Each level is compared with the ones before it, so every pair is checked once: ten
    // comparisons for the five levels.
    for (const auto& [other, seen] : shores) EXPECT_NE(shore, seen) << "levels " << other << " and " << id;
    shores.emplace_back(id, shore);
    for (const Leg& leg : DirectRoute(*c)) {
      float gap = 1e30f;
      // The same sampling as in GapToLeg, but measured to the single point where the boat starts.
      // The 12 units below are therefore counted from that point and have to cover the hull as
      // well.
      const int steps = std::max(1, int((leg.to - leg.from).Length() / 0.25f));
      for (int i = 0; i <= steps; ++i)
        gap = std::min(gap, (leg.from + (leg.to - leg.from) * (float(i) / steps) - c->boatStart.at).Length());
      EXPECT_GE(gap, 12) << "level " << id << ": the moored boat lies in the way to " << leg.target;
    }
  }
}

TEST(ShippedLevels, SharedLibraryReadsOnce) {
  // Compares addresses, not contents: the second path spells the same directory with a needless
  // "." and a trailing slash, and must still lead to the one library.
  EXPECT_EQ(&LevelLibrary::Shared(kShipped), &LevelLibrary::Shared(kShipped / "." / ""));
}

TEST(ShippedLevels, PersonNamesDifferBetweenLevels) {
  const LevelLibrary& library = LevelLibrary::Shared(kShipped);
  std::set<std::string> names;
  for (int id = 1; id <= kLevelCount; ++id) {
    ASSERT_NE(library.Level(id), nullptr) << library.Error(id);
    // The set spans all levels, so insert reports false for a name already used in an earlier
    // level as well as for one repeated within the same level.
    for (const ZoneEntry* p : library.Level(id)->People()) EXPECT_TRUE(names.insert(p->name).second) << p->name;
  }
}

}  // namespace
}  // namespace game
