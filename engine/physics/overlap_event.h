#pragma once
// A boat or walker entering, staying in or leaving a zone. Each fixed step
// reports Enter for a pair that began overlapping, Stay once for each pair that
// overlapped before and still does, and Exit for a pair that ended.
#include "engine/physics/body_id.h"

namespace engine {

struct OverlapEvent {
  enum Kind : std::uint8_t { Enter, Stay, Exit };

  BodyId body{};
  BodyId zone{};
  Kind kind = Enter;

  constexpr bool operator==(const OverlapEvent&) const = default;
};

const char* ToString(OverlapEvent::Kind kind);

}  // namespace engine
