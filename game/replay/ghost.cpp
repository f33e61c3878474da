/*
 * Plays a recorded list of poses back as two see-through pictures, with a badge that points at one
 * of them. Spawn builds the objects, copies the look of the live boat and rescuer once, and notes
 * the fixed time as the start. After that, Update turns the fixed time passed since then into a
 * place in the pose list, blends the two poses around it and aims the badge.
 */
#include "game/replay/ghost.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/edge_indicator.h"
#include "engine/ui/world_picture.h"
#include "game/core/services.h"
#include "game/level/level_manager.h"

namespace game {

namespace {

// Dressed as `like` is now, see-through.
engine::GameObject& Figure(engine::Scene& scene, const char* name, engine::GameObject& parent,
                           const engine::GameObject* like) {
  engine::GameObject& figure = scene.CreateObject(name, &parent, false);
  // With no object to copy, or one without a WorldPicture, the figure gets an empty picture name
  // and a size of 1 by 1, so Update still has something to place.
  const auto* look = like ? like->GetComponent<engine::WorldPicture>() : nullptr;
  auto& picture = figure.AddComponent<engine::WorldPicture>(look ? look->Picture() : std::string(),
                                                            look ? look->Size() : engine::Vec2{1, 1},
                                                            look ? look->GetLayer() : engine::WorldPicture::Layer::Figure);
  picture.SetOpacity(Ghost::kOpacity);
  return figure;
}

// Pale, as the ghost is, and apart from the guidance's yellow and the danger's red.
constexpr engine::Color kBadgeColour{0.7f, 0.92f, 1.0f, 1};

// Turns the short way round: from 350 to 10, d is fmod(200, 360) - 180 = 20, so half way gives
// 360, not 180. The result is not wrapped back into 0 to 360.
float LerpAngle(float a, float b, float t) {
  float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
  return a + d * t;
}

}  // namespace

Ghost& Ghost::Spawn(engine::Runtime& rt, std::vector<ReplayPose> poses) {
  engine::Scene& scene = *rt.GetScenes().Active();
  engine::GameObject& root = scene.CreateObject("Ghost");
  const LevelManager* director = LevelManager::Instance;
  engine::GameObject& boat = Figure(scene, "GhostBoat", root, director ? director->SelectedBoat() : nullptr);
  engine::GameObject& rescuer =
      Figure(scene, "GhostRescuer", root, director ? director->ThirdPersonPlayer.Get() : nullptr);
  engine::GameObject& badge = scene.CreateObject("GhostIndicator", &root);
  auto& indicator = badge.AddComponent<engine::EdgeIndicator>(kBadgeColour);
  indicator.SetCaption(kCaption);
  indicator.SetCaptionOnTag(true);
  indicator.SetTargetRadius(3);
  Ghost& ghost = root.AddComponent<Ghost>();
  ghost.badge_ = &badge;
  ghost.poses_ = std::move(poses);
  ghost.startedAt_ = rt.GetClock().FixedTime();
  ghost.boat_ = &boat;
  ghost.rescuer_ = &rescuer;
  return ghost;
}

void Ghost::Update() {
  // Leaving here also keeps poses_.size() - 1 below from wrapping round.
  if (poses_.empty()) return;
  const double steps = (Rt().GetClock().FixedTime() - startedAt_) / engine::Clock::kFixedStep;
  // Twelve steps in, at is 2.4: i is 2, j is 3 and t is 0.4, between the poses of steps 10 and 15.
  // Past the end i and j are both the last pose and t is 0, so the ghost stands there.
  const double at = std::max(0.0, steps / Replay::kPoseEvery);
  const std::size_t i = std::min(poses_.size() - 1, std::size_t(at));
  const std::size_t j = std::min(poses_.size() - 1, i + 1);
  const float t = i == j ? 0.0f : float(at - double(i));
  const ReplayPose& a = poses_[i];
  const ReplayPose& b = poses_[j];
  auto place = [&](engine::GameObject* figure, bool shown, float ax, float az, float ayaw, float bx, float bz,
                   float byaw) {
    if (!figure) return;
    figure->SetActive(shown);
    if (!shown) return;
    figure->GetTransform().SetPosition({ax + (bx - ax) * t, 0, az + (bz - az) * t});
    figure->GetTransform().SetRotation(engine::Quat::Euler(0, LerpAngle(ayaw, byaw, t), 0));
  };
  // A figure that was not out at both ends of the span jumps rather than glides.
  place(boat_.Get(), a.boatShown, a.boatX, a.boatZ, a.boatYaw, b.boatShown ? b.boatX : a.boatX,
        b.boatShown ? b.boatZ : a.boatZ, b.boatShown ? b.boatYaw : a.boatYaw);
  place(rescuer_.Get(), a.rescuerShown, a.rescuerX, a.rescuerZ, a.rescuerYaw,
        b.rescuerShown ? b.rescuerX : a.rescuerX, b.rescuerShown ? b.rescuerZ : a.rescuerZ,
        b.rescuerShown ? b.rescuerYaw : a.rescuerYaw);
  if (engine::GameObject* badge = badge_.Get())
    if (auto* indicator = badge->GetComponent<engine::EdgeIndicator>()) {
      const LevelManager* director = LevelManager::Instance;
      const bool playing = director && !director->FadeOn() && Rt().GetClock().TimeScale() > 0 &&
                           (director->Phase() == PlayPhase::OnFoot || director->Phase() == PlayPhase::Boat);
      // The boat goes before the rescuer when the pose shows both.
      engine::GameObject* shown = a.boatShown ? boat_.Get() : a.rescuerShown ? rescuer_.Get() : nullptr;
      indicator->SetTarget(playing ? shown : nullptr);
      indicator->SetReckonedFrom(director ? director->ControlTarget() : nullptr);
    }
}

}  // namespace game
