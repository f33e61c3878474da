#include "engine/media/sprite.h"

#include <algorithm>

namespace engine {

namespace {

// The rect is kept inside the texture so a renderer can sample it without checks.
PixelRect ClampToTexture(PixelRect rect, const Texture* texture) {
  if (!texture) return {};
  PixelRect out;
  out.x = std::clamp(rect.x, 0, texture->Width());
  out.y = std::clamp(rect.y, 0, texture->Height());
  out.width = std::clamp(rect.width, 0, texture->Width() - out.x);
  out.height = std::clamp(rect.height, 0, texture->Height() - out.y);
  return out;
}

// Written so that NaN lands on 0 instead of passing through.
float ToUnit(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }

}  // namespace

Sprite::Sprite(std::shared_ptr<const Texture> texture, PixelRect rect, Vec2 pivot,
               float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(ClampToTexture(rect, texture_.get())),
      pivot_(ToUnit(pivot.x), ToUnit(pivot.y)),
      pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : kDefaultPixelsPerUnit) {}

Sprite Sprite::Create(std::shared_ptr<const Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  PixelRect whole;
  if (texture) whole = {0, 0, texture->Width(), texture->Height()};
  return Sprite(std::move(texture), whole, pivot, pixelsPerUnit);
}

Vec2 Sprite::Size() const {
  return {static_cast<float>(rect_.width) / pixelsPerUnit_,
          static_cast<float>(rect_.height) / pixelsPerUnit_};
}

}  // namespace engine
