/*
 * Simulates short-lived particles and decides when new ones appear. OnEnable may start with a
 * burst; after that Update passes the clock's step to Advance, which ages and moves the living
 * particles, removes the expired ones, and then throws new ones for steady rate, travel and
 * repeated bursts. All sources end in Throw, which expects a count already scaled for quality.
 * Random draws come from one seeded generator, so their order is part of the result.
 */
#include "engine/media/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/platform.h"

namespace engine {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

ParticleEmitter::ParticleEmitter(ParticleSettings settings, std::uint64_t seed)
    : settings_(std::move(settings)), seed_(seed) {}

// Seed() called before the first draw only changes seed_, which is read here; later calls reseed
// the existing generator.
Random& ParticleEmitter::Rng() {
  if (!random_) random_ = std::make_unique<Random>(seed_);
  return *random_;
}

int ParticleEmitter::Quality() const {
  const Platform* p = Runtime::Current().FindService<Platform>();
  return p ? std::clamp(p->QualityLevel(), 0, 2) : 2;
}

Vec2 ParticleEmitter::Here() const {
  if (settings_.space == ParticleSettings::Space::Canvas) return {};
  const Vec3 p = GetTransform().Position();
  return {p.x, p.z};
}

float ParticleEmitter::Heading() const {
  if (settings_.space == ParticleSettings::Space::Canvas) return 0;
  return GetTransform().Rotation().YawDegrees() * kDegToRad;
}

void ParticleEmitter::Burst(int count) {
  Color tint = Color::White();
  if (!settings_.burstColors.empty()) tint = settings_.burstColors[burstsMade_++ % settings_.burstColors.size()];
  Vec2 shift{};
  if (settings_.burstScatter > 0)
    shift = {Rng().Range(-settings_.burstScatter, settings_.burstScatter),
             Rng().Range(-settings_.burstScatter, settings_.burstScatter)};
  const int q = Quality();
  // Medium quality rounds up, so a burst of 5 throws 3 and a burst of 1 still shows.
  Throw(q == 0 ? 0 : q == 1 ? (count + 1) / 2 : count, tint, shift);
}

void ParticleEmitter::Throw(int count, Color tint, Vec2 shift) {
  const float heading = Heading();
  const float s = std::sin(heading), c = std::cos(heading);
  // The object's frame to the plane: its front (+z local) turns clockwise by heading.
  auto toPlane = [&](Vec2 v) { return Vec2{v.x * c + v.y * s, -v.x * s + v.y * c}; };
  const Vec2 origin = Here() + toPlane(settings_.offset) + shift;
  // maxParticles caps the living total, not the count: with 195 alive and a limit of 200, a throw
  // of 20 adds 5 and the rest are dropped, not owed.
  for (int i = 0; i < count && int(particles_.size()) < settings_.maxParticles; ++i) {
    Particle p;
    const float r = settings_.jitter > 0 ? Rng().Range(0.0f, settings_.jitter) : 0.0f;
    const float a = Rng().Range(0.0f, 6.2831853f);
    p.position = origin + Vec2{r * std::cos(a), r * std::sin(a)};
    const float side = settings_.mirrored && Rng().Range(0, 2) == 1 ? -1.0f : 1.0f;
    const float dir = side * settings_.direction + Rng().Range(-settings_.spread, settings_.spread);
    // Held at zero, so a jitter larger than the speed cannot send a particle backwards.
    const float speed = std::max(0.0f, settings_.speed + Rng().Range(-settings_.speedJitter, settings_.speedJitter));
    p.velocity = toPlane({std::sin(dir) * speed, std::cos(dir) * speed});
    p.life = std::max(0.05f, settings_.life + Rng().Range(-settings_.lifeJitter, settings_.lifeJitter));
    p.tint = tint;
    particles_.push_back(p);
  }
}

// Clearing placed_ keeps a move made while disabled from counting as travel. The generator and
// burstsMade_ carry on, so burst colours continue in turn.
void ParticleEmitter::OnEnable() {
  placed_ = false;
  sinceBurst_ = 0;
  if (settings_.burst > 0) Burst(settings_.burst);
}

void ParticleEmitter::OnDisable() {
  particles_.clear();
  steadyOwed_ = travelOwed_ = 0;
}

void ParticleEmitter::Update() {
  // Particles are only ever looked at: without a view they are not simulated.
  const Platform* platform = Runtime::Current().FindService<Platform>();
  if (platform && !platform->HasView()) return;
  Advance(Runtime::Current().GetClock().DeltaTime());
}

void ParticleEmitter::Advance(double seconds) {
  const float dt = float(std::max(0.0, seconds));
  // Raising keep to the power of dt makes the drag independent of step length: a keep of 0.25 over
  // half a second leaves 0.5 of the speed, and two such steps leave 0.25.
  const float keep = std::pow(std::clamp(settings_.keep, 0.0f, 1.0f), dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + settings_.gravity * dt) * keep;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

  const int q = Quality();
  const Vec2 here = Here();
  const float travelled = placed_ ? std::hypot(here.x - lastHere_.x, here.y - lastHere_.y) : 0.0f;
  // Recorded before the quality check and even when not emitting, so that distance covered
  // meanwhile is not thrown as a wake later.
  lastHere_ = here;
  placed_ = true;
  if (q == 0) {
    particles_.clear();
    return;
  }
  const double share = q == 1 ? 0.5 : 1.0;
  if (emitting_) {
    steadyOwed_ += double(settings_.rate) * dt * share;
    // A jump (a respawn, a scene load) is not travel.
    if (travelled < 5.0f) travelOwed_ += double(settings_.perUnit) * travelled * share;
    // Only whole particles are thrown and the fractions stay owed. At full quality a rate of 10
    // with steps of 0.25 s owes 2.5, throws 2 and keeps 0.5; the next step reaches 3.0 and throws
    // 3.
    const int n = int(steadyOwed_) + int(travelOwed_);
    steadyOwed_ -= std::floor(steadyOwed_);
    travelOwed_ -= std::floor(travelOwed_);
    if (n > 0) Throw(n, Color::White());
  }
  if (settings_.burst > 0 && settings_.burstEvery > 0) {
    sinceBurst_ += dt;
    if (sinceBurst_ >= settings_.burstEvery) {
      // Subtracting instead of zeroing carries the overshoot, so the rhythm does not drift: at 2.1
      // s with a period of 2, 0.1 s is kept.
      sinceBurst_ -= settings_.burstEvery;
      Burst(settings_.burst);
    }
  }
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  const float t = std::clamp(p.Progress(), 0.0f, 1.0f);
  const Color& a = settings_.colorStart;
  const Color& b = settings_.colorEnd;
  return {Lerp(a.r, b.r, t) * p.tint.r, Lerp(a.g, b.g, t) * p.tint.g, Lerp(a.b, b.b, t) * p.tint.b,
          Lerp(a.a, b.a, t) * p.tint.a};
}

// Progress runs from 0 to 1 over the life, so sizes 0.3 to 0.1 give 0.2 halfway.
float ParticleEmitter::SizeOf(const Particle& p) const {
  return Lerp(settings_.sizeStart, settings_.sizeEnd, std::clamp(p.Progress(), 0.0f, 1.0f));
}

}  // namespace engine
