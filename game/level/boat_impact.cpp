/*
 * Compares the hull's velocity with the one kept from the previous fixed step and answers a sharp
 * loss of speed with a sound and a rumble.
 */
#include "game/level/boat_impact.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "game/audio/sound_clips.h"
#include "game/level/rescue_cheer.h"

namespace game {

void BoatImpact::FixedUpdate() {
  auto* body = Owner().GetComponent<engine::RigidBody>();
  if (!body) return;
  const engine::Vec2 v = body->Velocity();
  const double now = engine::Runtime::Current().GetClock().FixedTime();
  // The change is measured between vectors, so the speeds are compared as well: a sudden push
  // forward is no bump.
  if (known_ && (last_ - v).Length() > kKnock && v.Length() < last_.Length() && now >= quietUntil_) {
    PlayEffectAt(SoundClips::kBoatHitLand, Owner().GetTransform().Position());
    if (auto* input = engine::Runtime::Current().FindService<engine::Input>())
      input->Rumble(std::clamp((last_ - v).Length() / kFullRumbleKnock, 0.3f, 1.0f), kRumbleSeconds);
    quietUntil_ = now + kQuietSeconds;
  }
  // Kept on quiet steps too, so each comparison spans one step.
  last_ = v;
  known_ = true;
}

}  // namespace game
