#pragma once
// What bodies are to each other. A body's category is a small number that the
// game names and gives its meaning in one table, handed to the physics world
// when the game sets its runtime up: what each category stops, whether zones
// report it, whether it is the land the swimmer stands on, and how the window
// draws a plain shape of it (one without a picture). The engine names none.
#include <array>
#include <cstdint>

#include "engine/core/color.h"

namespace engine {

using BodyCategory = std::uint8_t;

constexpr std::uint16_t CategoryBit(BodyCategory c) { return std::uint16_t(1u << c); }

struct CategoryRule {
  // The categories (CategoryBit) this one stops and is stopped by. Box2D asks
  // both sides, so the game keeps the matrix symmetric.
  std::uint16_t blocks = 0;
  // A zone's shapes are all sensors: it blocks nothing and reports the bodies
  // of `reported` categories that overlap it.
  bool zone = false;
  bool reported = false;
  // IsOnLand counts the shapes of this category.
  bool land = false;
  // Where and in what colours the window draws a plain shape of it; a moving
  // body of the Wall look is filled with `bodyFill`.
  enum class Look : std::uint8_t { Land, Shallows, Wall, Body };
  Look look = Look::Wall;
  Color fill, edge, bodyFill;
};

struct CollisionTable {
  static constexpr int kCategories = 16;
  std::array<CategoryRule, kCategories> rules{};
  // The categories of the bodies the physics system makes for objects without
  // a RigidBody: solid colliders with a LandArea, solid colliders alone, and
  // trigger colliders.
  BodyCategory landArea = 0, wall = 0, zone = 0;

  constexpr const CategoryRule& Rule(BodyCategory c) const { return rules[c < kCategories ? c : 0]; }
};

}  // namespace engine
