#include "game/level/hazard_watch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/edge_indicator.h"
#include "engine/ui/view_camera.h"
#include "game/audio/sound_clips.h"
#include "game/audio/sound_manager.h"
#include "game/core/play_state.h"
#include "game/level/rescue_cheer.h"
#include "game/level/view_subjects.h"

namespace game {

float HazardWatch::RadiusOf(const engine::GameObject& zone) {
  if (auto* c = zone.GetComponent<engine::CircleCollider>()) return c->Radius();
  if (auto* b = zone.GetComponent<engine::BoxCollider>()) return 0.5f * std::hypot(b->Size().x, b->Size().y);
  return 5;
}

bool HazardWatch::InView(engine::Vec3 where) {
  engine::ViewCamera* camera = engine::FindViewCamera(engine::Runtime::Current());
  if (!camera) return false;
  const engine::Vec2 c = engine::GroundPointOf(camera->Owner().GetTransform());
  // A view 32 wide reaches 16 to either side and 9 up and down.
  const float halfW = camera->ViewWidth() * 0.5f, halfH = halfW * 9.0f / 16.0f;
  return std::fabs(where.x - c.x) <= halfW && std::fabs(where.z - c.y) <= halfH;
}

void HazardWatch::LateUpdate() {
  auto* badge = Owner().GetComponent<engine::EdgeIndicator>();
  const PlayState* director = PlayState::Current();
  engine::GameObject* player = director ? director->ControlTarget() : nullptr;
  // Paused, the pause menu covers the view and the badge would sit on it.
  const bool playing = director && player && !director->FadeOn() &&
                       engine::Runtime::Current().GetClock().TimeScale() > 0 &&
                       (director->Phase() == PlayPhase::OnFoot || director->Phase() == PlayPhase::Boat);
  engine::GameObject* nearest = nullptr;
  float best = 0;
  std::vector<std::pair<float, engine::GameObject*>> reach;
  if (playing) {
    const engine::Vec3 p = player->GetTransform().Position();
    for (const ObjRef& ref : Hazards) {
      engine::GameObject* h = ref.Get();
      if (!h || !h->ActiveInHierarchy()) continue;
      const engine::Vec3 q = h->GetTransform().Position();
      const float d = std::hypot(q.x - p.x, q.z - p.z);
      // One in reach stays so a little beyond it: a danger pacing the player
      // at the edge of its reach would come and go every frame.
      const bool was = std::find(inReach_.begin(), inReach_.end(), h) != inReach_.end();
      if (d > WarnDistance(RadiusOf(*h)) + (was ? kLeaveMargin : 0.0f)) continue;
      reach.emplace_back(d, h);
      if (!nearest || d < best) nearest = h, best = d;
    }
  }
  std::sort(reach.begin(), reach.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  inReach_.clear();
  for (const auto& r : reach) inReach_.push_back(r.second);
  warned_ = nearest;
  if (badge) {
    std::vector<std::pair<engine::Vec2, engine::Vec2>> keepOff;
    if (playing) {
      const engine::RigidBody* rb = player->GetComponent<engine::RigidBody>();
      const engine::Vec2 velocity = rb && !rb->Body().IsNull() ? rb->Velocity() : engine::Vec2{};
      const ViewSubjects subjects = SubjectsOf(*player, velocity, nullptr, this,
                                               director->Phase() == PlayPhase::Boat ? Obstacles : ObjRefs{});
      for (const GroundBox& b : subjects.dangers) keepOff.emplace_back(b.min, b.max);
    }
    badge->SetKeepOff(std::move(keepOff));
    badge->SetTarget(nearest);
    badge->SetReckonedFrom(player);
    // Its tag keeps clear of all that is drawn of it: a whale is drawn far
    // longer than the zone that catches the player.
    if (nearest) {
      const GroundBox drawn = DrawnExtentOf(*nearest);
      const engine::Vec2 half = (drawn.max - drawn.min) * 0.5f;
      badge->SetTargetRadius(std::max({RadiusOf(*nearest), half.x, half.y}));
      badge->SetTargetHalfSize(half);
    }
  }
  // Heard while out of sight as the danger comes into reach and again,
  // louder, each time it closes in past another of kCloserSteps of its
  // reach: a warning is for what the player is not looking at.
  if (!nearest) {
    sounded_ = nullptr;
    return;
  }
  const float edge = WarnDistance(RadiusOf(*nearest));
  const float closeness = edge > 0 ? std::clamp(1.0f - best / edge, 0.0f, 1.0f) : 1.0f;
  int step = 0;
  while (step < int(std::size(kCloserSteps)) && closeness >= kCloserSteps[std::size_t(step)]) ++step;
  if (sounded_.Get() != nearest) soundedStep_ = -1;
  if (step > soundedStep_ && !InView(nearest->GetTransform().Position())) {
    sounded_ = nearest;
    soundedStep_ = step;
    if (SoundManager* sound = SoundManager::Instance)
      sound->PlayWarningAt(SoundClips::kHazardWarning, nearest->GetTransform().Position(), HazardWarningGain(closeness));
  }
}

}  // namespace game
