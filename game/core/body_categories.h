#pragma once
// What the game's bodies are to each other, the one table the physics world is
// given (InstallServices). Boats hit land, walls and each other. The rescuer
// walks on land and swims in water, so only walls stop walkers. Water areas
// mark the sea and block nothing; swimming is wherever there is no land. Zones
// block nothing and report the boats and walkers that overlap them.
#include "engine/physics/collision_table.h"

namespace game {

struct Category {
  static constexpr engine::BodyCategory Boat = 0, Walker = 1, Land = 2, Water = 3, Wall = 4, Zone = 5;
};

namespace body_categories_detail {

constexpr engine::Color Rgb(int r, int g, int b, int a = 255) {
  return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

constexpr engine::CollisionTable MakeCollisionTable() {
  using engine::CategoryBit;
  using Look = engine::CategoryRule::Look;
  constexpr engine::Color edge = Rgb(20, 28, 40, 230), wall = Rgb(120, 124, 130), wallEdge = Rgb(70, 72, 78),
                          otherBody = Rgb(200, 200, 200);
  engine::CollisionTable t;
  auto rule = [&t](engine::BodyCategory c, std::uint16_t blocks, Look look, engine::Color fill, engine::Color edge) -> engine::CategoryRule& {
    engine::CategoryRule& r = t.rules[c];
    r.blocks = blocks, r.look = look, r.fill = fill, r.edge = edge;
    return r;
  };
  rule(Category::Boat, CategoryBit(Category::Boat) | CategoryBit(Category::Land) | CategoryBit(Category::Wall), Look::Body,
       Rgb(244, 244, 238), edge)
      .reported = true;
  rule(Category::Walker, CategoryBit(Category::Wall), Look::Body, Rgb(255, 132, 36), edge).reported = true;
  rule(Category::Land, CategoryBit(Category::Boat), Look::Land, Rgb(222, 196, 140), Rgb(186, 156, 100)).land = true;
  rule(Category::Water, 0, Look::Shallows, Rgb(58, 130, 180), Rgb(58, 130, 180));
  rule(Category::Wall, CategoryBit(Category::Boat) | CategoryBit(Category::Walker), Look::Wall, wall, wallEdge)
      .bodyFill = otherBody;
  engine::CategoryRule& zone = rule(Category::Zone, 0, Look::Wall, wall, wallEdge);
  zone.zone = true;
  zone.bodyFill = otherBody;
  t.landArea = Category::Land;
  t.wall = Category::Wall;
  t.zone = Category::Zone;
  return t;
}

}  // namespace body_categories_detail

inline constexpr engine::CollisionTable kCollisionTable = body_categories_detail::MakeCollisionTable();

}  // namespace game
