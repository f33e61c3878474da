#pragma once
// The autopilot's map of one level: a grid of square cells over the level's
// area that knows where the land is and how far each cell lies from it, and an
// A* search over it for the two kinds of traveller. A walker crosses land and
// water alike but walks faster than it swims; a boat keeps its clearance from
// land. Both keep away from hazards (danger zones, given per search because the
// whale moves), with a hard radius they never enter and a soft one they avoid
// when they can. Paths come back as a few corner points: cells that see each
// other in a straight line are joined.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "game/level/level_content.h"

namespace game {

// Somewhere to keep out of: a capsule from `from` to `to` (a point when equal).
struct NavHazard {
  engine::Vec2 from{}, to{};
  float hardRadius = 0;
  float softRadius = 0;
};

struct NavTraveller {
  enum class Kind { Walker, Boat };
  Kind kind = Kind::Walker;
  float landSpeed = 7;   // walker on land
  float waterSpeed = 3.5f;  // walker swimming, or the boat
  float hardClearance = 3;  // boat: land nearer than this is out of bounds
  float softClearance = 7;  // boat: land nearer than this costs extra
};

class NavGrid {
 public:
  NavGrid() = default;
  NavGrid(engine::Vec2 min, engine::Vec2 max, float cellSize);

  void AddLand(const engine::ShapeDesc& shape, const Placement& place);
  // Call once all land is in, before searching for a boat.
  void ComputeClearance();

  bool Empty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  float CellSize() const { return cell_; }
  bool IsLand(engine::Vec2 p) const;
  // Distance to the nearest land cell, as far as the grid knows.
  float Clearance(engine::Vec2 p) const;

  // Corner points from `start` to `goal` (both included), or empty when the
  // goal cannot be reached. A start in a forbidden cell may leave it.
  std::vector<engine::Vec2> FindPath(engine::Vec2 start, engine::Vec2 goal, const NavTraveller& who,
                                     const std::vector<NavHazard>& hazards) const;

  // Whether the straight way between two points stays clear of the hard
  // radius of every hazard and, for a boat, of land.
  bool SegmentClear(engine::Vec2 a, engine::Vec2 b, const NavTraveller& who,
                    const std::vector<NavHazard>& hazards) const;

  // How many cells the last search looked at; for tests and benchmarks.
  int LastExpanded() const { return expanded_; }

 private:
  int Index(int x, int z) const { return z * width_ + x; }
  bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }
  engine::Vec2 Centre(int x, int z) const;
  void CellOf(engine::Vec2 p, int& x, int& z) const;
  // Cost of moving one unit through the cell: 0 when forbidden.
  float UnitCost(int x, int z, const NavTraveller& who, const std::vector<NavHazard>& hazards,
                 bool& forbidden) const;

  engine::Vec2 min_{};
  float cell_ = 1;
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> land_;
  std::vector<float> clearance_;
  mutable int expanded_ = 0;

  // What one search knows of a cell. A level plans a few hundred times over a
  // grid of tens of thousands of cells: the cells a search touches are marked
  // with its number instead of the whole grid being cleared before each.
  // The marks start as zero pages from calloc, so a level's first search pays
  // only for the part of the grid it touches.
  struct SearchCell {
    std::uint32_t search;  // the search that last touched the cell
    std::uint32_t seen;    // the nearest-allowed walk that last saw it
    float unit;            // -1: not computed yet; 0: forbidden
    float g;
    int parent;
    bool closed;
  };
  struct FreeCells {
    void operator()(SearchCell* p) const { std::free(p); }
  };
  mutable std::unique_ptr<SearchCell[], FreeCells> cells_;
  mutable std::vector<std::pair<float, int>> open_;
  mutable std::uint32_t search_ = 0, seenWalk_ = 0;

  // FindPath's stages. A query is who travels among which hazards.
  struct Query {
    const NavTraveller& who;
    const std::vector<NavHazard>& hazards;
  };
  // Starts a search: its number marks the cells it touches.
  void BeginSearch() const;
  // The cell as this search knows it, reset on its first touch.
  SearchCell& Cell(int i) const;
  // UnitCost, worked out once per cell and search; 0 when forbidden.
  float CachedUnit(int x, int z, const Query& q) const;
  // The nearest cell to (x, z) the traveller may enter, by breadth.
  bool NearestAllowed(int x, int z, const Query& q, int& ox, int& oz) const;
  // The cheapest way from cell a to cell b (A*), left in the cells' parents.
  bool Search(int ax, int az, int bx, int bz, const Query& q) const;
  // The way's points, joined where they see each other.
  std::vector<engine::Vec2> Straighten(const std::vector<engine::Vec2>& pts, const Query& q) const;
};

float DistanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);

}  // namespace game
