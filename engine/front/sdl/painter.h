#pragma once
// Filled shapes on an SDL renderer in window pixels, blended by their alpha:
// what both the world view and the interface are drawn with.
//
// A painter can also sign a frame instead of drawing it: between BeginSigning
// and EndSigning every call only folds what it would draw into a hash, so the
// window can tell a frame that would look like the last one without paying for
// the pixels. Whatever draws must go through the painter for that to hold.
// The signing also finds the last call that covers the whole output opaquely
// (a clear, an opaque full-window rectangle or picture: a fade at full black, a
// full-screen ad, a menu's backdrop): nothing before it counts in the hash, and
// the painting that follows (BeginPainting) skips it, since none of it shows.
// The signing also keeps every call it was given, so a painting right after
// it can draw them (PaintSigned) without walking the scene a second time.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/front/sdl/fill_count.h"
#include "engine/front/sdl/gl_tiles.h"
#include "engine/core/color.h"

namespace engine {

// A round spot in window pixels: a particle.
struct Spot {
  SDL_FPoint centre;
  float radius;
  SDL_Color colour;
};

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();

  SDL_Renderer* Renderer() const { return renderer_; }

  void BeginSigning();
  // The hash of everything asked for since BeginSigning; drawing resumes.
  std::uint64_t EndSigning();
  bool Signing() const { return signing_; }
  // Starts drawing a frame: right after a signing of the same frame, what that
  // found covered is skipped; otherwise everything is drawn.
  void BeginPainting();
  // Whether a signing came right before this painting (PaintSigned can draw it).
  bool PaintingSigned() const { return paintingSigned_; }

  // After BeginPainting: draws the calls of the signing just before, as they
  // were asked for; the same as asking for them again.
  void PaintSigned();

  // Null draws everywhere again.
  void SetClip(const SDL_Rect* rect);

  // The layer what follows is counted under (FillCount); World until set.
  void SetLayer(FillLayer layer);
  // The pixels filled since BeginPainting, by layer.
  const FillCount& Filled() const { return filled_; }

  void Clear(SDL_Color colour);
  void FillRect(SDL_FRect rect, SDL_Color colour);
  void OutlineRect(SDL_FRect rect, SDL_Color colour, float width);
  // A convex outline, as a fan from its first corner.
  void FillConvex(const std::vector<SDL_FPoint>& corners, SDL_Color colour);
  // The band between two closed outlines with as many corners, each outer
  // corner paired with the inner one of the same index.
  void FillBand(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner, SDL_Color colour);
  // A closed outline `width` pixels wide.
  void Outline(const std::vector<SDL_FPoint>& corners, SDL_Color colour, float width);
  void FillCircle(SDL_FPoint centre, float radius, SDL_Color colour);
  // The part of `rect` swept clockwise from twelve o'clock through `fill` (0..1)
  // of a turn; with a texture, `uv` is the part of it (0..1) spread over `rect`.
  void FillRadial(SDL_FRect rect, float fill, SDL_Color colour, SDL_Texture* texture = nullptr,
                  SDL_FRect uv = {0, 0, 1, 1});
  // A texture over `rect`, tinted by `tint`, rotated about the rect's centre by
  // `degrees` clockwise on screen; an `opaque` one replaces what is under it.
  // A picture's `shape` lets a whole, unturned one be drawn in pieces through
  // GlTiles, the same pixels for less.
  void Texture(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect rect, SDL_Color tint,
               double degrees = 0, bool opaque = false, const PictureShape* shape = nullptr);
  // The whole texture, opaque and untinted, over each of `rects`, which lie
  // edge to edge (a sea of tiles): where OpenGL allows, through GlTiles.
  void Tiles(SDL_Texture* texture, const std::vector<SDL_FRect>& rects);
  // Many spots in one draw call, each the whole texture tinted by its colour
  // (plain squares without a texture).
  void Spots(SDL_Texture* texture, const std::vector<Spot>& dots);

 private:
  // True while signing: the call is hashed and must not draw.
  // `covers`: the call hides everything under it.
  bool Sign(int op, const void* data, std::size_t bytes, bool covers = false);
  bool SignGeometry(SDL_Texture* texture);
  // GlTiles, made at the first painting that wants it, when the renderer's
  // context is surely current; null where it cannot be made.
  GlTiles* Gl();
  // Whether `source` is all of the texture.
  static bool IsWhole(SDL_Texture* texture, const SDL_Rect& source);
  // While signing: whether `rect` covers the whole output inside the clip.
  bool Covers(SDL_FRect rect) const;
  // Whether a call within `bounds` would leave every pixel of the output (and
  // of the clip) as it was: a panel waiting below the view. Such calls are
  // dropped before they are counted, in the signing and the painting alike,
  // so both count the same calls.
  bool Unseen(SDL_FRect bounds) const;
  // The bounds of the geometry in `vertices_`.
  SDL_FRect GeometryBounds() const;
  // Samples `texture` without filtering where it is drawn texel for pixel on
  // the pixel grid (the same pixels), filtered otherwise; the mode it set.
  SDL_ScaleMode SampleFor(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect rect, double degrees);
  // While painting: the part of the output the clip leaves.
  SDL_FRect Visible() const;
  // Counts the triangles in `vertices_` and `indices_` as filled.
  void CountGeometry(bool blended);

  // A call as the signing was given it; vectors it took are kept in the
  // pools below, from `first`, `count` long (`count2` the second's).
  struct Call {
    enum class Kind : std::uint8_t { Clear, Rect, Convex, Band, Outline, Radial, Texture, Tiles, Spots, Clip, Layer };
    Kind kind;
    SDL_FRect rect{};
    SDL_FRect uv{};
    SDL_Rect source{};
    bool hasSource = false;
    bool opaque = false;
    SDL_Color colour{};
    double number = 0;
    SDL_Texture* texture = nullptr;
    const PictureShape* shape = nullptr;
    FillLayer layer = FillLayer::World;
    std::uint32_t first = 0, count = 0, count2 = 0;
  };
  // While signing: keeps `call`, with `points` (and `more`) in the pool.
  void Keep(Call call, const std::vector<SDL_FPoint>* points = nullptr, const std::vector<SDL_FPoint>* more = nullptr);
  std::vector<Call> kept_;
  std::vector<SDL_FPoint> keptPoints_;
  std::vector<SDL_FRect> keptRects_;
  std::vector<Spot> keptSpots_;
  // What PaintSigned hands the calls, kept so that it allocates nothing.
  std::vector<SDL_FPoint> replayPoints_, replayMore_;
  std::vector<SDL_FRect> replayRects_;
  std::vector<Spot> replaySpots_;

  SDL_Renderer* renderer_;
  bool signing_ = false;
  bool signedJustBefore_ = false, paintingSigned_ = false;
  std::uint64_t hash_ = 0;
  // Drawing calls counted from the start of a signing or a painting.
  std::size_t calls_ = 0, coverCall_ = 0, signedCover_ = 0, hiddenBelow_ = 0;
  // The clip in force, signing or painting.
  std::optional<SDL_Rect> clip_;
  // While painting: a clip is in force, which GlTiles does not honour.
  bool clipped_ = false;
  std::unique_ptr<GlTiles> glTiles_;
  bool glTried_ = false;
  int outputWidth_ = 0, outputHeight_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  FillLayer layer_ = FillLayer::World;
  FillCount filled_;
};

// 0..1 channels to bytes, clamped.
SDL_Color ToSdl(Color color);

// Corners of a circle of `radius` pixels, enough of them to look round.
std::vector<SDL_FPoint> CircleCorners(SDL_FPoint centre, float radius);

}  // namespace engine
