#pragma once
// PNG bytes (a downloaded icon, a cached file, a screenshot) into an RGBA8
// texture. The input is untrusted, so it goes to libpng, a decoder built and
// fuzzed for hostile files, and only PNG is accepted: anything else is refused
// before a decoder sees it. The size the header claims is checked before any
// pixel memory is taken, the decoder's own memory is held to a budget, every
// checksum is verified, and every fault comes back as a message naming the source.
// Safe to call from any thread.
#include <cstddef>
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
  // What the decoder itself may hold besides the pixels (inflate state, row
  // buffers, chunk data); a picture that needs more is refused.
  std::size_t maxWorkingBytes = 1024 * 1024;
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
