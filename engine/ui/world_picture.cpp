#include "engine/ui/world_picture.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"

namespace engine {

WorldPicture::WorldPicture(std::string picture, Vec2 size, Layer layer)
    : picture_(std::move(picture)), size_(size), layer_(layer) {}

const std::string& WorldPicture::Picture() const {
  if (!current_ || current_->frames.empty()) return picture_;
  const double frame = std::floor(clock_ * double(current_->fps));
  const auto n = double(current_->frames.size());
  return current_->frames[std::size_t(frame - std::floor(frame / n) * n)];
}

void WorldPicture::AddAnimation(std::string name, std::vector<std::string> frames, float framesPerSecond) {
  animations_.push_back({std::move(name), std::move(frames), framesPerSecond});
  // The vector may have moved what current_ pointed at.
  const std::string playing = playing_;
  playing_.clear();
  Play(playing);
}

void WorldPicture::Play(const std::string& name) {
  if (name == playing_ && (current_ || name.empty())) return;
  playing_ = name;
  current_ = nullptr;
  for (const Animation& a : animations_)
    if (a.name == name) current_ = &a;
  clock_ = 0;
  if (current_) SetUpdateWanted(true);
}

void WorldPicture::SetFill(const Image* gauge, std::string picture) {
  gauge_ = gauge;
  fillPicture_ = std::move(picture);
}

float WorldPicture::Fill() const {
  const Image* gauge = gauge_.Get();
  return gauge ? gauge->FillAmount() : -1.0f;
}

void WorldPicture::Update() {
  // Most pictures stand still: they leave the frame's walk until an animation
  // or a heading gives them work again.
  if (!current_ && !facesMotion_) {
    SetUpdateWanted(false);
    return;
  }
  clock_ += Runtime::Current().GetClock().DeltaTime();
  if (!facesMotion_) return;
  const Vec3 p = GetTransform().Position();
  const Vec2 now{p.x, p.z};
  const Vec2 step = now - lastPosition_;
  // Standing still keeps the last heading rather than snapping to north.
  if (moved_ && (step.x * step.x + step.y * step.y) > 1e-8f) motionHeading_ = std::atan2(step.x, step.y);
  lastPosition_ = now;
  moved_ = true;
}

}  // namespace engine
