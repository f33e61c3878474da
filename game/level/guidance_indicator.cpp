#include "game/level/guidance_indicator.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/ui/edge_indicator.h"
#include "engine/ui/world_picture.h"
#include "game/core/game_manager.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/view_subjects.h"
#include "game/core/play_state.h"

namespace game {

namespace {

// Nothing to point at while the view is faded, while the pause menu covers it
// or once the level is over.
bool Hidden() {
  const PlayState* director = PlayState::Current();
  return (director && (director->FadeOn() || director->Phase() == PlayPhase::Outcome)) ||
         engine::Runtime::Current().GetClock().TimeScale() == 0;
}

}  // namespace

void GuidanceIndicator::LateUpdate() {
  auto* indicator = Owner().GetComponent<engine::EdgeIndicator>();
  if (!indicator) return;
  const ArrowFollowTarget* arrow = ArrowFollowTarget::Instance;
  if (!arrow || Hidden()) {
    indicator->SetTarget(nullptr);
    return;
  }
  engine::GameObject* target = arrow->Target.Get();
  indicator->SetTarget(target);
  indicator->SetReckonedFrom(arrow->PositionToFollow.Get());
  if (!target) return;
  const auto caption = Captions.find(target->Tag());
  indicator->SetCaption(caption != Captions.end() ? caption->second : std::string());
  indicator->SetTargetRadius(ReachOf(*target));
  // A target coming into the view at its side gets its tag as soon as a
  // little of what is drawn for it shows, not an edge badge over that part.
  const GroundBox drawn = DrawnExtentOf(*target);
  indicator->SetTargetHalfSize((drawn.max - drawn.min) * 0.5f);
}

float ReachOf(const engine::GameObject& obj) {
  float reach = 0;
  if (auto* c = obj.GetComponent<engine::CircleCollider>()) reach = std::max(reach, c->Radius());
  if (auto* b = obj.GetComponent<engine::BoxCollider>())
    reach = std::max(reach, 0.5f * std::max(b->Size().x, b->Size().y));
  for (const engine::GameObject* o = &obj; o; o = o->Children().empty() ? nullptr : o->Children().front())
    if (auto* p = o->GetComponent<engine::WorldPicture>()) reach = std::max(reach, 0.5f * std::max(p->Size().x, p->Size().y));
  return reach > 0 ? reach : 2.0f;
}

}  // namespace game
