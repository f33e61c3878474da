#pragma once
// A body is named by its slot and the slot's generation. Destroying a body bumps
// the generation, so an id kept past the body's end tests invalid instead of
// reaching whatever body reuses the slot.
#include <compare>
#include <cstdint>

namespace engine {

struct BodyId {
  std::uint32_t index = 0;
  // Generations start at 1: a default BodyId never names a live body.
  std::uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr auto operator<=>(const BodyId&) const = default;
};

}  // namespace engine
