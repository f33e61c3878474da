#pragma once
// The content of one level as read from its file in assets/levels (the format is
// described in assets/levels/README.md): land, trigger zones, people in the
// water, passengers and the figures that stand for them, the guidance arrow's
// targets, the start points and the opening camera's flight.
//
// Loading checks everything the play scene relies on and stops at the first
// fault with a message naming the file and the entry: unknown or mistyped keys,
// bad tags and shapes, names that are used twice or name nothing, passengers
// without a figure on the boat, too few seats on a boat, and an arrow target
// list that does not follow the order in which the level's rescue pattern
// advances the arrow, and anything beyond what a level can be (LevelLimits).
// CheckAgainstCatalogue adds the catalogue's view: the number of people to
// rescue and the mission text.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/shape_desc.h"
#include "game/core/data_provider.h"

namespace game {

struct LevelItem;

// The three ways a level's zones combine into a rescue.
enum class RescuePattern { SwimAndCarry, BoatWithPassengers, ParkedBoat };
std::string_view ToString(RescuePattern pattern);

// The levels in which seating the last person on the dummy boat takes
// everybody aboard the driven boat (Player1::HandsOverToBoat): exactly the
// parked-boat levels. A level file whose pattern says otherwise is refused.
inline constexpr std::array<int, 5> kHandOverLevels{5, 8, 9, 12, 13};
constexpr bool IsHandOverLevel(int level) {
  for (int l : kHandOverLevels)
    if (l == level) return true;
  return false;
}

// What a level can hold. Everything past these is a fault of the file: the
// physics works in 32-bit floats and the autopilot maps the whole level, so a
// coordinate of 1e39 or a figure a hundred kilometres out would otherwise end
// the game far from the file that caused it.
struct LevelLimits {
  // Every position, path point and camera point, on each axis: a boat at 9
  // units a second needs most of a 300 s countdown to get there and back.
  static constexpr double kCoordinate = 1000;
  // Headings, in degrees either way.
  static constexpr double kHeading = 360;
  // Width and length of a box; a circle's diameter; a polygon's corners lie
  // within half of it round the piece's position (the beach is 400 wide).
  static constexpr double kSize = 500;
  // Seats, in the boat's own frame.
  static constexpr double kSeat = 10;
  // A moving zone, in units a second (a swimmer makes 2.5 to 3.5).
  static constexpr double kPathSpeed = 10;
  static constexpr double kCameraSeconds = 30;

  static constexpr int kLand = 32;
  static constexpr int kZones = 64;
  static constexpr int kFigures = 32;
  // People to rescue; also passengers, their figures and each boat's seats.
  static constexpr int kPeople = 8;
  static constexpr int kArrowTargets = 32;
  static constexpr int kPathPoints = 16;
  static constexpr int kCameraPoints = 8;
  static constexpr int kPolygonCorners = 8;

  static constexpr std::size_t kNameLength = 64;
  static constexpr std::size_t kTextLength = 1000;
  static constexpr std::size_t kFileBytes = 256 * 1024;
};

// Where an object stands: x and z in world units, heading in degrees (0 faces
// +z, 90 faces +x).
struct Placement {
  engine::Vec2 at{};
  float heading = 0;
};

struct LandPiece {
  std::string name;
  std::string kind;  // beach, island, rock, ship, wreck, pier: how it is drawn
  Placement place;
  engine::ShapeDesc shape;
};

// A zone that patrols through `points` at `speed` units a second, from the
// first point, closing the loop back to it.
struct ZonePath {
  std::vector<engine::Vec2> points;
  float speed = 0;
};

struct ZoneEntry {
  std::string name;
  std::string tag;
  Placement place;
  engine::ShapeDesc shape;
  bool active = true;
  std::optional<ZonePath> path;
  // What a "GameOVer" zone is: whale or fire, or empty for an unnamed danger.
  std::string danger;
};

// An object without a collider: a passenger waiting to be picked up, or a
// marker the arrow can point at.
struct FigureEntry {
  std::string name;
  Placement place;
  bool active = true;
};

// The figure shown on the beach once `person` is dropped there.
struct BeachFigure {
  std::string person;
  Placement place;
};

// A passenger's figure on the driven boat, `seat` in the boat's own frame.
struct BoatFigure {
  std::string name;
  engine::Vec2 seat{};
};

// The opening camera: from the first point through the others over `duration`
// seconds, facing `lookAt` all the way.
struct CameraPath {
  std::vector<engine::Vec3> points;
  float duration = 5;
  engine::Vec3 lookAt{};
};

struct LevelContent {
  std::string file;  // the file name, for messages
  int level = 0;
  RescuePattern pattern = RescuePattern::SwimAndCarry;
  std::string mission;
  int peopleToRescue = 0;
  std::string boatStory;
  std::vector<LandPiece> land;
  std::vector<ZoneEntry> zones;
  std::vector<FigureEntry> figures;
  std::vector<std::string> passengers;
  std::vector<BoatFigure> boatFigures;
  std::vector<BeachFigure> beachFigures;
  // Per boat, one seat on its dummy boat per person in the water, in the
  // people's order, in the dummy boat's own frame.
  std::array<std::vector<engine::Vec2>, kBoatCount> seats;
  std::vector<std::string> arrowTargets;
  Placement rescuerStart;
  Placement boatStart;
  std::string endPoint;
  CameraPath startCamera;

  // The people in the water: the "Character" zones, in file order.
  std::vector<const ZoneEntry*> People() const;
  const ZoneEntry* FindZone(std::string_view name) const;
  const FigureEntry* FindFigure(std::string_view name) const;
  // Position of a zone or figure by name.
  std::optional<engine::Vec2> PositionOf(std::string_view name) const;
};

// Returns an empty text and fills `out`, or the first fault, starting with
// `fileName` and naming the entry.
std::string ParseLevelContent(std::string_view text, const std::string& fileName, LevelContent& out);
std::string LoadLevelContent(const std::filesystem::path& path, LevelContent& out);
// Empty when the level matches its catalogue record, else the fault.
std::string CheckAgainstCatalogue(const LevelContent& content, const LevelItem& item);

// Distance from `point` to the shape standing at `place`: negative inside, zero
// on the edge (engine::DistanceToShape, with the level files' headings).
float DistanceToShape(const engine::ShapeDesc& shape, const Placement& place, engine::Vec2 point);

// The file name of level `id`: level01.json ... level15.json.
std::string LevelFileName(int id);

// The fifteen levels of a folder, read and checked once per process: the play
// scene is built again on every restart and keeps asking.
class LevelLibrary {
 public:
  static const LevelLibrary& Shared(const std::filesystem::path& folder);
  // Reads without the cache.
  explicit LevelLibrary(const std::filesystem::path& folder);

  // Null when the level's file is missing or broken.
  const LevelContent* Level(int id) const;
  // Why Level(id) is null; empty when it is not.
  const std::string& Error(int id) const;

 private:
  std::array<std::optional<LevelContent>, kLevelCount> levels_;
  std::array<std::string, kLevelCount> errors_;
};

}  // namespace game
