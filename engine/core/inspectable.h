#pragma once
// A behaviour that can describe itself in a state dump (headless "state" lines,
// tests). Widgets report their text, fill or value; a game service may report
// what it holds.
#include "engine/core/event_bus.h"

namespace engine {

class Inspectable {
 public:
  virtual ~Inspectable() = default;
  // Adds this behaviour's fields to `state`.
  virtual void Describe(Json& state) const = 0;
};

}  // namespace engine
