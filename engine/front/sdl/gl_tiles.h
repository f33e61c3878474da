#pragma once
// Opaque tiles of one texture, drawn straight through OpenGL with a shader
// that only samples: the renderer's own shader tints every pixel, and where
// OpenGL rasterises in software (Mesa's llvmpipe) that tint costs about a third
// of a full-window fill, the sea being one such fill every frame.
//
// It shares the renderer's context, so it flushes the renderer's queue first
// and puts back every piece of GL state it touches. Where it cannot (another
// renderer, no shaders, a clip in force) Draw returns false and draws
// nothing, and the caller draws the tiles through the renderer instead.
#include <vector>

#include <SDL.h>

namespace engine {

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

  // Draws nothing, but with tiles of each kind the sea's may be (a side a power
  // of two or not), so that a software rasteriser builds its code for them now:
  // llvmpipe compiles each kind at its first draw, 5-10 ms, which otherwise
  // lands in a level's first frame.
  void Prepare();

 private:
  struct Gl;
  SDL_Renderer* renderer_;
  Gl* gl_ = nullptr;
  unsigned program_ = 0;
  std::vector<float> vertices_;
};

}  // namespace engine
