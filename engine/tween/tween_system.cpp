/*
 * Animates object positions and scales, or feeds a float to a callback, from reusable slots named
 * by index and generation. A start call takes a slot through Allocate and fills it in; from the
 * next frame on, Update steps it through Advance, which captures the start value once and writes
 * each result with Apply. Ended and killed tweens leave through MarkDying and Release, and release
 * waits for the end of the pass while Update is running. Handles find their tween through the
 * current runtime's system, so a stale one finds nothing.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

enum class Kind : std::uint8_t { MoveLocalY, Scale, Shake, Value };
// Dying slots are already invisible to Find but may not be reused until Release has cleared them.
enum class State : std::uint8_t { Free, Live, Dying };

constexpr std::size_t kMaxSlots = std::size_t(1) << TweenHandle::kIndexBits;

// NaN fails the comparison and infinity the second test, so both become 0, as negative times do.
double SanitizedSeconds(double s) { return s > 0 && std::isfinite(s) ? s : 0.0; }

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// A uniform height and a uniform angle spread directions evenly over the sphere, where three
// random components would crowd towards the corners of a cube.
Vec3 RandomDirection(Random& random) {
  float z = random.Range(-1.0f, 1.0f);
  float phi = random.Range(0.0f, 360.0f) * kDegToRad;
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// `dir` turned by up to `maxDegrees` about a random axis across it.
Vec3 Turn(Vec3 dir, float maxDegrees, Random& random) {
  Vec3 axis = Cross(dir, RandomDirection(random));
  // A random direction nearly parallel to `dir` leaves a cross product too short to serve as an
  // axis, so a fixed direction chosen by dir.x replaces it.
  if (axis.Length() < 1e-3f) axis = Cross(dir, std::abs(dir.x) < 0.9f ? Vec3::Right() : Vec3::Up());
  float angle = random.Range(-maxDegrees, maxDegrees) * kDegToRad;
  // NewShakeCycle feeds each result into the next turn, so normalising keeps rounding errors from
  // building up.
  return Quat::AxisAngle(axis, angle).Rotate(dir).Normalized();
}

// Null before the first tween has created the service: asking a handle something never creates it.
TweenSystem* CurrentSystem() {
  return Runtime::HasCurrent() ? Runtime::Current().FindService<TweenSystem>() : nullptr;
}

}  // namespace

struct TweenSystem::Tween {
  // Starts at 1 because generation 0 marks an empty handle.
  std::uint32_t generation = 1;
  State state = State::Free;
  Kind kind = Kind::Scale;
  TweenClock clock = TweenClock::Game;
  Ease ease = Ease::OutQuad;
  bool begun = false;
  bool snapping = false;
  bool fadeOut = true;
  int loops = 1;
  int vibrato = 10;
  float strength = 0;
  float randomness = 0;
  std::int64_t cycle = 0;
  std::int64_t startFrame = 0;
  double duration = 0;
  double delay = 0;
  double elapsed = 0;
  // Not owned. Begin and Apply dereference it, so OnDestroyed must run before the object's memory
  // goes.
  GameObject* owner = nullptr;
  // MoveLocalY uses only y of `from` and `to`, and Value only x.
  Vec3 from;
  Vec3 to;
  // Shake offsets at evenly spaced times of one cycle, zero at both ends.
  std::vector<Vec3> keys;
  std::function<void(float)> apply;
  std::function<void()> onComplete;
};

TweenSystem::TweenSystem(Runtime& runtime)
    : clock_(runtime.GetClock()), random_(runtime.GetRandom()), log_(runtime.GetLog()) {}

// Defined here because destroying the slots needs the complete Tween type.
TweenSystem::~TweenSystem() = default;

// --- slots ---------------------------------------------------------------------

TweenSystem::Tween* TweenSystem::Find(TweenHandle handle) {
  return const_cast<Tween*>(std::as_const(*this).Find(handle));
}

// The range test matters for handles built from arbitrary ids. The generation test rejects old
// ones: after slot 3 is released, a handle with generation 1 no longer matches the slot's
// generation 2.
const TweenSystem::Tween* TweenSystem::Find(TweenHandle handle) const {
  if (handle.Empty() || handle.Index() >= slots_.size()) return nullptr;
  const Tween& t = *slots_[handle.Index()];
  return t.state == State::Live && t.generation == handle.Generation() ? &t : nullptr;
}

TweenHandle TweenSystem::Allocate(GameObject& owner, float duration) {
  if (owner.IsDestroyed()) return {};
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    // Freed slots queue at the back and are taken from the front, so one slot's generations are
    // used up as slowly as possible.
    index = freeSlots_.front();
    freeSlots_.pop_front();
  } else if (slots_.size() < kMaxSlots) {
    index = std::uint32_t(slots_.size());
    // Each tween has its own allocation, so references held by Update and Advance survive when a
    // callback starts a tween and slots_ grows.
    slots_.push_back(std::make_unique<Tween>());
  } else {
    log_.Error("Tween on '" + owner.Path() + "' not started: " + std::to_string(kMaxSlots) +
               " tweens are already running");
    return {};
  }
  Tween& t = *slots_[index];
  // Resetting the slot would put its generation back to 1 and let old handles match again, so it
  // is carried across.
  const std::uint32_t generation = t.generation;
  t = Tween{};
  t.generation = generation;
  t.state = State::Live;
  t.owner = &owner;
  t.duration = SanitizedSeconds(duration);
  t.startFrame = clock_.FrameCount();
  ++perOwner_[&owner];
  ++liveCount_;
  return {index, generation};
}

// The slot must be live, or the counts would drop twice for one tween.
void TweenSystem::MarkDying(std::uint32_t index) {
  Tween& t = *slots_[index];
  t.state = State::Dying;
  --liveCount_;
  if (auto it = perOwner_.find(t.owner); it != perOwner_.end() && --it->second <= 0)
    perOwner_.erase(it);
  // During a pass the tween may be killed from inside its own `apply`, and Release would destroy
  // that function while it runs.
  if (dispatching_)
    dying_.push_back(index);
  else
    Release(index);
}

void TweenSystem::Release(std::uint32_t index) {
  Tween& t = *slots_[index];
  t.state = State::Free;
  // Wraps from 32767 to 1, skipping 0, so a live handle is never empty and its id stays a positive
  // int.
  t.generation = t.generation >= TweenHandle::kMaxGeneration ? 1 : t.generation + 1;
  // Captured state in callbacks goes now, not when the slot is next used.
  t.apply = nullptr;
  t.onComplete = nullptr;
  t.keys.clear();
  t.owner = nullptr;
  freeSlots_.push_back(index);
}

// Leaves the object at the last applied value and does not call onComplete.
bool TweenSystem::Kill(TweenHandle handle) {
  if (!Find(handle)) return false;
  MarkDying(handle.Index());
  return true;
}

int TweenSystem::KillAll(const GameObject& obj) {
  // MarkDying erases an owner's entry with its last tween, so this spares objects without tweens
  // the scan over every slot.
  if (!perOwner_.contains(&obj)) return 0;
  int killed = 0;
  for (std::uint32_t i = 0; i < slots_.size(); ++i) {
    const Tween& t = *slots_[i];
    if (t.state != State::Live || t.owner != &obj) continue;
    MarkDying(i);
    ++killed;
  }
  return killed;
}

void TweenSystem::OnDestroyed(GameObject& obj) { KillAll(obj); }

// --- starting --------------------------------------------------------------------

TweenHandle TweenSystem::MoveLocalY(GameObject& obj, float target, float duration, Ease ease,
                                    bool snapping) {
  TweenHandle h = Allocate(obj, duration);
  // An empty handle from Allocate finds nothing here and goes back to the caller as it is. The
  // start height is left to Begin, so a delayed tween starts from wherever the object is by then.
  if (Tween* t = Find(h)) {
    t->kind = Kind::MoveLocalY;
    t->to = {0, target, 0};
    t->ease = ease;
    t->snapping = snapping;
  }
  return h;
}

TweenHandle TweenSystem::ScaleTo(GameObject& obj, Vec3 target, float duration, Ease ease) {
  TweenHandle h = Allocate(obj, duration);
  if (Tween* t = Find(h)) {
    t->kind = Kind::Scale;
    t->to = target;
    t->ease = ease;
  }
  return h;
}

TweenHandle TweenSystem::ShakeScale(GameObject& obj, float duration, float strength, int vibrato,
                                    float randomness, bool fadeOut) {
  TweenHandle h = Allocate(obj, duration);
  if (Tween* t = Find(h)) {
    t->kind = Kind::Shake;
    // Linear time keeps the shake's evenly spaced keys evenly spaced on screen.
    t->ease = Ease::Linear;
    t->strength = std::isfinite(strength) ? std::abs(strength) : 0;
    t->vibrato = std::max(1, vibrato);
    t->randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0;
    t->fadeOut = fadeOut;
  }
  return h;
}

TweenHandle TweenSystem::Value(GameObject& owner, float from, float to, float duration,
                               std::function<void(float)> apply, Ease ease) {
  TweenHandle h = Allocate(owner, duration);
  if (Tween* t = Find(h)) {
    t->kind = Kind::Value;
    t->from = {from, 0, 0};
    t->to = {to, 0, 0};
    t->apply = std::move(apply);
    t->ease = ease;
  }
  return h;
}

// --- stepping ----------------------------------------------------------------------

void TweenSystem::Update() {
  const std::int64_t frame = clock_.FrameCount();
  dispatching_ = true;
  // Tweens started during this pass land beyond `count` or in freed slots; the
  // start-frame test keeps either kind still until the next frame.
  const std::size_t count = slots_.size();
  for (std::uint32_t i = 0; i < count; ++i) {
    Tween& t = *slots_[i];
    if (t.state != State::Live || t.startFrame == frame) continue;
    const double dt = t.clock == TweenClock::Real ? clock_.UnscaledDeltaTime() : clock_.DeltaTime();
    if (!Advance(t, dt)) continue;
    // Out of every lookup before the callback, which may start the next tween
    // on the same object or kill this one by a kept id.
    auto done = std::move(t.onComplete);
    MarkDying(i);
    if (done) done();
  }
  // Cleared before the releases: if destroying a callback's captures kills another tween, that one
  // is released directly instead of growing dying_ under the loop.
  dispatching_ = false;
  for (std::uint32_t i : dying_) Release(i);
  dying_.clear();
}

// True when the tween ended in this step.
bool TweenSystem::Advance(Tween& t, double dt) {
  if (t.delay > 0) {
    t.delay -= dt;
    if (t.delay > Clock::kEpsilon) return false;
    // Time left over from the delay goes into the first cycle: a delay of 0.10 and a step of 0.25
    // start it at 0.15.
    dt = std::max(0.0, -t.delay);
    t.delay = 0;
  }
  // The first step goes on even with dt at 0, so the start value is captured and applied; later, a
  // standing clock writes nothing.
  if (!t.begun) {
    Begin(t);
  } else if (dt <= 0) {
    return false;
  }
  t.elapsed += dt;

  // A long stall skips whole cycles instead of replaying each one.
  if (t.duration > 0 && t.elapsed > 2 * t.duration) {
    // One wrap is left to the loop below, which also renews shake keys. With duration 1, elapsed
    // 5.5 and endless loops, four cycles are skipped and 1.5 remains, which the loop turns into
    // 0.5.
    double whole = std::floor(t.elapsed / t.duration) - 1;
    if (t.loops >= 0) whole = std::min(whole, double(t.loops - 1 - t.cycle));
    if (whole > 0) {
      t.cycle += std::int64_t(whole);
      t.elapsed -= whole * t.duration;
    }
  }
  while (t.elapsed + Clock::kEpsilon >= t.duration) {
    if (t.loops >= 0 && t.cycle + 1 >= t.loops) {
      Apply(t, 1.0);
      // The callback in Apply may have killed this tween; reporting it as ended would then mark it
      // dying twice and run its onComplete.
      return t.state == State::Live;
    }
    ++t.cycle;
    t.elapsed = t.duration > 0 ? t.elapsed - t.duration : 0;
    // The epsilon can end a cycle slightly early, leaving a tiny negative remainder that must not
    // become negative progress.
    if (t.elapsed < Clock::kEpsilon) t.elapsed = 0;
    if (t.kind == Kind::Shake) NewShakeCycle(t);
    // A zero-length cycle would otherwise spin here forever with endless loops; this way it uses
    // up one cycle per step.
    if (t.duration <= 0) break;
  }
  Apply(t, t.duration > 0 ? t.elapsed / t.duration : 0);
  return false;
}

void TweenSystem::Begin(Tween& t) {
  t.begun = true;
  Transform& tr = t.owner->GetTransform();
  switch (t.kind) {
    case Kind::MoveLocalY: t.from = {0, tr.LocalPosition().y, 0}; break;
    case Kind::Scale: t.from = tr.LocalScale(); break;
    case Kind::Shake:
      t.from = tr.LocalScale();
      NewShakeCycle(t);
      break;
    case Kind::Value: break;
  }
}

void TweenSystem::NewShakeCycle(Tween& t) {
  // Vibrato counts points per second: 10 over 0.5 seconds gives 5 points and, with the zero ends,
  // 7 keys. Fading then scales them from 5/6 down to 1/6.
  const int points = std::max(1, int(std::lround(t.vibrato * t.duration)));
  t.keys.assign(std::size_t(points) + 2, Vec3{});
  Vec3 dir = RandomDirection(random_);
  for (int i = 1; i <= points; ++i) {
    const float fade = t.fadeOut ? 1 - float(i) / float(points + 1) : 1;
    t.keys[std::size_t(i)] = dir * (t.strength * fade);
    // Negating first swings each point to the opposite side; randomness 0 shakes along one line.
    dir = Turn(-dir, t.randomness, random_);
  }
}

void TweenSystem::Apply(Tween& t, double progress) {
  const bool end = progress >= 1;
  const float e = Evaluate(t.ease, float(progress));
  Transform& tr = t.owner->GetTransform();
  switch (t.kind) {
    case Kind::MoveLocalY: {
      // The end takes the target itself, since from + (to - from) can miss it by a rounding error.
      float y = end ? t.to.y : t.from.y + (t.to.y - t.from.y) * e;
      if (t.snapping) y = std::round(y);
      // Read afresh on each step so that x and z changed by other code are kept.
      Vec3 p = tr.LocalPosition();
      p.y = y;
      tr.SetLocalPosition(p);
      break;
    }
    case Kind::Scale: tr.SetLocalScale(end ? t.to : Lerp(t.from, t.to, e)); break;
    case Kind::Shake: {
      Vec3 offset;
      if (!end && t.keys.size() >= 2) {
        const float pos = e * float(t.keys.size() - 1);
        // The cap keeps i + 1 inside the keys when `pos` reaches the last one.
        const std::size_t i = std::min(std::size_t(pos), t.keys.size() - 2);
        offset = Lerp(t.keys[i], t.keys[i + 1], pos - float(i));
      }
      tr.SetLocalScale(t.from + offset);
      break;
    }
    case Kind::Value:
      if (t.apply) t.apply(end ? t.to.x : t.from.x + (t.to.x - t.from.x) * e);
      break;
  }
}

// --- handles and helpers -------------------------------------------------------------

TweenHandle TweenHandle::FromId(int id) {
  if (id <= 0) return {};
  const auto bits = std::uint32_t(id);
  // Undoes Id: 131075 is 2 * 65536 + 3, so index 3 and generation 2. Ids below 65536 give
  // generation 0, an empty handle.
  return {bits & ((1u << kIndexBits) - 1), bits >> kIndexBits};
}

bool TweenHandle::IsActive() const {
  TweenSystem* s = CurrentSystem();
  return s && s->IsActive(*this);
}

bool TweenHandle::Kill() const {
  TweenSystem* s = CurrentSystem();
  return s && s->Kill(*this);
}

// Null for an ended tween, which is how the setters below do nothing yet still return the handle
// for chaining.
TweenSystem::Tween* TweenSystem::FindCurrent(TweenHandle handle) {
  TweenSystem* s = CurrentSystem();
  return s ? s->Find(handle) : nullptr;
}

const TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) const {
  if (auto* t = TweenSystem::FindCurrent(*this)) t->onComplete = std::move(fn);
  return *this;
}

const TweenHandle& TweenHandle::SetEase(Ease ease) const {
  if (auto* t = TweenSystem::FindCurrent(*this)) t->ease = ease;
  return *this;
}

const TweenHandle& TweenHandle::SetLoops(int loops) const {
  // Zero loops still plays one cycle, and any negative count means endless.
  if (auto* t = TweenSystem::FindCurrent(*this)) t->loops = loops < 0 ? -1 : std::max(1, loops);
  return *this;
}

const TweenHandle& TweenHandle::SetUpdate(TweenClock clock) const {
  if (auto* t = TweenSystem::FindCurrent(*this)) t->clock = clock;
  return *this;
}

const TweenHandle& TweenHandle::SetDelay(double seconds) const {
  // Ignored once the first cycle has begun; during the wait it replaces the time remaining.
  if (auto* t = TweenSystem::FindCurrent(*this); t && !t->begun) t->delay = SanitizedSeconds(seconds);
  return *this;
}

// Creates the service on first use and needs a current runtime, unlike the handle calls, which
// check for one.
TweenSystem& Tweens() {
  Runtime& rt = Runtime::Current();
  if (TweenSystem* s = rt.FindService<TweenSystem>()) return *s;
  return rt.AddService(std::make_unique<TweenSystem>(rt));
}

TweenHandle MoveLocalY(GameObject& obj, float target, float duration, Ease ease, bool snapping) {
  return Tweens().MoveLocalY(obj, target, duration, ease, snapping);
}

TweenHandle ScaleTo(GameObject& obj, Vec3 target, float duration, Ease ease) {
  return Tweens().ScaleTo(obj, target, duration, ease);
}

TweenHandle ShakeScale(GameObject& obj, float duration, float strength, int vibrato,
                       float randomness, bool fadeOut) {
  return Tweens().ShakeScale(obj, duration, strength, vibrato, randomness, fadeOut);
}

}  // namespace engine
