#include "game/autopilot/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <queue>

namespace game {
namespace {

using engine::Vec2;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kSqrt2 = 1.41421356f;
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// Extra cost, as a factor, of a cell that lies `d` inside the soft band between
// `hard` and `soft`.
float BandFactor(float d, float hard, float soft, float weight) {
  if (d >= soft || soft <= hard) return 1;
  return 1 + weight * (soft - d) / (soft - hard);
}

}  // namespace

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  const float t = len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Length();
}

NavGrid::NavGrid(Vec2 min, Vec2 max, float cellSize) : min_(min), cell_(cellSize) {
  width_ = std::max(1, int(std::ceil((max.x - min.x) / cellSize)));
  height_ = std::max(1, int(std::ceil((max.y - min.y) / cellSize)));
  land_.assign(std::size_t(width_) * height_, 0);
  clearance_.assign(land_.size(), kInf);
}

Vec2 NavGrid::Centre(int x, int z) const { return {min_.x + (x + 0.5f) * cell_, min_.y + (z + 0.5f) * cell_}; }

namespace {

// The box round a shape of a body standing at `position`, turned by `angle`
// as ShapeDistance turns it; false for a shape with no corners to bound.
bool ShapeBox(const engine::ShapeDesc& shape, Vec2 position, float angle, Vec2& lo, Vec2& hi) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float c2 = std::cos(shape.angle), s2 = std::sin(shape.angle);
  auto toWorld = [&](Vec2 p) {
    const Vec2 inBody = shape.offset + Vec2{p.x * c2 - p.y * s2, p.x * s2 + p.y * c2};
    return position + Vec2{inBody.x * c - inBody.y * s, inBody.x * s + inBody.y * c};
  };
  std::vector<Vec2> corners;
  switch (shape.kind) {
    case engine::ShapeDesc::Kind::Circle: {
      const Vec2 centre = toWorld({0, 0});
      lo = centre - Vec2{shape.radius, shape.radius};
      hi = centre + Vec2{shape.radius, shape.radius};
      return true;
    }
    case engine::ShapeDesc::Kind::Box: {
      const Vec2 h = shape.halfSize;
      corners = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      break;
    }
    case engine::ShapeDesc::Kind::Polygon: corners = shape.points; break;
  }
  if (corners.empty()) return false;
  lo = hi = toWorld(corners[0]);
  for (Vec2 p : corners) {
    const Vec2 w = toWorld(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return true;
}

}  // namespace

void NavGrid::CellOf(Vec2 p, int& x, int& z) const {
  x = std::clamp(int(std::floor((p.x - min_.x) / cell_)), 0, width_ - 1);
  z = std::clamp(int(std::floor((p.y - min_.y) / cell_)), 0, height_ - 1);
}

void NavGrid::AddLand(const engine::ShapeDesc& shape, const Placement& place) {
  if (Empty()) return;
  const float r = engine::BoundingRadius(shape);
  int x0, z0, x1, z1;
  CellOf(place.at - Vec2{r, r}, x0, z0);
  CellOf(place.at + Vec2{r, r}, x1, z1);
  // The cells of the shape's own box, a cell wider all round (so that no
  // rounding can leave out one the shape holds), inside the circle's: a long
  // beach's circle held several times its cells, each measured.
  const float angle = -place.heading * engine::kDegToRad;
  Vec2 lo, hi;
  if (ShapeBox(shape, place.at, angle, lo, hi)) {
    int bx0, bz0, bx1, bz1;
    CellOf(lo - Vec2{cell_, cell_}, bx0, bz0);
    CellOf(hi + Vec2{cell_, cell_}, bx1, bz1);
    x0 = std::max(x0, bx0), z0 = std::max(z0, bz0);
    x1 = std::min(x1, bx1), z1 = std::min(z1, bz1);
  }
  // As DistanceToShape(shape, place, point) measures, with the turn worked out once.
  const engine::ShapeDistance distance(shape, place.at, angle);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x)
      if (distance(Centre(x, z)) <= 0) land_[Index(x, z)] = 1;
}

void NavGrid::ComputeClearance() {
  // Two-pass chamfer distance from the land cells, in world units. Each row
  // takes the row before it in one pass the compiler can vectorise, then its
  // own neighbour in a second: the minimum of the same sums as neighbour by
  // neighbour, over the whole level's grid each time a level starts.
  const float d1 = cell_, d2 = cell_ * kSqrt2;
  const int w = width_;
  float* c = clearance_.data();
  for (std::size_t i = 0; i < land_.size(); ++i) c[i] = land_[i] ? 0 : kInf;
  auto fromRow = [&](float* row, const float* other) {
    row[0] = std::min(row[0], other[0] + d1);
    if (w > 1) row[0] = std::min(row[0], other[1] + d2);
    for (int x = 1; x + 1 < w; ++x)
      row[x] = std::min(std::min(row[x], other[x] + d1), std::min(other[x - 1] + d2, other[x + 1] + d2));
    if (w > 1) row[w - 1] = std::min(std::min(row[w - 1], other[w - 1] + d1), other[w - 2] + d2);
  };
  for (int z = 0; z < height_; ++z) {
    float* row = c + std::size_t(z) * w;
    if (z > 0) fromRow(row, row - w);
    for (int x = 1; x < w; ++x) row[x] = std::min(row[x], row[x - 1] + d1);
  }
  for (int z = height_ - 1; z >= 0; --z) {
    float* row = c + std::size_t(z) * w;
    if (z + 1 < height_) fromRow(row, row + w);
    for (int x = w - 2; x >= 0; --x) row[x] = std::min(row[x], row[x + 1] + d1);
  }
}

bool NavGrid::IsLand(Vec2 p) const {
  if (Empty()) return false;
  int x, z;
  CellOf(p, x, z);
  return land_[Index(x, z)] != 0;
}

float NavGrid::Clearance(Vec2 p) const {
  if (Empty()) return kInf;
  int x, z;
  CellOf(p, x, z);
  return clearance_[Index(x, z)];
}

float NavGrid::UnitCost(int x, int z, const NavTraveller& who, const std::vector<NavHazard>& hazards,
                        bool& forbidden) const {
  const int i = Index(x, z);
  const Vec2 c = Centre(x, z);
  float cost;
  forbidden = false;
  if (who.kind == NavTraveller::Kind::Walker) {
    cost = 1 / (land_[i] ? who.landSpeed : who.waterSpeed);
  } else {
    if (clearance_[i] < who.hardClearance) forbidden = true;
    cost = BandFactor(clearance_[i], who.hardClearance, who.softClearance, 3) / who.waterSpeed;
  }
  for (const NavHazard& h : hazards) {
    const float d = DistanceToSegment(c, h.from, h.to);
    if (d < h.hardRadius) forbidden = true;
    cost *= BandFactor(d, h.hardRadius, h.softRadius, 4);
  }
  return cost;
}

bool NavGrid::SegmentClear(Vec2 a, Vec2 b, const NavTraveller& who, const std::vector<NavHazard>& hazards) const {
  for (const NavHazard& h : hazards) {
    // Closest approach of two segments: enough to test the ends against the
    // other segment when they do not cross, and a crossing is always too near.
    const float d = std::min({DistanceToSegment(a, h.from, h.to), DistanceToSegment(b, h.from, h.to),
                              DistanceToSegment(h.from, a, b), DistanceToSegment(h.to, a, b)});
    const Vec2 r = b - a, s = h.to - h.from;
    const float den = r.x * s.y - r.y * s.x;
    bool crosses = false;
    if (std::fabs(den) > 1e-9f) {
      const Vec2 q = h.from - a;
      const float t = (q.x * s.y - q.y * s.x) / den, u = (q.x * r.y - q.y * r.x) / den;
      crosses = t >= 0 && t <= 1 && u >= 0 && u <= 1;
    }
    if (crosses || d < h.hardRadius) return false;
  }
  if (who.kind != NavTraveller::Kind::Boat || Empty()) return true;
  const float len = (b - a).Length();
  const int steps = std::max(1, int(std::ceil(len / (cell_ * 0.5f))));
  for (int k = 0; k <= steps; ++k) {
    const Vec2 p = a + (b - a) * (float(k) / float(steps));
    if (Clearance(p) < who.hardClearance) return false;
  }
  return true;
}

void NavGrid::BeginSearch() const {
  if (!cells_ || ++search_ == 0) {
    // First search, or the counter wrapped: every mark starts afresh.
    auto* fresh = static_cast<SearchCell*>(std::calloc(land_.size(), sizeof(SearchCell)));
    if (!fresh) throw std::bad_alloc();
    cells_.reset(fresh);
    search_ = 1;
    seenWalk_ = 0;
  }
}

NavGrid::SearchCell& NavGrid::Cell(int i) const {
  SearchCell& c = cells_[std::size_t(i)];
  if (c.search != search_) {
    c.search = search_;
    c.unit = -1;
    c.g = kInf;
    c.parent = -1;
    c.closed = false;
  }
  return c;
}

float NavGrid::CachedUnit(int x, int z, const Query& q) const {
  float& u = Cell(Index(x, z)).unit;
  if (u < 0) {
    bool forbidden = false;
    const float c = UnitCost(x, z, q.who, q.hazards, forbidden);
    u = forbidden ? 0 : c;
  }
  return u;
}

// A start or goal in a forbidden cell is moved to the nearest allowed one;
// the traveller leaves (or stops short) along the way the search found.
bool NavGrid::NearestAllowed(int x, int z, const Query& q, int& ox, int& oz) const {
  if (CachedUnit(x, z, q) > 0) {
    ox = x;
    oz = z;
    return true;
  }
  if (++seenWalk_ == 0) {
    for (std::size_t i = 0; i < land_.size(); ++i) cells_[i].seen = 0;
    seenWalk_ = 1;
  }
  auto seen = [&](int i) { return cells_[std::size_t(i)].seen == seenWalk_; };
  auto see = [&](int i) { cells_[std::size_t(i)].seen = seenWalk_; };
  std::queue<std::pair<int, int>> open;
  open.push({x, z});
  see(Index(x, z));
  while (!open.empty()) {
    auto [cx, cz] = open.front();
    open.pop();
    for (int k = 0; k < 8; ++k) {
      const int nx = cx + kDx[k], nz = cz + kDz[k];
      if (!Inside(nx, nz) || seen(Index(nx, nz))) continue;
      see(Index(nx, nz));
      if (CachedUnit(nx, nz, q) > 0) {
        ox = nx;
        oz = nz;
        return true;
      }
      open.push({nx, nz});
    }
  }
  return false;
}

bool NavGrid::Search(int ax, int az, int bx, int bz, const Query& q) const {
  const float minUnit = q.who.kind == NavTraveller::Kind::Walker ? 1 / std::max(q.who.landSpeed, q.who.waterSpeed)
                                                                 : 1 / q.who.waterSpeed;
  auto heuristic = [&](int x, int z) {
    const float dx = float(std::abs(x - bx)), dz = float(std::abs(z - bz));
    return (std::max(dx, dz) + (kSqrt2 - 1) * std::min(dx, dz)) * cell_ * minUnit;
  };

  // The heap's storage is kept from search to search; the order of pushes and
  // pops is that of a priority queue.
  using Item = std::pair<float, int>;
  std::vector<Item>& open = open_;
  open.clear();
  auto push = [&](Item item) {
    open.push_back(item);
    std::push_heap(open.begin(), open.end(), std::greater<>{});
  };
  const int startIndex = Index(ax, az), goalIndex = Index(bx, bz);
  Cell(startIndex).g = 0;
  push({heuristic(ax, az), startIndex});
  while (!open.empty()) {
    const int cur = open.front().second;
    std::pop_heap(open.begin(), open.end(), std::greater<>{});
    open.pop_back();
    SearchCell& here = Cell(cur);
    if (here.closed) continue;
    here.closed = true;
    ++expanded_;
    if (cur == goalIndex) return true;
    const int cx = cur % width_, cz = cur / width_;
    const float cu = CachedUnit(cx, cz, q);
    for (int k = 0; k < 8; ++k) {
      const int nx = cx + kDx[k], nz = cz + kDz[k];
      if (!Inside(nx, nz)) continue;
      const int ni = Index(nx, nz);
      if (Cell(ni).closed) continue;
      const float nu = CachedUnit(nx, nz, q);
      if (nu <= 0) continue;
      const bool diagonal = k >= 4;
      if (diagonal && (CachedUnit(cx + kDx[k], cz, q) <= 0 || CachedUnit(cx, cz + kDz[k], q) <= 0)) continue;
      const float step = (diagonal ? kSqrt2 : 1.0f) * cell_ * 0.5f * (cu + nu);
      const float gCur = cells_[std::size_t(cur)].g;
      SearchCell& next = Cell(ni);
      if (gCur + step < next.g) {
        next.g = gCur + step;
        next.parent = cur;
        push({next.g + heuristic(nx, nz), ni});
      }
    }
  }
  return false;
}

// Join cells that see each other, so long as the straight way is no dearer
// per unit than the cells it replaces: the soft bands keep their effect.
std::vector<Vec2> NavGrid::Straighten(const std::vector<Vec2>& pts, const Query& q) const {
  auto unitAt = [&](Vec2 p) {
    int x, z;
    CellOf(p, x, z);
    return CachedUnit(x, z, q);
  };
  // `worst` is the dearest unit cost among the points the way would replace.
  auto visible = [&](Vec2 a, Vec2 b, float worst) {
    const float len = (b - a).Length();
    const int steps = std::max(1, int(std::ceil(len / (cell_ * 0.5f))));
    for (int k = 1; k < steps; ++k) {
      const float u = unitAt(a + (b - a) * (float(k) / float(steps)));
      if (u <= 0 || u > worst * 1.001f) return false;
    }
    return true;
  };
  std::vector<Vec2> out{pts.front()};
  std::size_t anchor = 0;
  while (anchor + 1 < pts.size()) {
    std::size_t next = anchor + 1;
    float worst = std::max(unitAt(pts[anchor]), unitAt(pts[next]));
    while (next + 1 < pts.size()) {
      const float w = std::max(worst, unitAt(pts[next + 1]));
      if (!visible(pts[anchor], pts[next + 1], w)) break;
      worst = w;
      ++next;
    }
    out.push_back(pts[next]);
    anchor = next;
  }
  return out;
}

// The search in its stages: the cells of the ends (moved off forbidden ones),
// the cheapest way between them over the grid, then the way straightened.
std::vector<Vec2> NavGrid::FindPath(Vec2 start, Vec2 goal, const NavTraveller& who,
                                    const std::vector<NavHazard>& hazards) const {
  expanded_ = 0;
  if (Empty()) return {start, goal};
  BeginSearch();
  const Query q{who, hazards};

  int sx, sz, gx, gz, ax, az, bx, bz;
  CellOf(start, sx, sz);
  CellOf(goal, gx, gz);
  if (!NearestAllowed(sx, sz, q, ax, az) || !NearestAllowed(gx, gz, q, bx, bz)) return {};
  if (!Search(ax, az, bx, bz, q)) return {};

  std::vector<int> cells;
  for (int c = Index(bx, bz); c != -1; c = cells_[std::size_t(c)].parent) cells.push_back(c);
  std::reverse(cells.begin(), cells.end());

  std::vector<Vec2> pts;
  pts.reserve(cells.size() + 2);
  pts.push_back(start);
  if (ax != sx || az != sz) pts.push_back(Centre(ax, az));
  for (std::size_t i = 1; i + 1 < cells.size(); ++i) pts.push_back(Centre(cells[i] % width_, cells[i] / width_));
  pts.push_back(CachedUnit(gx, gz, q) > 0 ? goal : Centre(bx, bz));
  return Straighten(pts, q);
}

}  // namespace game
