// links: rb_engine_media
// Icons come from servers we do not control and from cache files anyone can
// edit: DecodePicture must take any bytes without a crash, a leak or undefined
// behaviour, stay inside its limits, and hand back pixels that match the size.
//
// Every input is decoded twice: as it is, and with each chunk's checksum made
// right, since a mutation almost always breaks one and the decoder would then
// stop at the first chunk, never reaching the code worth fuzzing.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/media/picture_decoder.h"

namespace {

constexpr engine::PictureLimits kLimits{256, 256, 1024 * 1024};

std::uint32_t ReadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Rewrites the checksum of every whole chunk after the signature; false when
// there was none to rewrite.
bool FixChecksums(std::vector<std::uint8_t>& png) {
  bool changed = false;
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::size_t length = ReadU32(&png[at]);
    if (length > png.size() - at - 12) break;
    const uLong crc = crc32(0, &png[at + 4], static_cast<uInt>(length + 4));
    std::uint8_t* out = &png[at + 8 + length];
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    changed = true;
    at += 12 + length;
  }
  return changed;
}

void Check(std::span<const std::uint8_t> bytes) {
  auto picture = engine::DecodePicture(bytes, "fuzz.png", kLimits);
  if (!picture) {
    if (picture.error.empty()) std::abort();
    return;
  }
  const engine::Texture& t = *picture.texture;
  if (t.Width() <= 0 || t.Height() <= 0 || t.Width() > kLimits.maxWidth || t.Height() > kLimits.maxHeight)
    std::abort();
  if (t.Pixels().size() != std::size_t(t.Width()) * std::size_t(t.Height()) * 4) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check({data, size});
  std::vector<std::uint8_t> fixed(data, data + size);
  if (FixChecksums(fixed)) Check(fixed);
  return 0;
}
