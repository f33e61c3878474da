#pragma once
// What a vector picture from an assets folder may ask of the game, checked on
// the file's bytes before librsvg sees any of them. A player's own pictures
// are a real use of another assets folder, and librsvg trusts what a file
// says: nested <use> references multiply (4^11 copies of one shape take
// seconds), and a font size beyond what Pango can hold (about 2 million
// units) makes it panic, which aborts the whole game. A picture over a bound
// is refused, naming the bound, and its users draw a plain shape instead.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

struct PictureBounds {
  // The shipped pictures are a few kB; a drawing exported from an editor
  // rarely needs more than a few hundred.
  std::size_t maxFileBytes = 1024 * 1024;
  // Elements once every reference is expanded: each <use>, and each
  // url(#...) or href="#..." a paint, clip, mask, filter or marker names,
  // counts the whole subtree it names each time.
  std::size_t maxElements = 20000;
  // The largest font size, in user units, after sizes relative to the parent
  // (em, ex, %, larger) have compounded; far below Pango's limit, far above
  // any text a picture shows.
  double maxFontSize = 100000;
};

// Empty when the picture is within the bounds; otherwise the fault, without
// the file's name. Also refused: entity declarations (what they expand to
// cannot be counted before the parser expands it) and references that form a
// loop. Not a validator: what is not XML is left to librsvg to refuse.
std::string VetPicture(std::span<const std::uint8_t> bytes, const PictureBounds& bounds = {});

}  // namespace engine
