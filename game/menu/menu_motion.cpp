/*
 * Moves the menu's decorations on real time and picks the frame rate cap that suits what is
 * moving. Bob records its object's place, scale and image colour in Awake, then works out each
 * frame afresh from those and the clock, so no error builds up. MenuCalm compares each watched
 * object with its sample from the frame before and sets the cap from the result.
 */
#include "game/menu/menu_motion.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/draw_rate_cap.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace game {

namespace {

constexpr float kTurn = 6.2831853f;

// Whether any of the object lies on the canvas: its place, moved by its size.
bool OnCanvas(const engine::GameObject& obj) {
  // An object without a UiRect counts as a point. On a canvas 1000 wide, an object 200 wide
  // centred at x = 590 is still on it, as 590 - 100 < 500; at 600 it only touches the edge and is
  // off.
  const engine::Vec2 c = engine::CanvasCenter(obj);
  const auto* rect = obj.GetComponent<engine::UiRect>();
  const engine::Vec2 half = rect ? rect->CanvasSize() * 0.5f : engine::Vec2{0, 0};
  return std::abs(c.x) - half.x < engine::kCanvasSize.x * 0.5f && std::abs(c.y) - half.y < engine::kCanvasSize.y * 0.5f;
}

}  // namespace

void Bob::Awake() {
  base_ = Owner().GetTransform().LocalPosition();
  baseScale_ = Owner().GetTransform().LocalScale();
  if (Pulse) pulseBase_ = Pulse->GetColor();
}

void Bob::LateUpdate() {
  const float t = float(engine::Runtime::Current().GetClock().RealTime());
  // With Period 4 and Phase 0.25, one second in gives (0.25 + 0.25) turns, half a circle.
  const float a = (t / (Period > 0 ? Period : 1) + Phase) * kTurn;
  engine::Vec3 p = base_;
  // The sideways swing runs at half the speed of the vertical one, so with both set the object
  // traces a figure of eight over two periods.
  p.x += Swing.x * std::sin(a * 0.5f);
  p.y += Swing.y * std::sin(a);
  if (const engine::GameObject* panel = RideOn.Get()) p.y += panel->GetTransform().LocalPosition().y;
  engine::Transform& tr = Owner().GetTransform();
  tr.SetLocalPosition(p);
  if (Breath != 0) tr.SetLocalScale(baseScale_ * (1 + Breath * std::sin(a)));
  if (Pulse) {
    engine::Color c = pulseBase_;
    // Maps the sine's -1 to 1 onto PulseLow to 1: with PulseLow 0.5 the share runs from 0.5
    // through 0.75 to 1.
    const float share = PulseLow + (1 - PulseLow) * 0.5f * (1 + std::sin(a));
    c.a = pulseBase_.a * share;
    Pulse->SetColor(c);
  }
}

void MenuCalm::LateUpdate() {
  if (!Cap) return;
  seen_.resize(Watch.size());
  bool moving = false;
  for (std::size_t i = 0; i < Watch.size(); ++i) {
    const engine::GameObject* obj = Watch[i].Get();
    if (!obj) continue;
    const Seen now{obj->GetTransform().LocalPosition(), obj->GetTransform().LocalScale()};
    const bool moved = !(now.position == seen_[i].position) || !(now.scale == seen_[i].scale);
    // The sample below is refreshed even when the object is hidden or off the canvas, so its
    // return is not compared with an old place.
    if (moved && obj->ActiveInHierarchy() && now.scale.x != 0 && OnCanvas(*obj)) moving = true;
    seen_[i] = now;
  }
  bool covered = false;
  for (const ObjRef& cover : Covers)
    if (const engine::GameObject* obj = cover.Get(); obj && obj->ActiveInHierarchy())
      covered = covered || obj->GetTransform().LocalScale().x >= 1;
  // Movement goes before a cover: a watched object moving on the canvas lifts the cap even while a
  // cover is up.
  Cap->SetFramesPerSecond(moving ? 0 : covered ? CoveredRate : CalmRate);
}

}  // namespace game
