/*
 * Takes ownership of an image's sprite and bounds its fill.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/media/sprite.h"

namespace engine {

void Image::SetSprite(Sprite sprite) {
  sprite_ = std::make_shared<const Sprite>(std::move(sprite));
}

void Image::SetFillAmount(float amount) {
  // NaN fails the comparison and so becomes 0.
  fillAmount_ = amount > 0 ? std::min(amount, 1.0f) : 0.0f;
}

}  // namespace engine
