#pragma once
// Seeded random ranges; the headless driver's --seed makes runs repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void Seed(std::uint64_t seed) { gen_.seed(seed); }
  // Integers from min inclusive to max exclusive; min when the range is empty.
  int Range(int min, int maxExclusive);
  // Floats from min to max inclusive.
  float Range(float min, float max);

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
