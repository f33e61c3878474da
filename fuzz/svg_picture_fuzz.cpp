// links: rb_engine_media
// Pictures in an assets folder are files a player can write: whatever the
// bytes, the vetting must take them without a crash or undefined behaviour,
// and what it lets through must not make librsvg panic (a panic aborts the
// game) when it is parsed and rendered as the game renders a picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/media/vector_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto picture = engine::VectorPicture::FromBytes(std::span<const std::uint8_t>(data, size), "fuzz.svg", error);
  if (!picture) {
    if (error.empty()) std::abort();
    return 0;
  }
  // Small sizes keep each input quick; two shapes, since the game stretches
  // a picture over whatever shape its user asks for.
  for (auto [w, h] : {std::pair{24, 24}, std::pair{48, 12}}) {
    auto texture = picture->Render(w, h);
    if (texture && (texture->Width() != w || texture->Height() != h)) std::abort();
  }
  return 0;
}
