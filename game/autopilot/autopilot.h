#pragma once
// Plays the selected level the way a player would, through the Input service
// only: it follows the guidance arrow's target (the end zone once that is on),
// walking, swimming or driving whichever body the level has switched on, on a
// path around land (for the boat) and around the danger zones, which it keeps
// a margin from and, when they move, plans around again. It holds the boat
// still inside hold zones until they complete, waits out the fades, and presses
// Skip once level 1's tutorial is up. Everything it does follows from the scene
// and the game clock, so a run is repeatable.
//
// Step() runs once before every frame; the front end calls it (the headless
// driver's before-frame hook). Switching it off leaves the controls at rest.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/behaviour.h"
#include "engine/core/weak_ref.h"
#include "game/autopilot/nav_grid.h"

namespace engine {
struct BoatTuning;
class Collider;
class GameObject;
class Input;
class Runtime;
}  // namespace engine

namespace game {

class LevelManager;

class Autopilot {
 public:
  struct Settings {
    float cellSize = 1.5f;
    // Beyond a danger zone's own size: never closer than hardMargin, and only
    // when it saves a lot closer than softMargin.
    float hardMargin = 2.0f;
    float softMargin = 5.0f;
    // A moving danger zone is kept clear of where it will be this far ahead.
    float predictSeconds = 3.0f;
    // Least game time between two searches caused by a moving danger zone.
    double replanSeconds = 0.3;
  };

  enum class Activity { Idle, Waiting, Walking, Driving, Holding, Reversing };

  Autopilot() = default;
  explicit Autopilot(Settings settings) : settings_(settings) {}

  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }

  void Step(engine::Runtime& rt);

  Activity CurrentActivity() const { return activity_; }
  static std::string_view ToString(Activity activity);
  // Searches made so far, for tests and benchmarks.
  int Searches() const { return searches_; }

 private:
  struct TrackedHazard {
    engine::WeakRef<engine::GameObject> object;
    engine::Vec2 position{};
    engine::Vec2 velocity{};
    double seenAt = -1;
    float radius = 0;
  };
  enum class Mode { None, Walker, Boat };

  void Reset();
  // ColliderRadius(obj, true) of an object watched every frame, its colliders
  // found once: an object only ever gains behaviours, so a count that has not
  // moved means the same ones.
  float TriggerRadius(engine::GameObject& obj) const;
  const std::vector<const engine::Collider*>& CollidersOf(engine::GameObject& obj) const;
  // InnerRadius of a hold zone, from its colliders found once.
  float HoldRadius(engine::GameObject& zone) const;
  void BuildMap(LevelManager& director);
  void MeasureTravellers(LevelManager& director);
  void PressSkipWhenShown(engine::Runtime& rt);
  void UpdateHazards(engine::GameObject& level, double now);
  std::vector<NavHazard> HazardsFor(Mode mode, bool avoidDummyBoat, const engine::GameObject* target) const;
  bool PathStillClear(engine::Vec2 from, const std::vector<NavHazard>& hazards) const;
  void Plan(engine::Vec2 from, engine::Vec2 goal, const std::vector<NavHazard>& hazards, double now);
  void Walk(engine::Input& input, engine::Vec2 at, engine::Vec2 goal, const std::vector<NavHazard>& hazards);
  void Drive(engine::Input& input, engine::GameObject& boat, engine::Vec2 goal, float holdRadius, double now);
  // The stages of Drive and Step.
  void AdvanceAlongWay(engine::Vec2 at, float switchDistance);
  float WantedSpeed(engine::Vec2 at, engine::Vec2 aim, float err, float remaining,
                    const engine::BoatTuning& tuning) const;
  bool BackOffWhenStuck(engine::Input& input, float throttle, float v, float err, double now);
  LevelManager* DirectorToFollow(engine::Runtime& rt, engine::Input& input);
  static engine::GameObject* CurrentTarget();
  void PlanWhenDue(Mode mode, engine::GameObject& target, engine::Vec2 at, engine::Vec2 goal,
                   const std::vector<NavHazard>& hazards, double now);
  void Rest(engine::Input& input, Mode mode);

  Settings settings_;
  bool enabled_ = true;
  bool wasEnabled_ = false;
  Activity activity_ = Activity::Idle;
  int searches_ = 0;

  engine::WeakRef<engine::Behaviour> director_;
  bool skipPressed_ = false;
  NavGrid grid_;
  NavTraveller walker_, boat_;
  float boatRadius_ = 2;
  std::vector<TrackedHazard> hazards_;
  // The level's danger zones, found once per level: its tree is large (every
  // prop and picture) and its tags never change while it is played.
  engine::WeakRef<engine::GameObject> hazardLevel_;
  std::vector<engine::WeakRef<engine::GameObject>> hazardZones_;
  struct ColliderList {
    engine::WeakRef<engine::GameObject> object;
    std::size_t behaviours = 0;
    std::vector<const engine::Collider*> colliders;
  };
  mutable std::unordered_map<const engine::GameObject*, ColliderList> colliderLists_;

  Mode mode_ = Mode::None;
  engine::WeakRef<engine::GameObject> target_;
  std::vector<engine::Vec2> path_;
  std::size_t next_ = 0;
  double plannedAt_ = -1;
  bool holding_ = false;
  double slowSince_ = -1;
  double reverseUntil_ = -1;
  float reverseSteer_ = 0;
};

}  // namespace game
