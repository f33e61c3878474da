/*
 * Takes over decoded pixels and fits the buffer to the picture's dimensions.
 */
#include "engine/media/texture.h"

#include <algorithm>

namespace engine {

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::move(rgba)) {
  // Extra bytes are cut: 2 by 1 keeps 8. Widening first avoids int overflow.
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
}

}  // namespace engine
