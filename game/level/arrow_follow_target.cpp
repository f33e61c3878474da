/*
 * Steers the guidance arrow, turns a second object toward the selected boat, and pulses an
 * interface element. The arrow's target and follow point are plain fields: UpdateArrowTarget and
 * the two SetArrowPosition methods swap them, and Update reads them anew on each call. Start has
 * to take the target count before UpdateArrowTarget can advance.
 */
#include "game/level/arrow_follow_target.h"

#include "engine/tween/tween_system.h"
#include "game/core/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"

namespace game {

namespace {

// Leaves the rotation alone while there is nothing to face.
void Face(engine::Transform& t, const ObjRef& target) {
  if (engine::GameObject* o = target.Get()) t.LookAt(o->GetTransform().Position(), engine::Vec3::Up());
}

}  // namespace

void ArrowFollowTarget::Awake() { Instance = this; }

void ArrowFollowTarget::Start() {
  if (LevelsData* data = LevelsData::Instance) TotalTargets = int(data->ArrowTargets.size());
}

void ArrowFollowTarget::Update() {
  engine::Transform& t = GetTransform();
  Face(t, Target);
  if (engine::GameObject* follow = PositionToFollow.Get())
    t.SetPosition(follow->GetTransform().Position() + (IsBoatActive ? kBoatOffset : kThirdPersonOffset));
}

void ArrowFollowTarget::UpdateArrowTarget() {
  if (TargetIndex >= TotalTargets) return;
  LevelsData* data = LevelsData::Instance;
  // TotalTargets was counted once in Start, so the index is also held against the list as it is
  // now.
  if (!data || TargetIndex >= int(data->ArrowTargets.size())) return;
  const ObjRef& next = data->ArrowTargets[std::size_t(TargetIndex)];
  SetActive(next, true);
  Target = next;
  ++TargetIndex;
  // With three targets, the third call raises TargetIndex to 3 and switches the end zone on; a
  // fourth returns at the first check.
  if (TargetIndex == TotalTargets) SetActive(data->EndPoint, true);
}

void ArrowFollowTarget::SetArrowPositionOnBoat() {
  GameManager* gm = GameManager::Instance;
  const int boat = gm ? gm->SelectedBoatIndex() : -1;
  // Without a game manager the index is -1 and the former follow point stays.
  if (boat >= 0 && boat < kBoatCount) PositionToFollow = this->*kBoatPositions[std::size_t(boat)];
  IsBoatActive = true;
}

void ArrowFollowTarget::SetArrowPositionOnThirdPerson() {
  PositionToFollow = ThirdPersonPosition;
  IsBoatActive = false;
}

LookAt::LookAt() { SetEnabled(false); }

void LookAt::Start() {
  LevelManager* director = LevelManager::Instance;
  if (director) Target = director->SelectedBoat();
}

void LookAt::Update() { Face(GetTransform(), Target); }

void BubbleFastMine::OnEnable() { bubbleEffect1(); }

void BubbleFastMine::OnDisable() {
  engine::TweenSystem& tweens = engine::Tweens();
  // Either half of the pulse may be running, and its completion callback uses this object, so both
  // ids are killed.
  tweens.Kill(id1);
  tweens.Kill(id2);
}

void BubbleFastMine::bubbleEffect1() {
  engine::GameObject& obj = Owner();
  id1 = engine::ScaleTo(obj, obj.GetTransform().LocalScale() * kShrink, kStepSeconds, engine::Ease::InOutSine)
            .SetRealTime(true)
            .OnComplete([this] { bubbleEffect2(); })
            .Id();
}

void BubbleFastMine::bubbleEffect2() {
  engine::GameObject& obj = Owner();
  id2 = engine::ScaleTo(obj, obj.GetTransform().LocalScale() * kGrow, kStepSeconds, engine::Ease::InOutSine)
            .SetRealTime(true)
            .OnComplete([this] { bubbleEffect1(); })
            .Id();
}

}  // namespace game
