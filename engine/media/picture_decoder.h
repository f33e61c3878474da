#pragma once
// PNG and JPEG bytes (a downloaded icon, a file) into an RGBA8 texture. The input
// is untrusted: the size the header claims is checked before any pixel memory is
// taken, and every fault comes back as a message naming the source.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/media/texture.h"

namespace engine {

struct PictureLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
};

struct DecodedPicture {
  std::optional<Texture> texture;  // set on success
  std::string error;               // set on failure
  explicit operator bool() const { return texture.has_value(); }
};

// The texture is named after sourceName.
[[nodiscard]] DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes,
                                           std::string_view sourceName,
                                           PictureLimits limits = {});

}  // namespace engine
