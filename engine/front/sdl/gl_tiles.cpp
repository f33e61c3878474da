#include "engine/front/sdl/gl_tiles.h"

#include <cstring>
#include <iterator>
#include <type_traits>

#include <SDL_opengl.h>

#include "engine/front/sdl/fill_count.h"
#include "engine/media/picture_shape.h"

namespace engine {

// Entry points come from SDL, so the game links no OpenGL library of its own.
struct GlTiles::Gl {
  PFNGLCREATESHADERPROC CreateShader;
  PFNGLSHADERSOURCEPROC ShaderSource;
  PFNGLCOMPILESHADERPROC CompileShader;
  PFNGLGETSHADERIVPROC GetShaderiv;
  PFNGLDELETESHADERPROC DeleteShader;
  PFNGLCREATEPROGRAMPROC CreateProgram;
  PFNGLATTACHSHADERPROC AttachShader;
  PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation;
  PFNGLLINKPROGRAMPROC LinkProgram;
  PFNGLGETPROGRAMIVPROC GetProgramiv;
  PFNGLDELETEPROGRAMPROC DeleteProgram;
  PFNGLUSEPROGRAMPROC UseProgram;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
  PFNGLUNIFORM1IPROC Uniform1i;
  PFNGLUNIFORM4FPROC Uniform4f;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
  PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
  PFNGLACTIVETEXTUREPROC ActiveTexture;
  // Base OpenGL functions have no PFNGL pointer types in the extension header, so their signatures
  // are spelled out. APIENTRY has to stay: it sets the calling convention on Windows.
  void(APIENTRY* GetIntegerv)(GLenum, GLint*);
  GLboolean(APIENTRY* IsEnabled)(GLenum);
  void(APIENTRY* Enable)(GLenum);
  void(APIENTRY* Disable)(GLenum);
  void(APIENTRY* Viewport)(GLint, GLint, GLsizei, GLsizei);
  void(APIENTRY* DrawArrays)(GLenum, GLint, GLsizei);
  void(APIENTRY* Scissor)(GLint, GLint, GLsizei, GLsizei);
  PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate;
  PFNGLBLENDEQUATIONSEPARATEPROC BlendEquationSeparate;

  // Fetches every pointer even after one is missing, and returns true when none came back null.
  // The constructor links nothing after a false, so no null entry is ever called.
  bool Load() {
    bool all = true;
    auto get = [&all](auto& fn, const char* name) {
      // The cast takes its type from the field itself, so a field and its name string are the two
      // things that must agree.
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
      all = all && fn;
    };
    get(CreateShader, "glCreateShader");
    get(ShaderSource, "glShaderSource");
    get(CompileShader, "glCompileShader");
    get(GetShaderiv, "glGetShaderiv");
    get(DeleteShader, "glDeleteShader");
    get(CreateProgram, "glCreateProgram");
    get(AttachShader, "glAttachShader");
    get(BindAttribLocation, "glBindAttribLocation");
    get(LinkProgram, "glLinkProgram");
    get(GetProgramiv, "glGetProgramiv");
    get(DeleteProgram, "glDeleteProgram");
    get(UseProgram, "glUseProgram");
    get(GetUniformLocation, "glGetUniformLocation");
    get(Uniform1i, "glUniform1i");
    get(Uniform4f, "glUniform4f");
    get(VertexAttribPointer, "glVertexAttribPointer");
    get(EnableVertexAttribArray, "glEnableVertexAttribArray");
    get(DisableVertexAttribArray, "glDisableVertexAttribArray");
    get(ActiveTexture, "glActiveTexture");
    get(GetIntegerv, "glGetIntegerv");
    get(IsEnabled, "glIsEnabled");
    get(Enable, "glEnable");
    get(Disable, "glDisable");
    get(Viewport, "glViewport");
    get(DrawArrays, "glDrawArrays");
    get(Scissor, "glScissor");
    get(BlendFuncSeparate, "glBlendFuncSeparate");
    get(BlendEquationSeparate, "glBlendEquationSeparate");
    return all;
  }
};

namespace {

// Position on generic attribute 0: in a compatibility context that is the one
// that makes a vertex, whatever the renderer left in its fixed-function arrays.
constexpr GLuint kPosition = 0, kCorner = 1;

// Positions arrive already in clip space, so they pass through unchanged. The attribute names must
// match those bound to kPosition and kCorner before linking.
constexpr const char* kVertexShader =
    "attribute vec2 position;\n"
    "attribute vec2 corner;\n"
    "varying vec2 uv;\n"
    "void main() { gl_Position = vec4(position, 0.0, 1.0); uv = corner; }\n";
constexpr const char* kFragmentShader =
    "varying vec2 uv;\n"
    "uniform sampler2D picture;\n"
    "void main() { gl_FragColor = texture2D(picture, uv); }\n";
// A picture's tint, as the renderer's colour and alpha modulation apply it.
constexpr const char* kTintedFragmentShader =
    "varying vec2 uv;\n"
    "uniform sampler2D picture;\n"
    "uniform vec4 tint;\n"
    "void main() { gl_FragColor = texture2D(picture, uv) * tint; }\n";


// What storing a texture's texels again takes (KeepInWindowOrder).
struct TexelCalls {
  void(APIENTRY* GetIntegerv)(GLenum, GLint*);
  const GLubyte*(APIENTRY* GetString)(GLenum);
  void(APIENTRY* GetTexLevelParameteriv)(GLenum, GLint, GLenum, GLint*);
  void(APIENTRY* GetTexImage)(GLenum, GLint, GLenum, GLenum, void*);
  void(APIENTRY* TexImage2D)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
  void(APIENTRY* PixelStorei)(GLenum, GLint);

  bool Load() {
    bool all = true;
    auto get = [&all](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
      all = all && fn;
    };
    get(GetIntegerv, "glGetIntegerv");
    get(GetString, "glGetString");
    get(GetTexLevelParameteriv, "glGetTexLevelParameteriv");
    get(GetTexImage, "glGetTexImage");
    get(TexImage2D, "glTexImage2D");
    get(PixelStorei, "glPixelStorei");
    return all;
  }
};

// Null where OpenGL's entry points are not to be had.
const TexelCalls* Texels() {
  static TexelCalls calls;
  static const bool loaded = calls.Load();
  return loaded ? &calls : nullptr;
}

// With the renderer's context current.
bool RasterisedByLlvmpipe() {
  const TexelCalls* calls = Texels();
  const char* name = calls ? reinterpret_cast<const char*>(calls->GetString(GL_RENDERER)) : nullptr;
  return name && std::strstr(name, "llvmpipe") != nullptr;
}

// The texture bound to GL_TEXTURE_2D, red first, stored again blue first.
// True when it is in the window's order now.
bool StoreBoundInWindowOrder(const TexelCalls& gl) {
  GLint stored = 0, w = 0, h = 0, unpackBuffer = 0, packBuffer = 0;
  gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &stored);
  // Asked for without a size, Mesa keeps the texels in the order they are
  // handed over in.
  if (stored == GL_RGBA) return true;
  if (stored != GL_RGBA8) return false;
  gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  gl.GetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  gl.GetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
  gl.GetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
  if (w <= 0 || h <= 0 || unpackBuffer != 0 || packBuffer != 0) return false;
  // The renderer leaves its own row lengths and alignments behind.
  GLint packRow = 0, packAlign = 4, unpackRow = 0, unpackAlign = 4;
  gl.GetIntegerv(GL_PACK_ROW_LENGTH, &packRow);
  gl.GetIntegerv(GL_PACK_ALIGNMENT, &packAlign);
  gl.GetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRow);
  gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlign);
  gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
  gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  std::vector<Uint32> texels(std::size_t(w) * std::size_t(h));
  gl.GetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
  gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels.data());
  gl.PixelStorei(GL_PACK_ROW_LENGTH, packRow);
  gl.PixelStorei(GL_PACK_ALIGNMENT, packAlign);
  gl.PixelStorei(GL_UNPACK_ROW_LENGTH, unpackRow);
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, unpackAlign);
  return true;
}

}  // namespace

void KeepInWindowOrder(SDL_Renderer* renderer, SDL_Texture* texture) {
  SDL_RendererInfo info;
  if (!renderer || !texture || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0)
    return;
  const TexelCalls* calls = Texels();
  float texW = 0, texH = 0;
  // Binding makes the renderer's context current and sends out what it queued.
  if (!calls || SDL_GL_BindTexture(texture, &texW, &texH) != 0) return;
  // A rectangle texture (addressed in texels) is no GL_TEXTURE_2D.
  if (texW <= 1.001f && texH <= 1.001f && RasterisedByLlvmpipe()) StoreBoundInWindowOrder(*calls);
  SDL_GL_UnbindTexture(texture);
}

GlTiles::GlTiles(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  // Only the desktop OpenGL renderer keeps its vertices in client memory and
  // off the generic attributes; the ES 2 one would need its buffers restored.
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) return;
  SDL_RenderFlush(renderer);
  gl_ = new Gl();
  if (!gl_->Load()) return;
  copiesRows_ = RasterisedByLlvmpipe();
  auto compile = [this](GLenum kind, const char* source) {
    const GLuint shader = gl_->CreateShader(kind);
    gl_->ShaderSource(shader, 1, &source, nullptr);
    gl_->CompileShader(shader);
    GLint ok = 0;
    gl_->GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      gl_->DeleteShader(shader);
      return GLuint(0);
    }
    return shader;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  auto link = [&](const char* fragment) {
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    GLuint made = 0;
    if (vs && fs) {
      GLint previous = 0;
      gl_->GetIntegerv(GL_CURRENT_PROGRAM, &previous);
      const GLuint program = gl_->CreateProgram();
      gl_->AttachShader(program, vs);
      gl_->AttachShader(program, fs);
      gl_->BindAttribLocation(program, kPosition, "position");
      gl_->BindAttribLocation(program, kCorner, "corner");
      gl_->LinkProgram(program);
      GLint linked = 0;
      gl_->GetProgramiv(program, GL_LINK_STATUS, &linked);
      if (linked) {
        gl_->UseProgram(program);
        gl_->Uniform1i(gl_->GetUniformLocation(program, "picture"), 0);
        gl_->UseProgram(GLuint(previous));
        made = program;
      } else {
        gl_->DeleteProgram(program);
      }
    }
    if (fs) gl_->DeleteShader(fs);
    return made;
  };
  program_ = link(kFragmentShader);
  if (program_) tinted_ = link(kTintedFragmentShader);
  if (tinted_) tintAt_ = gl_->GetUniformLocation(tinted_, "tint");
  if (vs) gl_->DeleteShader(vs);
}

// Needs the renderer and its context still alive, since it flushes the one and deletes programs in
// the other. A nonzero program_ guarantees that gl_ is set; without one, deleting a null gl_ does
// nothing.
GlTiles::~GlTiles() {
  if (program_ && renderer_) {
    SDL_RenderFlush(renderer_);
    gl_->DeleteProgram(program_);
    if (tinted_) gl_->DeleteProgram(tinted_);
  }
  delete gl_;
}

void GlTiles::Prepare() {
  if (!program_) return;
  // Every tile texture the sea can be rendered at is square, so 3 and 4
  // pixels a side stand for all of them; an empty rect covers no pixel.
  for (int side : {3, 4}) {
    // A texture that cannot be made is skipped: warming up is optional and reports nothing.
    SDL_Texture* tile = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, side, side);
    if (!tile) continue;
    const std::vector<Uint32> pixels(std::size_t(side * side), 0);
    SDL_UpdateTexture(tile, nullptr, pixels.data(), side * 4);
    SDL_SetTextureScaleMode(tile, SDL_ScaleModeNearest);
    // The empty rect becomes six vertices in one spot, so the draw call is really issued but fills
    // nothing.
    Draw(tile, {{0, 0, 0, 0}});
    // The draw was issued directly and the texture unbound again, so nothing queued in the
    // renderer still refers to it.
    SDL_DestroyTexture(tile);
  }
}

// Puts every rect among the solid pieces with the full 0..1 texture range. No clip can be given,
// and DrawPieces turns the scissor test off for it, so a caller with a clip in force must draw
// another way.
bool GlTiles::Draw(SDL_Texture* texture, const std::vector<SDL_FRect>& rects) {
  if (rects.empty()) return false;
  solid_.clear();
  blended_.clear();
  for (const SDL_FRect& r : rects) solid_.push_back({r, {0, 0, 1, 1}});
  return DrawPieces(texture, solid_, blended_, nullptr, nullptr);
}

bool GlTiles::DrawWhole(SDL_Texture* texture, SDL_FRect rect, bool opaque) {
  solid_.clear();
  blended_.clear();
  (opaque ? solid_ : blended_).push_back({rect, {0, 0, 1, 1}});
  return DrawPieces(texture, solid_, blended_, nullptr, nullptr);
}

bool GlTiles::DrawShaped(SDL_Texture* texture, const PictureShape& shape, SDL_FRect rect, SDL_Color tint,
                         const SDL_Rect* clip) {
  // Full white changes no pixel, so such a picture uses the plain program and works even where the
  // tinted one did not link.
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  if (!white && !tinted_) return false;
  int tw = 0, th = 0;
  if (!texture || SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
  solid_.clear();
  blended_.clear();
  // Texel edges to window pixels and texture fractions, by one formula for
  // every piece: pieces that meet share their edges exactly, so no pixel is
  // drawn twice or missed between them.
  const float kx = rect.w / float(tw), ky = rect.h / float(th);
  // Takes texel edges and gives a window rectangle with its texture fractions. For a texture 100
  // wide drawn 50 wide at x 10, kx is 0.5: texels 20 to 60 land on window x 20 to 40, with
  // fractions starting at 0.2 and 0.4 wide.
  auto piece = [&](int left, int right, int top, int bottom) {
    const float x0 = rect.x + float(left) * kx, x1 = rect.x + float(right) * kx;
    const float y0 = rect.y + float(top) * ky, y1 = rect.y + float(bottom) * ky;
    return Piece{{x0, y0, x1 - x0, y1 - y0},
                 {float(left) / float(tw), float(top) / float(th), float(right - left) / float(tw),
                  float(bottom - top) / float(th)}};
  };
  // Each band splits into up to three pieces. With ink from 2 to 30 and solid from 5 to 25, texels
  // 2 to 5 and 25 to 30 are blended and 5 to 25 are solid. A band without ink gives none, and one
  // without a solid run is blended as a whole.
  for (const PictureShape::Band& b : shape.bands) {
    if (b.inkLeft >= b.inkRight) continue;
    if (b.solidLeft >= b.solidRight) {
      blended_.push_back(piece(b.inkLeft, b.inkRight, b.top, b.bottom));
      continue;
    }
    if (b.inkLeft < b.solidLeft) blended_.push_back(piece(b.inkLeft, b.solidLeft, b.top, b.bottom));
    // Under a see-through tint nothing is solid.
    (tint.a == 255 ? solid_ : blended_).push_back(piece(b.solidLeft, b.solidRight, b.top, b.bottom));
    if (b.solidRight < b.inkRight) blended_.push_back(piece(b.solidRight, b.inkRight, b.top, b.bottom));
  }
  // A picture with no ink counts as drawn; a false here would send the caller off to draw it by
  // the slower way.
  if (solid_.empty() && blended_.empty()) return true;
  return DrawPieces(texture, solid_, blended_, white ? nullptr : &tint, clip);
}

void GlTiles::PieceAreas(const SDL_FRect& visible, double& solid, double& blended) const {
  solid = blended = 0;
  for (const Piece& p : solid_) solid += ClippedArea(p.to, visible);
  for (const Piece& p : blended_) blended += ClippedArea(p.to, visible);
}

void GlTiles::Add(const std::vector<Piece>& pieces, float texW, float texH, float sx, float sy) {
  for (const Piece& p : pieces) {
    const SDL_FRect& r = p.to;
    const float x0 = r.x * sx - 1, x1 = (r.x + r.w) * sx - 1;
    const float y0 = 1 - r.y * sy, y1 = 1 - (r.y + r.h) * sy;
    // texW and texH are the extent SDL reports for the picture within the OpenGL texture. It can
    // be below 1 where the texture was padded, so the fractions are scaled by it.
    const float u0 = p.from.x * texW, u1 = (p.from.x + p.from.w) * texW;
    const float v0 = p.from.y * texH, v1 = (p.from.y + p.from.h) * texH;
    // Two triangles, counter-clockwise on screen as OpenGL counts it.
    const float quad[] = {x0, y1, u0, v1, x1, y1, u1, v1, x1, y0, u1, v0,
                          x0, y1, u0, v1, x1, y0, u1, v0, x0, y0, u0, v0};
    vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
  }
}

bool GlTiles::DrawPieces(SDL_Texture* texture, const std::vector<Piece>& solid, const std::vector<Piece>& blended,
                         const SDL_Color* tint, const SDL_Rect* clip) {
  if (!program_ || !texture) return false;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
  // The window only: a target texture has a viewport and flip of its own.
  if (SDL_GetRenderTarget(renderer_)) return false;
  // Everything queued before goes first, and its state with it.
  SDL_RenderFlush(renderer_);
  GLint arrayBuffer = 0, activeTexture = 0;
  gl_->GetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
  gl_->GetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
  if (arrayBuffer != 0 || activeTexture != GL_TEXTURE0) return false;
  float texW = 0, texH = 0;
  if (SDL_GL_BindTexture(texture, &texW, &texH) != 0) return false;
  // A rectangle texture (no power-of-two-free textures) is addressed in
  // texels, which a 2D sampler cannot read.
  if (texW > 1.001f || texH > 1.001f) {
    SDL_GL_UnbindTexture(texture);
    return false;
  }

  const TexelCalls* calls = copiesRows_ ? Texels() : nullptr;
  // llvmpipe's shortcut for a texture in window order rounds a tinted or
  // clipped picture up to 3 levels off the renderer's copy; the renderer
  // draws those (for less, in that order).
  if (calls && StoreBoundInWindowOrder(*calls) && (tint || clip)) {
    SDL_GL_UnbindTexture(texture);
    return false;
  }

  vertices_.clear();
  const float sx = 2.0f / float(width), sy = 2.0f / float(height);
  Add(solid, texW, texH, sx, sy);
  const GLsizei solidVertices = GLsizei(vertices_.size() / 4);
  Add(blended, texW, texH, sx, sy);
  const GLsizei blendedVertices = GLsizei(vertices_.size() / 4) - solidVertices;

  GLint program = 0, viewport[4] = {0, 0, 0, 0}, box[4] = {0, 0, 0, 0};
  GLint srcRgb = 0, dstRgb = 0, srcAlpha = 0, dstAlpha = 0, rgbEquation = 0, alphaEquation = 0;
  gl_->GetIntegerv(GL_CURRENT_PROGRAM, &program);
  gl_->GetIntegerv(GL_VIEWPORT, viewport);
  gl_->GetIntegerv(GL_SCISSOR_BOX, box);
  gl_->GetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
  gl_->GetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
  gl_->GetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
  gl_->GetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
  gl_->GetIntegerv(GL_BLEND_EQUATION_RGB, &rgbEquation);
  gl_->GetIntegerv(GL_BLEND_EQUATION_ALPHA, &alphaEquation);
  const GLboolean blend = gl_->IsEnabled(GL_BLEND), scissor = gl_->IsEnabled(GL_SCISSOR_TEST);
  if (clip && clip->w > 0 && clip->h > 0) {
    // The window's rows count from the bottom in OpenGL.
    gl_->Enable(GL_SCISSOR_TEST);
    gl_->Scissor(clip->x, height - (clip->y + clip->h), clip->w, clip->h);
  } else {
    gl_->Disable(GL_SCISSOR_TEST);
  }
  gl_->Viewport(0, 0, width, height);
  if (tint) {
    gl_->UseProgram(tinted_);
    gl_->Uniform4f(tintAt_, float(tint->r) / 255.0f, float(tint->g) / 255.0f, float(tint->b) / 255.0f,
                   float(tint->a) / 255.0f);
  } else {
    gl_->UseProgram(program_);
  }
  gl_->EnableVertexAttribArray(kPosition);
  gl_->EnableVertexAttribArray(kCorner);
  gl_->VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices_.data());
  gl_->VertexAttribPointer(kCorner, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), vertices_.data() + 2);
  if (solidVertices > 0) {
    gl_->Disable(GL_BLEND);
    gl_->DrawArrays(GL_TRIANGLES, 0, solidVertices);
  }
  if (blendedVertices > 0) {
    // The renderer's own blending: colour over by its alpha, alpha added up.
    gl_->Enable(GL_BLEND);
    gl_->BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl_->BlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    gl_->DrawArrays(GL_TRIANGLES, solidVertices, blendedVertices);
    gl_->BlendFuncSeparate(GLenum(srcRgb), GLenum(dstRgb), GLenum(srcAlpha), GLenum(dstAlpha));
    gl_->BlendEquationSeparate(GLenum(rgbEquation), GLenum(alphaEquation));
  }
  gl_->DisableVertexAttribArray(kPosition);
  gl_->DisableVertexAttribArray(kCorner);
  gl_->UseProgram(GLuint(program));
  gl_->Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  gl_->Scissor(box[0], box[1], box[2], box[3]);
  if (scissor) gl_->Enable(GL_SCISSOR_TEST);
  else gl_->Disable(GL_SCISSOR_TEST);
  if (blend) gl_->Enable(GL_BLEND);
  else gl_->Disable(GL_BLEND);
  SDL_GL_UnbindTexture(texture);
  return true;
}

}  // namespace engine
