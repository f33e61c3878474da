#pragma once
// Short-lived dots thrown off by a thing: the spray of a swimmer, the wake of a
// boat, a splash, fireworks. The emitter lives on the object that throws them;
// the particles are moved here on game time and drawn by the window.
//
// World particles live on the x–z plane in world units and stay where they were
// thrown while their object moves on; canvas particles (fireworks over the
// interface) are in canvas units around the object's own interface position.
//
// They come from three sources that an emitter may mix: a steady `rate` while
// emitting, `perUnit` of its object's travel (a wake, none when at rest), and a
// `burst` on every activation, repeated every `burstEvery` seconds while active.
//
// The platform's quality level scales them: 0 (Low) throws none, 1 (Medium)
// half, 2 (High) all. The emitter's own seeded random source makes every run
// with the same seed throw the same particles.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/color.h"

namespace engine {

struct ParticleSettings {
  enum class Space { World, Canvas };
  Space space = Space::World;
  float rate = 0;
  float perUnit = 0;
  int burst = 0;
  float burstEvery = 0;
  // Each burst starts from its own point up to this far from the offset.
  float burstScatter = 0;
  int maxParticles = 200;
  // Where they start, in the object's frame, scattered up to `jitter` around it.
  Vec2 offset{};
  float jitter = 0;
  // Their direction in the object's frame (radians clockwise from its front,
  // so pi throws them astern), spread either side by `spread`.
  float direction = 0;
  float spread = 3.15f;
  // Half of them go the mirror way (-direction): the two arms of a wake.
  bool mirrored = false;
  float speed = 1, speedJitter = 0;
  float life = 1, lifeJitter = 0;
  // Units per second squared on the plane (world: x, z; canvas: x, y up).
  Vec2 gravity{};
  // The fraction of speed kept after one second.
  float keep = 1;
  float sizeStart = 0.3f, sizeEnd = 0.1f;
  Color colorStart = Color::White(), colorEnd = {1, 1, 1, 0};
  // Bursts pick their colour from these when any are given, one per burst.
  std::vector<Color> burstColors;
};

struct Particle {
  Vec2 position, velocity;
  float age = 0, life = 1;
  Color tint = Color::White();  // the burst's colour, multiplied into the fade
  float Progress() const { return life > 0 ? age / life : 1; }
};

class ParticleEmitter : public Behaviour {
 public:
  explicit ParticleEmitter(ParticleSettings settings, std::uint64_t seed = 1);

  const ParticleSettings& Settings() const { return settings_; }
  bool Emitting() const { return emitting_; }
  // The steady rate and the travel only throw particles while emitting; bursts
  // always do.
  void SetEmitting(bool on) { emitting_ = on; }
  void Burst(int count);
  void Seed(std::uint64_t seed) {
    seed_ = seed;
    if (random_) random_->Seed(seed);
  }

  const std::vector<Particle>& Particles() const { return particles_; }
  // The colour and size of a particle now.
  Color ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Moves and throws as Update does, over `seconds` of game time.
  void Advance(double seconds);

 private:
  int Quality() const;
  void Throw(int count, Color tint, Vec2 shift = {});
  Vec2 Here() const;
  float Heading() const;

  // The generator is made at the first particle thrown, from the seed given:
  // most emitters (a splash on every figure of every level) never throw one,
  // and its state is 2.5 kB, slow to seed.
  Random& Rng();

  ParticleSettings settings_;
  std::uint64_t seed_;
  std::unique_ptr<Random> random_;
  bool emitting_ = true;
  std::vector<Particle> particles_;
  double steadyOwed_ = 0, travelOwed_ = 0, sinceBurst_ = 0;
  bool placed_ = false;
  Vec2 lastHere_{};
  std::size_t burstsMade_ = 0;
};

}  // namespace engine
