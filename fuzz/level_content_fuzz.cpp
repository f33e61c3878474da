// links: rb_game_level
// Level files are data anyone can edit: the loader must take any bytes without
// a crash or undefined behaviour, and what it accepts must lie within what a
// level can be, since the physics and the autopilot's map are built from it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/level_content.h"

namespace {

using game::LevelLimits;

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckPlace(const game::Placement& p) {
  Check(std::fabs(p.at.x) <= LevelLimits::kCoordinate && std::fabs(p.at.y) <= LevelLimits::kCoordinate);
  Check(std::fabs(p.heading) <= LevelLimits::kHeading);
}

void CheckShape(const engine::ShapeDesc& s) { Check(engine::BoundingRadius(s) <= LevelLimits::kSize); }

// A second reading, by SAX rather than by the loader's parser callback: does
// any one object give a key twice? An accepted level file must not.
struct DuplicateFinder : nlohmann::json_sax<nlohmann::json> {
  std::vector<std::set<std::string>> objects;
  bool duplicate = false;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    objects.emplace_back();
    return true;
  }
  bool key(string_t& k) override {
    if (!objects.back().insert(k).second) duplicate = true;
    return true;
  }
  bool end_object() override {
    objects.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::LevelContent c;
  if (!game::ParseLevelContent(text, "fuzz.json", c).empty()) return 0;
  DuplicateFinder finder;
  nlohmann::json::sax_parse(text.begin(), text.end(), &finder, nlohmann::json::input_format_t::json, false);
  Check(!finder.duplicate);
  Check(c.land.size() <= LevelLimits::kLand && c.zones.size() <= LevelLimits::kZones &&
        c.figures.size() <= LevelLimits::kFigures && c.peopleToRescue >= 1 &&
        c.peopleToRescue <= LevelLimits::kPeople && c.level >= 1 && c.level <= game::kLevelCount);
  for (const game::LandPiece& l : c.land) CheckPlace(l.place), CheckShape(l.shape);
  for (const game::ZoneEntry& z : c.zones) {
    CheckPlace(z.place);
    CheckShape(z.shape);
    if (z.path) Check(z.path->points.size() <= LevelLimits::kPathPoints && z.path->speed > 0);
  }
  for (const game::FigureEntry& f : c.figures) CheckPlace(f.place);
  CheckPlace(c.rescuerStart);
  CheckPlace(c.boatStart);
  for (const engine::Vec3& p : c.startCamera.points) Check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  return 0;
}
