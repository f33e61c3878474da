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

// Text is laid out through Pango, whose font configuration fontconfig builds
// once and keeps for the process's life; and when FreeType refuses a font size,
// cairo hands back an error font from a table of its own that it also keeps for
// the process's life (one per error kind, not one per picture). Those
// allocations are not ours to free. Everything else stays leak-checked.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango\nleak:libcairo.so\n";
}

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
