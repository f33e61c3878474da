/*
 * Turns the JSON text of a level file into a LevelContent, or into one message naming the file,
 * the place and the fault. The text passes through a size check, parsing, a duplicate-key check
 * and the reading of its entries, and then through checks of names, references and target order,
 * where later checks rely on earlier ones. Helpers throw a Fault at the first problem;
 * ParseLevelContent catches it and writes the caller's object only on success. LevelLibrary runs
 * this for each level, compares the result with the catalogue and keeps either the content or the
 * error.
 */
#include "game/level/level_content.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/json/json_entry.h"
#include "engine/platform/file_system.h"
#include "game/core/catalogue_items.h"
#include "game/core/data_provider.h"
#include "game/level/zone_tags.h"

namespace game {
namespace {

using Json = nlohmann::json;
using engine::ShapeDesc;
using engine::Vec2;
using engine::Vec3;

// Thrown inside the reader only; the public functions turn it into a message.
using Fault = engine::JsonFault;
using Range = engine::JsonRange;
using engine::JsonQuoted;

// Open water a boat needs round the middle of a zone it holds in.
constexpr float kHoldWater = 8;

// ReadLand's error message spells these kinds out by hand, so a new kind has to be added there as
// well.
const std::set<std::string, std::less<>> kLandKinds = {"beach", "island", "rock", "ship", "wreck", "pier"};

using Limits = LevelLimits;

// ReadZone's message repeats these two words and has to follow a change here.
const std::set<std::string, std::less<>> kDangers = {"whale", "fire"};

constexpr Range kCoordinates{-Limits::kCoordinate, Limits::kCoordinate};
constexpr Range kHeadings{-Limits::kHeading, Limits::kHeading};
// Corners are offsets from the middle of the piece, so one may lie at most half the largest size
// away in either direction.
constexpr Range kCorners{-Limits::kSize / 2, Limits::kSize / 2};
constexpr Range kSeats{-Limits::kSeat, Limits::kSeat};

constexpr engine::JsonLimits kTextLimits{Limits::kTextLength, Limits::kNameLength, "a level can use"};

// One object of a level file, read strictly; its points in space are world coordinates.
class Entry : public engine::JsonEntry {
 public:
  Entry(const Json& j, std::string where, std::initializer_list<const char*> keys)
      : JsonEntry(j, std::move(where), keys, kTextLimits) {}
  Vec3 Point3(const char* key) const { return JsonEntry::Point3(key, kCoordinates); }
  Vec3 Point3Of(const Json& v, const std::string& what) const { return JsonEntry::Point3Of(v, what, kCoordinates); }
};

// "land[3] \"Rock1\"": the entry by its place and, when it has one, its name,
// cut short when the name is too long to be one.
std::string Indexed(const char* list, std::size_t i, const Json& j) {
  std::string s = std::string(list) + "[" + std::to_string(i) + "]";
  // This looks at raw JSON that no Entry has checked yet, hence the tests for an object and a
  // string before the value is used. Beach figures carry "person" where other entries carry
  // "name".
  for (const char* key : {"name", "person"})
    if (j.is_object() && j.contains(key) && j[key].is_string()) {
      const std::string& name = j[key].get_ref<const std::string&>();
      s += " " + JsonQuoted(name.size() > Limits::kNameLength ? name.substr(0, Limits::kNameLength) + "..." : name);
    }
  return s;
}

Placement ReadPlacement(const Entry& e) {
  return {e.Point("at", kCoordinates, {}), e.Number("heading", kHeadings, 0)};
}

// Exactly one of "circle" (radius), "box" ([width, length]) or "polygon"
// (corners around "at").
ShapeDesc ReadShape(const Entry& e) {
  // Counting the keys, instead of taking the first one found, refuses an entry with both "circle"
  // and "box" (2) as well as one with no shape (0).
  const int kinds = int(e.Has("circle")) + int(e.Has("box")) + int(e.Has("polygon"));
  if (kinds != 1) e.Fail("needs exactly one shape: \"circle\", \"box\" or \"polygon\"");
  ShapeDesc shape;
  if (e.Has("circle")) {
    shape = ShapeDesc::Circle(e.Number("circle", {0, Limits::kSize / 2, true}));
  } else if (e.Has("box")) {
    // The file gives full width and length while the box is built from their halves: [10, 4]
    // becomes (5, 2).
    shape = ShapeDesc::Box(e.Point("box", {0, Limits::kSize, true}) * 0.5f);
  } else {
    shape = ShapeDesc::Polygon(e.Points("polygon", Limits::kPolygonCorners, kCorners));
  }
  // The ranges above limit single numbers; this checks the shape as a whole, once it is built.
  if (std::string fault = engine::ValidateShape(shape); !fault.empty()) e.Fail(fault);
  return shape;
}

RescuePattern ReadPattern(const Entry& e) {
  // The text is compared with what ToString gives, so files and messages share one spelling. A new
  // pattern has to be added to the loop and to the message below.
  const std::string p = e.String("pattern", Limits::kNameLength);
  for (RescuePattern r : {RescuePattern::SwimAndCarry, RescuePattern::BoatWithPassengers, RescuePattern::ParkedBoat})
    if (p == ToString(r)) return r;
  e.Fail("unknown pattern " + JsonQuoted(p) + " (swim_and_carry, boat_with_passengers or parked_boat)");
}

// "5, 8, 9, 12 and 13".
std::string HandOverLevelsText() {
  // The first number gets no separator, the last gets " and ", those between get a comma; a list
  // of one level is therefore just its number.
  std::string out;
  for (std::size_t i = 0; i < kHandOverLevels.size(); ++i)
    out += (i == 0 ? "" : i + 1 == kHandOverLevels.size() ? " and " : ", ") + std::to_string(kHandOverLevels[i]);
  return out;
}

// The stages of ReadTopLevel, in the order its faults are found.

void ReadLevelAndPattern(const Entry& e, LevelContent& c) {
  // The level number is read first because both tests below need it. Together they tie the pattern
  // to the level in both directions: a hand-over level must be parked_boat, and a parked_boat
  // level must be a hand-over level.
  c.level = e.Int("level", 1, kLevelCount);
  c.pattern = ReadPattern(e);
  if (c.pattern == RescuePattern::ParkedBoat && !IsHandOverLevel(c.level))
    e.Fail("\"pattern\" is \"parked_boat\", but level " + std::to_string(c.level) +
           " does not hand over to the boat (levels " + HandOverLevelsText() + " do)");
  if (c.pattern != RescuePattern::ParkedBoat && IsHandOverLevel(c.level))
    e.Fail("level " + std::to_string(c.level) + " hands over to the boat, so its \"pattern\" must be " +
           "\"parked_boat\", not " + JsonQuoted(std::string(ToString(c.pattern))));
  c.mission = e.String("mission");
  c.peopleToRescue = e.Int("peopleToRescue", 1, Limits::kPeople);
  c.boatStory = e.String("boatStory", "");
}

void ReadLand(const Entry& e, LevelContent& c) {
  const Json& land = e.Array("land", Limits::kLand);
  for (std::size_t i = 0; i < land.size(); ++i) {
    Entry l(land[i], Indexed("land", i, land[i]), {"name", "kind", "at", "heading", "circle", "box", "polygon"});
    // Braced initialisers run from left to right, so a piece with several faults reports its name
    // first, then kind, placement and shape. The kind's spelling is looked up after all four have
    // been read.
    LandPiece piece{l.Name(), l.String("kind", Limits::kNameLength), ReadPlacement(l), ReadShape(l)};
    if (!kLandKinds.contains(piece.kind))
      l.Fail("unknown kind " + JsonQuoted(piece.kind) + " (beach, island, rock, ship, wreck or pier)");
    c.land.push_back(std::move(piece));
  }
}

// A zone, with the danger it stands for or the path it moves on (a danger's
// zones only).
ZoneEntry ReadZone(const Json& json, std::size_t i) {
  Entry z(json, Indexed("zones", i, json),
          {"name", "tag", "at", "heading", "circle", "box", "polygon", "active", "path", "danger"});
  // The two trailing empty braces leave the danger and the path unset; the optional keys below
  // fill them in.
  ZoneEntry zone{z.Name(), z.String("tag", Limits::kNameLength), ReadPlacement(z), ReadShape(z), z.Bool("active", true), {}, {}};
  if (!ZoneTags::Contains(zone.tag)) z.Fail("unknown tag " + JsonQuoted(zone.tag));
  if (z.Has("danger")) {
    zone.danger = z.String("danger");
    if (zone.tag != ZoneTags::GameOVer) z.Fail("only " + JsonQuoted(ZoneTags::GameOVer) + " zones name a \"danger\"");
    if (!kDangers.contains(zone.danger)) z.Fail("unknown danger " + JsonQuoted(zone.danger) + " (whale or fire)");
  }
  if (z.Has("path")) {
    Entry p(z.Raw("path"), z.Where() + " path", {"points", "speed"});
    ZonePath path{p.Points("points", Limits::kPathPoints, kCoordinates),
                  p.Number("speed", {0, Limits::kPathSpeed, true})};
    // A single point leaves no stretch to move along, so two are the least a path can have.
    if (path.points.size() < 2) p.Fail("needs at least 2 points");
    if (zone.tag != ZoneTags::GameOVer) z.Fail("only " + JsonQuoted(ZoneTags::GameOVer) + " zones move on a path");
    // The path's first point replaces whatever "at" gave: points starting at (3, 4) put the zone
    // there even if "at" says (0, 0). This has to come before the next line moves the path away.
    zone.place.at = path.points.front();
    zone.path = std::move(path);
  }
  return zone;
}

// The people: standing figures, passengers, those shown aboard and on the
// beach, and each boat's seats.
void ReadFigures(const Entry& e, LevelContent& c) {
  // Figures, boat figures, beach figures and seats are looked up only if their key is present, and
  // otherwise stay empty. Whether the level can do without them is decided later, in CheckPeople,
  // when the people in the water are known.
  if (e.Has("figures")) {
    const Json& figures = e.Array("figures", Limits::kFigures);
    for (std::size_t i = 0; i < figures.size(); ++i) {
      Entry f(figures[i], Indexed("figures", i, figures[i]), {"name", "at", "heading", "active"});
      c.figures.push_back({f.Name(), ReadPlacement(f), f.Bool("active", true)});
    }
  }
  c.passengers = e.Names("passengers", Limits::kPeople);
  if (e.Has("boatFigures")) {
    const Json& list = e.Array("boatFigures", Limits::kPeople);
    for (std::size_t i = 0; i < list.size(); ++i) {
      Entry b(list[i], Indexed("boatFigures", i, list[i]), {"name", "seat"});
      c.boatFigures.push_back({b.Name(), b.Point("seat", kSeats)});
    }
  }
  if (e.Has("beachFigures")) {
    const Json& list = e.Array("beachFigures", Limits::kPeople);
    for (std::size_t i = 0; i < list.size(); ++i) {
      Entry b(list[i], Indexed("beachFigures", i, list[i]), {"person", "at", "heading"});
      c.beachFigures.push_back({b.Name("person"), ReadPlacement(b)});
    }
  }
  if (e.Has("seats")) {
    Entry s(e.Raw("seats"), "seats", {"Boat1", "Boat2", "Boat3"});
    // "Boat1" fills seats[0], and so on. The allowed keys above are written out by hand, so they
    // have to grow with kBoatCount. A boat without a key keeps an empty seat list, which
    // CheckPeople accepts only when nobody is in the water.
    for (int b = 0; b < kBoatCount; ++b) {
      const std::string key = "Boat" + std::to_string(b + 1);
      if (s.Has(key.c_str())) c.seats[b] = s.Points(key.c_str(), Limits::kPeople, kSeats);
    }
  }
}

// The arrow's way, the two starts, the end point and the opening camera.
void ReadWayAndStarts(const Entry& e, LevelContent& c) {
  c.arrowTargets = e.Names("arrowTargets", Limits::kArrowTargets);
  Entry r(e.Raw("rescuerStart"), "rescuerStart", {"at", "heading"});
  c.rescuerStart = {r.Point("at", kCoordinates), r.Number("heading", kHeadings, 0)};
  Entry b(e.Raw("boatStart"), "boatStart", {"at", "heading"});
  c.boatStart = {b.Point("at", kCoordinates), b.Number("heading", kHeadings, 0)};
  c.endPoint = e.Name("endPoint");
  Entry cam(e.Raw("startCamera"), "startCamera", {"points", "duration", "lookAt"});
  const Json& points = cam.Array("points", Limits::kCameraPoints);
  // The index goes into the label, so a fault in the third point is reported at "points"[2].
  for (std::size_t i = 0; i < points.size(); ++i)
    c.startCamera.points.push_back(cam.Point3Of(points[i], "\"points\"[" + std::to_string(i) + "]"));
  if (c.startCamera.points.empty()) cam.Fail("needs at least 1 point");
  c.startCamera.duration = cam.Number("duration", {0, Limits::kCameraSeconds, true}, 5);
  c.startCamera.lookAt = cam.Point3("lookAt");
}

void ReadTopLevel(const Json& root, LevelContent& c) {
  // The reading functions for the root object share this one Entry, so a new top-level key has to
  // be listed here as well as read in one of them.
  Entry e(root, "",
          {"level", "pattern", "mission", "peopleToRescue", "boatStory", "land", "zones", "figures", "passengers",
           "boatFigures", "beachFigures", "seats", "arrowTargets", "rescuerStart", "boatStart", "endPoint",
           "startCamera"});
  ReadLevelAndPattern(e, c);
  ReadLand(e, c);
  const Json& zones = e.Array("zones", Limits::kZones);
  for (std::size_t i = 0; i < zones.size(); ++i) c.zones.push_back(ReadZone(zones[i], i));
  ReadFigures(e, c);
  ReadWayAndStarts(e, c);
}

// Names must be unique across the level's objects: the arrow, the end point and
// the passengers find their objects by name.
void CheckNames(const LevelContent& c) {
  // Maps each name to the place that used it first. Boat figures and beach figures are left out on
  // purpose: they repeat the name of the passenger or person they stand for.
  std::map<std::string, std::string> seen;
  auto add = [&](const std::string& name, const std::string& where) {
    // emplace keeps the first entry when the name is taken, so it->second is the earlier place. If
    // land[0] and zones[2] are both "Rock1", the fault is reported at zones[2] and points back to
    // land[0].
    if (auto [it, fresh] = seen.emplace(name, where); !fresh)
      throw Fault{where, "name " + JsonQuoted(name) + " is already used by " + it->second};
  };
  for (std::size_t i = 0; i < c.land.size(); ++i) add(c.land[i].name, "land[" + std::to_string(i) + "]");
  for (std::size_t i = 0; i < c.zones.size(); ++i) add(c.zones[i].name, "zones[" + std::to_string(i) + "]");
  for (std::size_t i = 0; i < c.figures.size(); ++i) add(c.figures[i].name, "figures[" + std::to_string(i) + "]");
  // These three names are fixed in code and not given by the file, but they share the same name
  // space, so a zone called "StartCamera" is refused.
  add("StartCamera", "startCamera");
  add("ThirdPersonStartPoint", "rescuerStart");
  add("BoatStartPoint", "boatStart");
}

// The stages of CheckReferences, in its order.

// The end point and the arrow's targets: objects of the level, inactive at first.
void CheckEndAndTargets(const LevelContent& c) {
  auto isObject = [&](const std::string& n) { return c.FindZone(n) || c.FindFigure(n); };
  // Only zones are searched, so a figure cannot be the end point even though it can be an arrow
  // target.
  const ZoneEntry* end = c.FindZone(c.endPoint);
  if (!end) throw Fault{"endPoint", JsonQuoted(c.endPoint) + " names no zone of the level"};
  if (end->tag != ZoneTags::EndPoint)
    throw Fault{"endPoint", JsonQuoted(c.endPoint) + " is tagged " + JsonQuoted(end->tag) + ", not " +
                                JsonQuoted(ZoneTags::EndPoint)};
  if (end->active) throw Fault{"endPoint", JsonQuoted(c.endPoint) + " must start inactive; the arrow switches it on after its last target"};

  for (std::size_t i = 0; i < c.arrowTargets.size(); ++i) {
    const std::string where = "arrowTargets[" + std::to_string(i) + "] " + JsonQuoted(c.arrowTargets[i]);
    const std::string& n = c.arrowTargets[i];
    if (!isObject(n)) throw Fault{where, "names no zone or figure of the level"};
    // isObject has just made sure that one of the two lookups succeeds, so the figure's pointer
    // can be used without a test when no zone has the name.
    const bool active = c.FindZone(n) ? c.FindZone(n)->active : c.FindFigure(n)->active;
    if (active) throw Fault{where, "must start inactive; the arrow switches it on in its turn"};
  }
}

// Everyone carried, seated or shown has a person or a figure behind the name.
void CheckPeople(const LevelContent& c) {
  // These are pointers into c.zones; they hold because the checks take the content as const and
  // leave the vector alone.
  const auto people = c.People();
  auto isPerson = [&](const std::string& n) {
    return std::any_of(people.begin(), people.end(), [&](const ZoneEntry* p) { return p->name == n; });
  };
  for (std::size_t i = 0; i < c.passengers.size(); ++i) {
    const std::string where = "passengers[" + std::to_string(i) + "] " + JsonQuoted(c.passengers[i]);
    if (!c.FindFigure(c.passengers[i]) && !isPerson(c.passengers[i]))
      throw Fault{where, "names no figure or person of the level"};
    // BoardPassengers switches the passenger off and then the boat's figure of the same name on.
    // Without such a figure the passenger would vanish from view on boarding.
    if (std::none_of(c.boatFigures.begin(), c.boatFigures.end(),
                     [&](const BoatFigure& f) { return f.name == c.passengers[i]; }))
      throw Fault{where, "has no figure of that name in \"boatFigures\" to show on the boat"};
  }
  for (std::size_t i = 0; i < c.beachFigures.size(); ++i)
    if (!isPerson(c.beachFigures[i].person))
      throw Fault{"beachFigures[" + std::to_string(i) + "] " + JsonQuoted(c.beachFigures[i].person),
                  "names no person in the water (\"Character\" zone)"};
  // The loop above made sure that a beach figure belongs to a person; this is the other direction,
  // needed only where people are carried ashore.
  if (c.pattern == RescuePattern::SwimAndCarry)
    for (const ZoneEntry* p : people)
      if (std::none_of(c.beachFigures.begin(), c.beachFigures.end(),
                       [&](const BeachFigure& b) { return b.person == p->name; }))
        throw Fault{"beachFigures", "has no figure for " + JsonQuoted(p->name) + ", who is carried to the beach"};
  // Which boat will be driven is not known while loading, so all of them need enough seats: with
  // three people in the water, a boat with two seats is refused. Spare seats are accepted.
  for (int b = 0; b < kBoatCount; ++b)
    if (c.seats[b].size() < people.size())
      throw Fault{"seats Boat" + std::to_string(b + 1), "has " + std::to_string(c.seats[b].size()) +
                                                         " seated figures for " + std::to_string(people.size()) +
                                                         " people in the water"};
}

// Where the boat starts and holds there is water.
void CheckPlaces(const LevelContent& c) {
  for (std::size_t i = 0; i < c.zones.size(); ++i)
    if (c.zones[i].tag == ZoneTags::DummyBoat)
      throw Fault{"zones[" + std::to_string(i) + "] " + JsonQuoted(c.zones[i].name),
                  "\"DummyBoat\" zones come with the dummy boats, not with a level"};
  // The distance is negative inside a shape, so a start exactly on the edge (0) still passes.
  for (std::size_t i = 0; i < c.land.size(); ++i)
    if (DistanceToShape(c.land[i].shape, c.land[i].place, c.boatStart.at) < 0)
      throw Fault{"boatStart", "lies on land " + JsonQuoted(c.land[i].name)};
  // The boat stops and holds in these, so it needs water round their middle.
  for (std::size_t i = 0; i < c.zones.size(); ++i) {
    const ZoneEntry& z = c.zones[i];
    // A swim-and-carry level ends on foot.
    const bool boatHolds =
        ZoneTags::HoldsBoat(z.tag) && !(z.tag == ZoneTags::EndPoint && c.pattern == RescuePattern::SwimAndCarry);
    if (!boatHolds) continue;
    // Measured from the zone's middle to the land's edge: land 7.9 units away is refused, land at
    // exactly 8 passes. A middle that lies on land gives a negative distance and is refused too.
    for (const LandPiece& l : c.land)
      if (DistanceToShape(l.shape, l.place, z.place.at) < kHoldWater)
        throw Fault{"zones[" + std::to_string(i) + "] " + JsonQuoted(z.name),
                    "the boat holds here, but land " + JsonQuoted(l.name) + " is nearer than " +
                        std::to_string(int(kHoldWater)) + " units to the middle"};
  }
}

// Every name the level gives stands for what it should.
void CheckReferences(const LevelContent& c) {
  CheckEndAndTargets(c);
  CheckPeople(c);
  CheckPlaces(c);
}

std::string TagOf(const LevelContent& c, const std::string& name) {
  // An empty result stands for a figure and for an unknown name alike. CheckReferences has run
  // before and refused unknown arrow targets, so to CheckEachTarget it means a figure.
  if (const ZoneEntry* z = c.FindZone(name)) return z->tag;
  return "";
}

// What each of the arrow's advances meets for the level's pattern, with `n`
// people in the water: a tag, "" for a figure, "*" for the end; `story` says
// when the advances come.
std::vector<std::string> ExpectedTargets(const LevelContent& c, std::size_t n, std::string& story) {
  std::vector<std::string> expected;
  switch (c.pattern) {
    case RescuePattern::SwimAndCarry:
      // Two people give Character, DropCharacter, Character, DropCharacter and the end: five
      // advances, one at the start and two for each person.
      for (std::size_t i = 0; i < n; ++i) {
        expected.push_back(ZoneTags::Character);
        expected.push_back(ZoneTags::DropCharacter);
      }
      expected.push_back("*");
      story = "the first target at 8 s, then one per pick-up and one per drop on the beach";
      break;
    case RescuePattern::BoatWithPassengers:
      // Three advances whatever n is; CheckRescueCount later refuses such a level if anybody is in
      // the water.
      expected = {ZoneTags::BoatPickPoint, ZoneTags::PickPassengers, "*"};
      story = "the first target at 8 s, one when the boat is taken and one when the passengers have boarded";
      break;
    case RescuePattern::ParkedBoat:
      expected = {ZoneTags::BoatPickPoint, ZoneTags::BoatParking};
      // Two people give eight entries: the boat, the parking zone, two pairs of person and seat
      // marker, one more marker and the end.
      for (std::size_t i = 0; i < n; ++i) {
        expected.push_back(ZoneTags::Character);
        expected.push_back("");
      }
      // This marker is shown once the last person is seated, until taking the boat again brings
      // the final target.
      expected.push_back("");
      expected.push_back("*");
      story = "the first target at 8 s, one when the boat is taken, one when it is parked, one per pick-up and "
              "seat on the dummy boat, and one when the boat is taken again";
      break;
  }
  return expected;
}

// Each target is what its advance expects, each person met once, the seats
// where the rescuer puts people inside the parking zone.
void CheckEachTarget(const LevelContent& c, const std::vector<std::string>& expected, std::size_t n) {
  // Set when the loop passes the BoatParking target. In the parked_boat sequence that comes before
  // the first marker, so the markers after it can be tested against the parking zone.
  const ZoneEntry* parking = nullptr;
  std::set<std::string> peopleMet;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string& name = c.arrowTargets[i];
    const std::string where = "arrowTargets[" + std::to_string(i) + "] " + JsonQuoted(name);
    const std::string tag = TagOf(c, name);
    // The last target may be any zone or figure; CheckEndAndTargets has already made sure that it
    // exists and starts inactive.
    if (expected[i] == "*") continue;
    if (expected[i].empty()) {
      // Where the rescuer seats people: a marker on the parked dummy boat.
      const FigureEntry* f = c.FindFigure(name);
      if (!f) throw Fault{where, "must be a figure marking where the dummy boat parks"};
      // A marker on the edge of the zone has distance 0 and passes; only one outside it is
      // refused.
      if (parking && DistanceToShape(parking->shape, parking->place, f->place.at) > 0)
        throw Fault{where, "lies outside the parking zone " + JsonQuoted(parking->name) + " where the dummy boat parks"};
      continue;
    }
    if (tag != expected[i])
      throw Fault{where, "is " + (tag.empty() ? std::string("a figure") : "tagged " + JsonQuoted(tag)) +
                             " where the level's events expect a " + JsonQuoted(expected[i]) + " zone"};
    if (tag == ZoneTags::BoatParking) parking = c.FindZone(name);
    // insert reports false when the name is already in the set, which catches a person listed for
    // two pick-ups.
    if (tag == ZoneTags::Character && !peopleMet.insert(name).second)
      throw Fault{where, "is the same person a second time"};
  }
  // A boat_with_passengers level expects no Character targets, so its set stays empty and it is
  // exempt here.
  if (peopleMet.size() != n && c.pattern != RescuePattern::BoatWithPassengers)
    throw Fault{"arrowTargets", "leaves people in the water out"};

}

// The people the level rescues are the ones it counts and takes aboard.
void CheckRescueCount(const LevelContent& c, std::size_t n) {
  const auto people = c.People();
  // A boat_with_passengers level rescues its passenger list, the other patterns rescue the people
  // in the water. Four passengers with "peopleToRescue" 3 fail, and the fault is reported at the
  // list that was counted.
  const std::size_t rescued = c.pattern == RescuePattern::BoatWithPassengers ? c.passengers.size() : n;
  if (int(rescued) != c.peopleToRescue)
    throw Fault{c.pattern == RescuePattern::BoatWithPassengers ? "passengers" : "zones",
                "the level rescues " + std::to_string(rescued) + " people but \"peopleToRescue\" is " +
                    std::to_string(c.peopleToRescue)};
  if (c.pattern == RescuePattern::BoatWithPassengers && n != 0)
    throw Fault{"zones", "a boat_with_passengers level has nobody in the water (\"Character\" zones)"};
  // Tests that nobody from the water is missing from the list. The list may also name figures that
  // were never in the water, since CheckPeople accepts those.
  if (c.pattern == RescuePattern::ParkedBoat)
    for (const ZoneEntry* p : people)
      if (std::find(c.passengers.begin(), c.passengers.end(), p->name) == c.passengers.end())
        throw Fault{"passengers", "misses " + JsonQuoted(p->name) + ", who goes aboard the boat with the others"};
}

// The arrow advances on the events of the level's pattern, in a fixed order;
// each target must be what the player meets at that point, and the last
// advance, the one that also switches the end zone on, must come only once
// everybody is safe.
void CheckTargetOrder(const LevelContent& c) {
  const auto people = c.People();
  const std::size_t n = people.size();
  std::string story;
  const std::vector<std::string> expected = ExpectedTargets(c, n, story);
  // This has to come before CheckEachTarget, which walks the expected list and uses the same index
  // on arrowTargets; a shorter arrow list would be read past its end.
  if (c.arrowTargets.size() != expected.size())
    throw Fault{"arrowTargets", "has " + std::to_string(c.arrowTargets.size()) + " entries; a " +
                                    std::string(ToString(c.pattern)) + " level with " + std::to_string(n) +
                                    " people in the water advances the arrow " + std::to_string(expected.size()) +
                                    " times (" + story + ")"};
  CheckEachTarget(c, expected, n);
  CheckRescueCount(c, n);
}

}  // namespace

// These words are part of the file format, because ReadPattern compares a file's "pattern" with
// them. The last return serves a value outside the enumeration.
std::string_view ToString(RescuePattern pattern) {
  switch (pattern) {
    case RescuePattern::SwimAndCarry: return "swim_and_carry";
    case RescuePattern::BoatWithPassengers: return "boat_with_passengers";
    case RescuePattern::ParkedBoat: return "parked_boat";
  }
  return "?";
}

// Returns the people in the order of the file, as pointers into zones. They become invalid when
// that vector is changed or the content goes away.
std::vector<const ZoneEntry*> LevelContent::People() const {
  std::vector<const ZoneEntry*> out;
  for (const ZoneEntry& z : zones)
    if (z.tag == ZoneTags::Character) out.push_back(&z);
  return out;
}

// Returns the first match, or null. Names are unique once CheckNames has passed, so the order of
// zones does not matter then.
const ZoneEntry* LevelContent::FindZone(std::string_view name) const {
  for (const ZoneEntry& z : zones)
    if (z.name == name) return &z;
  return nullptr;
}

const FigureEntry* LevelContent::FindFigure(std::string_view name) const {
  for (const FigureEntry& f : figures)
    if (f.name == name) return &f;
  return nullptr;
}

// Looks in zones and then in figures. Land, the starts and the camera are not searched, so their
// names give an empty result.
std::optional<Vec2> LevelContent::PositionOf(std::string_view name) const {
  if (const ZoneEntry* z = FindZone(name)) return z->place.at;
  if (const FigureEntry* f = FindFigure(name)) return f->place.at;
  return std::nullopt;
}

float DistanceToShape(const ShapeDesc& shape, const Placement& place, Vec2 point) {
  // The placement's heading turns clockwise seen from above, which is the
  // negative angle of the physics plane.
  return engine::DistanceToShape(shape, place.at, -place.heading * engine::kDegToRad, point);
}

namespace {

// Named as the other faults name their entry: zones[1] "Shark".
std::string DuplicateKeyFault(const Json& root, const engine::JsonDuplicateKey& d) {
  // The loop does two things in step: it writes the path as text, such as zones[1], and follows
  // the same steps through the parsed tree to find the entry's name. If a step cannot be followed,
  // `at` turns null and stays so; the text is still completed, just without the name.
  std::string where;
  const Json* at = &root;
  for (const auto& step : d.path) {
    if (const std::string* key = std::get_if<std::string>(&step)) {
      where += (where.empty() ? "" : ".") + *key;
      // The contains test has to come first: reading a missing key through a const JSON object
      // with [] is undefined.
      at = at && at->is_object() && at->contains(*key) ? &(*at)[*key] : nullptr;
    } else {
      const std::size_t i = std::get<std::size_t>(step);
      where += "[" + std::to_string(i) + "]";
      at = at && at->is_array() && i < at->size() ? &(*at)[i] : nullptr;
    }
  }
  if (at && at->is_object() && !where.empty()) {
    if (auto name = at->find("name"); name != at->end() && name->is_string())
      where += " " + engine::JsonQuoted(name->get<std::string>());
  }
  return (where.empty() ? "" : where + ": ") + "key " + engine::JsonQuoted(d.key) +
         " is given twice (one object holds each key once)";
}

}  // namespace

std::string ParseLevelContent(std::string_view text, const std::string& fileName, LevelContent& out) {
  // LoadLevelContent limits the size while reading a file; this covers text handed in directly,
  // and refuses it before any parsing is done.
  if (text.size() > LevelLimits::kFileBytes)
    return fileName + ": larger than the " + std::to_string(LevelLimits::kFileBytes / 1024) +
           " kB a level file can be";
  std::optional<engine::JsonDuplicateKey> duplicate;
  Json root = engine::ParseJsonOnce(text, duplicate);
  // Tested before the duplicate, because a discarded root has no tree in which DuplicateKeyFault
  // could look up a name.
  if (root.is_discarded()) return fileName + ": not valid JSON";
  if (duplicate) return fileName + ": " + DuplicateKeyFault(root, *duplicate);
  LevelContent c;
  c.file = fileName;
  try {
    ReadTopLevel(root, c);
    // The order matters: CheckTargetOrder looks targets up by name and counts on unique names and
    // on targets that exist, which the two calls before it establish.
    CheckNames(c);
    CheckReferences(c);
    CheckTargetOrder(c);
  } catch (const Fault& f) {
    // The message reads file, place, fault; a fault with an empty place leaves the middle part
    // out.
    return fileName + ": " + (f.where.empty() ? "" : f.where + ": ") + f.what;
  }
  out = std::move(c);
  return {};
}

std::string LoadLevelContent(const std::filesystem::path& path, LevelContent& out) {
  const std::string name = path.filename().string();
  auto text = engine::ReadFileText(path, LevelLimits::kFileBytes);
  switch (text.fault) {
    case engine::ReadFault::None:
      // The value is read only in this case. The parser gets the bare file name, so its messages
      // do not carry the folder.
      return ParseLevelContent(*text.value, name, out);
    case engine::ReadFault::TooLarge:
      return name + ": larger than the " + std::to_string(LevelLimits::kFileBytes / 1024) +
             " kB a level file can be";
    case engine::ReadFault::NotRegular:
      return name + ": " + text.reason + " in " + path.parent_path().string();
    default:
      return name + ": cannot be read from " + path.parent_path().string() + " (" + text.reason + ")";
  }
}

std::string CheckAgainstCatalogue(const LevelContent& content, const LevelItem& item) {
  const std::string& f = content.file;
  // The level number is compared first: a file meant for another level would probably differ in
  // count and mission too, and those messages would mislead.
  if (content.level != item.Id)
    return f + ": \"level\" is " + std::to_string(content.level) + " but the file is read for level " +
           std::to_string(item.Id);
  if (content.peopleToRescue != item.NoOfPassengersToPick)
    return f + ": \"peopleToRescue\" is " + std::to_string(content.peopleToRescue) + " but the catalogue's " +
           item.Name + " rescues " + std::to_string(item.NoOfPassengersToPick);
  // The two texts have to match character for character, so a change of wording belongs in both
  // the level file and the catalogue.
  if (content.mission != item.Description)
    return f + ": \"mission\" differs from the catalogue's description of " + item.Name;
  return {};
}

std::string LevelFileName(int id) {
  char buf[32];
  // Pads to two digits: 3 gives level03.json and 12 gives level12.json.
  std::snprintf(buf, sizeof buf, "level%02d.json", id);
  return buf;
}

LevelLibrary::LevelLibrary(const std::filesystem::path& folder) {
  const LevelList catalogue = DataProvider::GetLevelsDataList();
  for (int id = 1; id <= kLevelCount; ++id) {
    LevelContent c;
    std::string error = LoadLevelContent(folder / LevelFileName(id), c);
    // Ids count from 1 and both lists from 0. If the catalogue is shorter than kLevelCount, the
    // levels beyond its end are loaded without this comparison.
    if (error.empty() && id <= int(catalogue.size())) error = CheckAgainstCatalogue(c, *catalogue[id - 1]);
    // A level ends up with either its content or its error, and a bad file does not keep the
    // others from loading.
    if (error.empty()) levels_[id - 1] = std::move(c);
    else errors_[id - 1] = std::move(error);
  }
}

const LevelLibrary& LevelLibrary::Shared(const std::filesystem::path& folder) {
  static std::mutex mutex;
  static std::map<std::filesystem::path, std::unique_ptr<LevelLibrary>> libraries;
  // Held while a library is built, so a second thread asking at the same time waits for the loaded
  // one instead of reading the folder again. Entries are not removed from the map, so the returned
  // reference stays valid.
  std::lock_guard lock(mutex);
  std::filesystem::path key = folder.lexically_normal();
  // A trailing slash leaves an empty file name after normalising; taking the parent drops it, so
  // "levels/easy/" and "levels/easy" share one library.
  if (key.has_parent_path() && !key.has_filename()) key = key.parent_path();
  auto& slot = libraries[key];
  if (!slot) slot = std::make_unique<LevelLibrary>(folder);
  return *slot;
}

const LevelContent* LevelLibrary::Level(int id) const {
  // The range test has to stand before the index is used. Null covers both an id out of range and
  // a level that failed to load; Error tells them apart.
  if (id < 1 || id > kLevelCount || !levels_[id - 1]) return nullptr;
  return &*levels_[id - 1];
}

const std::string& LevelLibrary::Error(int id) const {
  // Static because the function returns a reference. A level that loaded well gives an empty
  // string.
  static const std::string kNoSuchLevel = "no such level";
  if (id < 1 || id > kLevelCount) return kNoSuchLevel;
  return errors_[id - 1];
}

}  // namespace game
