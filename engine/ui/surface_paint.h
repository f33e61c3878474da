#pragma once
// The colours of a piece of land in the world view: its shapes filled with
// `fill`, edged with `edge`, and ringed on the water side by a band of `shore`
// (surf on a beach, wet sand round an island) `shoreWidth` world units wide.
// Land without one is drawn in plain sand.
#include "engine/core/behaviour.h"
#include "engine/core/color.h"

namespace engine {

class SurfacePaint : public Behaviour {
 public:
  SurfacePaint(Color fill, Color edge, Color shore, float shoreWidth)
      : fill_(fill), edge_(edge), shore_(shore), shoreWidth_(shoreWidth) {}
  Color Fill() const { return fill_; }
  Color Edge() const { return edge_; }
  Color Shore() const { return shore_; }
  float ShoreWidth() const { return shoreWidth_; }

 private:
  Color fill_, edge_, shore_;
  float shoreWidth_;
};

}  // namespace engine
