#pragma once
// Shows its object in the window's top-down world view: a dot, a box or an
// arrow, the box and the arrow turned with the object's heading, with an
// optional label. Objects with colliders are drawn from their shapes already;
// the marker is for the rest (people in the water, the guidance arrow, props).
// The headless driver reports the label in state dumps.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/inspectable.h"
#include "engine/core/math.h"
#include "engine/core/color.h"

namespace engine {

class WorldMarker : public Behaviour, public Inspectable {
 public:
  // Arrows are pointers: drawn one length ahead of the object, over everything
  // else in the world.
  enum class Shape { Dot, Square, Arrow };
  WorldMarker() = default;
  // `size` is the diameter in world units.
  WorldMarker(Color color, float size, Shape shape = Shape::Dot, std::string label = {})
      : color_(color), size_(size), shape_(shape), label_(std::move(label)) {}

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Size() const { return size_; }
  void SetSize(float size) { size_ = size; }
  // A Square's width (x) and length (z) when they differ; zero means Size()
  // square.
  Vec2 Extent() const { return extent_; }
  void SetExtent(Vec2 widthLength) { extent_ = widthLength; }
  Shape GetShape() const { return shape_; }
  void SetShape(Shape shape) { shape_ = shape; }
  const std::string& Label() const { return label_; }
  void SetLabel(std::string label) { label_ = std::move(label); }

  void Describe(Json& state) const override { state["marker"] = label_; }

 private:
  Color color_ = Color::White();
  float size_ = 1.0f;
  Vec2 extent_{};
  Shape shape_ = Shape::Dot;
  std::string label_;
};

}  // namespace engine
