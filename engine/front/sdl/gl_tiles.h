#pragma once
// Opaque tiles of one texture, drawn straight through OpenGL with a shader
// that only samples: the renderer's own shader tints every pixel, and where
// OpenGL rasterises in software (Mesa's llvmpipe) that tint costs about a third
// of a full-window fill, the sea being one such fill every frame.
//
// A picture with see-through parts goes the same way in pieces (DrawShaped):
// its solid middle unblended, which llvmpipe fills several times faster than
// the renderer's blended copy, only its edges blended as the renderer blends,
// and its clear parts not at all.
//
// It shares the renderer's context, so it flushes the renderer's queue first
// and puts back every piece of GL state it touches. Where it cannot (another
// renderer, no shaders, a render target) Draw returns false and draws
// nothing, and the caller draws through the renderer instead.
#include <vector>

#include <SDL.h>

namespace engine {

struct PictureShape;

// Where OpenGL is Mesa's llvmpipe and the texture's texels are kept red first
// (SDL asks for a sized RGBA8 texture whatever order it hands them over in),
// stores them again blue first, the window's order: the same texels, once,
// right after the texture is made. llvmpipe copies an opaque texture drawn
// texel for pixel into the window row by row only when the two orders agree
// (a full window ~0.1 ms instead of ~3 ms of shading), and samples and blends
// one in the window's order for about half the work (bench/fill_cost_bench).
// Elsewhere it does nothing.
void KeepInWindowOrder(SDL_Renderer* renderer, SDL_Texture* texture);

class GlTiles {
 public:
  // Null or a renderer that is not OpenGL: never ready.
  explicit GlTiles(SDL_Renderer* renderer);
  ~GlTiles();
  GlTiles(const GlTiles&) = delete;
  GlTiles& operator=(const GlTiles&) = delete;

  bool Ready() const { return program_ != 0; }

  // Each rect in window pixels gets the whole texture, unblended and untinted.
  bool Draw(SDL_Texture* texture, const std::vector<SDL_FRect>& rects);
  // The whole texture over `rect`, tinted, as the renderer's blended copy
  // would draw it, in the pieces `shape` (of this texture) gives; within
  // `clip` when there is one.
  bool DrawShaped(SDL_Texture* texture, const PictureShape& shape, SDL_FRect rect, SDL_Color tint,
                  const SDL_Rect* clip);

  // The whole texture over `rect`, untinted, as the renderer's copy draws it:
  // unblended when `opaque`, else blended. llvmpipe shades the renderer's copy
  // about three times dearer a pixel.
  bool DrawWhole(SDL_Texture* texture, SDL_FRect rect, bool opaque);

  // The window pixels within `visible` the last DrawShaped filled unblended
  // and blended.
  void PieceAreas(const SDL_FRect& visible, double& solid, double& blended) const;

  // Draws nothing, but with tiles of each kind the sea's may be (a side a power
  // of two or not), so that a software rasteriser builds its code for them now:
  // llvmpipe compiles each kind at its first draw, 5-10 ms, which otherwise
  // lands in a level's first frame.
  void Prepare();

 private:
  // A piece of the window and the part of the texture (0..1) it shows.
  struct Piece {
    SDL_FRect to;
    SDL_FRect from;
  };
  // The unblended pieces, then the blended ones; tinted when `tint` is given.
  // A texture made elsewhere is kept in window order from its first draw.
  bool DrawPieces(SDL_Texture* texture, const std::vector<Piece>& solid, const std::vector<Piece>& blended,
                  const SDL_Color* tint, const SDL_Rect* clip);
  void Add(const std::vector<Piece>& pieces, float texW, float texH, float sx, float sy);

  struct Gl;
  SDL_Renderer* renderer_;
  Gl* gl_ = nullptr;
  unsigned program_ = 0;
  // The same with a tint; 0 where it did not link.
  unsigned tinted_ = 0;
  int tintAt_ = -1;
  std::vector<float> vertices_;
  // Where OpenGL is Mesa's llvmpipe: what is drawn is kept in window order.
  bool copiesRows_ = false;
  std::vector<Piece> solid_, blended_;
};

}  // namespace engine
