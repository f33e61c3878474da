/*
 * Draws a frame's fills, outlines, pictures, tiles and dots through an SDL renderer, and can first
 * run the same calls without drawing to get a hash of the picture they make. Between BeginSigning
 * and EndSigning the calls are kept and, where they show, folded into hash_; after BeginPainting,
 * PaintSigned replays them for real. Both passes number their calls in Sign, so painting can skip
 * those hidden by a later one that covers the window, which needs the same calls in the same
 * order. The geometry methods share vertices_ and indices_ as scratch, and what is painted is
 * tallied by layer in filled_.
 */
#include "engine/front/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace engine {

namespace {

// FNV-1a; a frame is a few thousand floats, so a byte loop is cheap enough.
constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Hashes raw memory, so the types passed in must have no padding, whose bytes are unspecified.
// Floats count by their bits: 0 and -0 draw alike but sign differently. Passing the last result
// back in as `h` makes the order of calls part of the hash.
std::uint64_t Fold(std::uint64_t h, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * kFnvPrime;
  return h;
}

// Folded ahead of a call's data, so that equal bytes from two kinds of call do not sign alike.
enum Op { kClear = 1, kRect, kGeometry, kTexture, kClip, kTiles };

}  // namespace

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

// glTiles_ can only be destroyed where GlTiles is a complete type, as it is here.
Painter::~Painter() = default;

// Drops what the last signing kept and starts a new hash. The clip and the output size are set up
// just as BeginPainting does it, because Unseen depends on both: the two passes must leave out the
// same calls or their numbering drifts apart.
void Painter::BeginSigning() {
  signing_ = true;
  kept_.clear();
  keptPoints_.clear();
  keptRects_.clear();
  keptSpots_.clear();
  hash_ = kFnvBasis;
  calls_ = 0;
  coverCall_ = 0;
  clip_.reset();
  SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
}

// The kept calls stay for PaintSigned, and the number of the last covering call waits for the next
// BeginPainting; 0 means that nothing covered the window.
std::uint64_t Painter::EndSigning() {
  signing_ = false;
  signedCover_ = coverCall_;
  signedJustBefore_ = true;
  return hash_;
}

void Painter::BeginPainting() {
  // Made and prepared at the first painting, the menu's or the start-up's, so
  // that a level's first frame does not build the sea's rasteriser code.
  if (!glTried_) {
    glTried_ = true;
    glTiles_ = std::make_unique<GlTiles>(renderer_);
    glTiles_->Prepare();
  }
  calls_ = 0;
  clip_.reset();
  SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
  filled_.Reset();
  layer_ = FillLayer::World;
  // Takes the cover and clears it, so it serves one painting only. A painting with no signing just
  // before it gets 0 and skips nothing, as its calls need not match the signed ones.
  hiddenBelow_ = signedCover_;
  signedCover_ = 0;
  paintingSigned_ = signedJustBefore_;
  signedJustBefore_ = false;
}

// Stores both point lists back to back in keptPoints_, the second starting at first + count. With
// 10 points already kept, a band of 4 and 4 gets first 10, count 4 and count2 4, so its inner ring
// is read from 14. Indices are kept rather than pointers because the vector moves as it grows.
void Painter::Keep(Call call, const std::vector<SDL_FPoint>* points, const std::vector<SDL_FPoint>* more) {
  call.first = std::uint32_t(keptPoints_.size());
  if (points) {
    keptPoints_.insert(keptPoints_.end(), points->begin(), points->end());
    call.count = std::uint32_t(points->size());
  }
  if (more) {
    keptPoints_.insert(keptPoints_.end(), more->begin(), more->end());
    call.count2 = std::uint32_t(more->size());
  }
  kept_.push_back(call);
}

// Call it after EndSigning: with signing_ still set, each replayed call would be appended to kept_
// while this loop walks it. Textures and shapes are kept as bare pointers and must outlive the
// replay. Calls under a cover are replayed too, since they have to be counted before Sign can skip
// them.
void Painter::PaintSigned() {
  for (const Call& c : kept_) {
    const auto points = [&](std::vector<SDL_FPoint>& into, std::uint32_t from, std::uint32_t count) -> auto& {
      into.assign(keptPoints_.begin() + from, keptPoints_.begin() + from + count);
      return into;
    };
    switch (c.kind) {
      case Call::Kind::Clear: Clear(c.colour); break;
      case Call::Kind::Rect: FillRect(c.rect, c.colour); break;
      case Call::Kind::Convex: FillConvex(points(replayPoints_, c.first, c.count), c.colour); break;
      case Call::Kind::Band:
        FillBand(points(replayPoints_, c.first, c.count), points(replayMore_, c.first + c.count, c.count2), c.colour);
        break;
      case Call::Kind::Outline: Outline(points(replayPoints_, c.first, c.count), c.colour, float(c.number)); break;
      case Call::Kind::Radial: FillRadial(c.rect, float(c.number), c.colour, c.texture, c.uv); break;
      case Call::Kind::Texture:
        Texture(c.texture, c.hasSource ? &c.source : nullptr, c.rect, c.colour, c.number, c.opaque, c.shape);
        break;
      case Call::Kind::Tiles:
        replayRects_.assign(keptRects_.begin() + c.first, keptRects_.begin() + c.first + c.count);
        Tiles(c.texture, replayRects_);
        break;
      case Call::Kind::Spots:
        replaySpots_.assign(keptSpots_.begin() + c.first, keptSpots_.begin() + c.first + c.count);
        Spots(c.texture, replaySpots_);
        break;
      case Call::Kind::Clip: SetClip(c.hasSource ? &c.source : nullptr); break;
      case Call::Kind::Layer: SetLayer(c.layer); break;
    }
  }
}

// Not folded into the hash: the layer decides only where filled areas are tallied, not what the
// picture looks like. It is kept so that a replay tallies the same way.
void Painter::SetLayer(FillLayer layer) {
  if (signing_) Keep({.kind = Call::Kind::Layer, .layer = layer});
  layer_ = layer;
}

// True tells the caller to draw nothing: always while signing, and in painting when a later call
// hides this one. If the signed calls are a rectangle, a picture, a clear and a rectangle, the
// clear is call 3, so coverCall_ is 3; painting then skips calls 1 and 2 and draws 3 and 4. A call
// that returns before reaching here must do so in both passes.
bool Painter::Sign(int op, const void* data, std::size_t bytes, bool covers) {
  ++calls_;
  if (!signing_) return calls_ < hiddenBelow_;
  if (covers) {
    // Nothing before this call can be seen, so it is no part of the picture either.
    coverCall_ = calls_;
    hash_ = kFnvBasis;
  }
  hash_ = Fold(hash_, &op, sizeof op);
  hash_ = Fold(hash_, data, bytes);
  return true;
}

// Matters only while signing, when covers are recorded; painting goes by the number already found.
// A clip smaller than the window keeps even a full-size rectangle from covering. In an 800x600
// window {-5, -5, 900, 700} covers, {0, 0, 799.5, 600} does not.
bool Painter::Covers(SDL_FRect r) const {
  if (!signing_) return false;
  const auto whole = [&](float x, float y, float w, float h) {
    return x <= 0 && y <= 0 && x + w >= float(outputWidth_) && y + h >= float(outputHeight_);
  };
  const bool clipCovers = !clip_ || whole(float(clip_->x), float(clip_->y), float(clip_->w), float(clip_->h));
  return clipCovers && whole(r.x, r.y, r.w, r.h);
}

// Touching an edge from outside counts as unseen: in a window 800 wide, a rectangle starting at x
// = 800 is dropped and one at 799.5 is kept.
bool Painter::Unseen(SDL_FRect r) const {
  // Outside a signed or painted frame the output's size is not known.
  if (outputWidth_ <= 0 || outputHeight_ <= 0) return false;
  float x0 = 0, y0 = 0, x1 = float(outputWidth_), y1 = float(outputHeight_);
  // SDL takes an empty clip for none.
  if (clip_ && clip_->w > 0 && clip_->h > 0) {
    x0 = std::max(x0, float(clip_->x));
    y0 = std::max(y0, float(clip_->y));
    x1 = std::min(x1, float(clip_->x + clip_->w));
    y1 = std::min(y1, float(clip_->y + clip_->h));
  }
  return r.x >= x1 || r.y >= y1 || r.x + r.w <= x0 || r.y + r.h <= y0;
}

// Goes by the vertices alone. With none it gives an empty rectangle at the origin, which Unseen
// takes as showing nowhere once the output size is known.
SDL_FRect Painter::GeometryBounds() const {
  if (vertices_.empty()) return {0, 0, 0, 0};
  float x0 = vertices_[0].position.x, y0 = vertices_[0].position.y, x1 = x0, y1 = y0;
  for (const SDL_Vertex& v : vertices_) {
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The window cut down to the clip, used to count areas. In an 800x600 window a clip of {700, 500,
// 200, 200} leaves {700, 500, 100, 100}; one wholly outside gets a width or height of 0 rather
// than a negative one.
SDL_FRect Painter::Visible() const {
  SDL_FRect out{0, 0, float(outputWidth_), float(outputHeight_)};
  if (clip_ && clip_->w > 0 && clip_->h > 0) {
    const float x1 = std::min(out.w, float(clip_->x + clip_->w)), y1 = std::min(out.h, float(clip_->y + clip_->h));
    out.x = std::max(0.0f, float(clip_->x));
    out.y = std::max(0.0f, float(clip_->y));
    out.w = std::max(0.0f, x1 - out.x);
    out.h = std::max(0.0f, y1 - out.y);
  }
  return out;
}

// Sums the visible part of each triangle, so where triangles overlap the pixels count more than
// once, as they are filled more than once.
void Painter::CountGeometry(bool blended) {
  const SDL_FRect visible = Visible();
  double area = 0;
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const SDL_FPoint t[3] = {vertices_[std::size_t(indices_[i])].position,
                             vertices_[std::size_t(indices_[i + 1])].position,
                             vertices_[std::size_t(indices_[i + 2])].position};
    area += ClippedArea(t, 3, visible);
  }
  filled_.Add(layer_, area, blended);
}

// Needs vertices_ and indices_ already built, as it measures and hashes them. True means the
// caller is done: the geometry is out of sight, hidden by a later cover, or has just been signed.
bool Painter::SignGeometry(SDL_Texture* texture) {
  // Geometry that shows nowhere counts as done.
  if (Unseen(GeometryBounds())) return true;
  if (!Sign(kGeometry, &texture, sizeof texture)) return false;
  if (!signing_) return true;
  hash_ = Fold(hash_, vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
  hash_ = Fold(hash_, indices_.data(), indices_.size() * sizeof(int));
  return true;
}

// Not numbered by Sign, so it takes effect in painting even under a cover: calls after the cover
// may still rely on it.
void Painter::SetClip(const SDL_Rect* rect) {
  if (signing_) {
    Keep({.kind = Call::Kind::Clip, .source = rect ? *rect : SDL_Rect{}, .hasSource = rect != nullptr});
    // A size of -1 stands for no clip, so that it signs differently from an empty rectangle of
    // zeros.
    const SDL_Rect none{0, 0, -1, -1};
    const int op = kClip;
    hash_ = Fold(hash_, &op, sizeof op);
    hash_ = Fold(hash_, rect ? rect : &none, sizeof(SDL_Rect));
    clip_ = rect ? std::optional<SDL_Rect>(*rect) : std::nullopt;
    return;
  }
  clip_ = rect ? std::optional<SDL_Rect>(*rect) : std::nullopt;
  clipped_ = rect != nullptr;
  SDL_RenderSetClipRect(renderer_, rect);
}

// Counts as a cover whatever its colour or the clip, since it replaces every pixel; while signing,
// Sign returns true and the renderer is left alone.
void Painter::Clear(SDL_Color c) {
  if (signing_) Keep({.kind = Call::Kind::Clear, .colour = c});
  if (Sign(kClear, &c, sizeof c, true)) return;
  // A clear ignores the clip.
  filled_.Add(layer_, double(outputWidth_) * double(outputHeight_), false);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void Painter::FillRect(SDL_FRect rect, SDL_Color c) {
  if (signing_) Keep({.kind = Call::Kind::Rect, .rect = rect, .colour = c});
  // Comes before Sign, so a rectangle that shows nothing takes no number in either pass and does
  // not change the hash.
  if (rect.w <= 0 || rect.h <= 0 || c.a == 0 || Unseen(rect)) return;
  // Only full alpha can cover: at 254 what lies beneath still shows through and must stay in the
  // hash.
  if (Sign(kRect, &rect, sizeof rect, c.a == 255 && Covers(rect))) {
    if (signing_) hash_ = Fold(hash_, &c, sizeof c);
    return;
  }
  filled_.Add(layer_, ClippedArea(rect, Visible()), c.a < 255);
  // An opaque colour blended over anything is that colour; unblended, a
  // software rasteriser fills it several times faster (a backdrop, a panel).
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // As two triangles, the same pixels: SDL's OpenGL renderer sends a filled
  // rectangle on its own, which costs llvmpipe ~0.25 ms a rectangle whatever
  // its size (a level's four panels 1.1 ms a frame instead of 0.2).
  vertices_.clear();
  indices_.clear();
  for (const SDL_FPoint& p : {SDL_FPoint{rect.x, rect.y}, SDL_FPoint{rect.x + rect.w, rect.y},
                              SDL_FPoint{rect.x + rect.w, rect.y + rect.h}, SDL_FPoint{rect.x, rect.y + rect.h}})
    vertices_.push_back({p, c, {0, 0}});
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(k);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

// Kept and signed by Outline, so a replay sees an outline of four corners.
void Painter::OutlineRect(SDL_FRect r, SDL_Color c, float width) {
  Outline({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, c, width);
}

// Cuts the shape into a fan from its first corner: five corners give (0,1,2), (0,2,3) and (0,3,4).
// That fills the right area only when the shape is convex. The call is kept before the early
// return, which the replay then takes as well.
void Painter::FillConvex(const std::vector<SDL_FPoint>& corners, SDL_Color c) {
  if (signing_) Keep({.kind = Call::Kind::Convex, .colour = c}, &corners);
  if (corners.size() < 3 || c.a == 0) return;
  vertices_.clear();
  indices_.clear();
  for (const SDL_FPoint& p : corners) vertices_.push_back({p, c, {0, 0}});
  for (int i = 1; i + 1 < int(corners.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  if (SignGeometry(nullptr)) return;
  CountGeometry(c.a < 255);
  // An opaque fill need not read what is under it: a beach can cover the window.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

// Fills the ring between two outlines, joining outer[i] to inner[i], so both need the same number
// of corners in matching order. Outer corners are vertices 0 to n-1, inner ones n to 2n-1. With n
// = 4 the last edge, i = 3, wraps to j = 0 and gives (3,0,4) and (3,4,7).
void Painter::FillBand(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner, SDL_Color c) {
  if (signing_) Keep({.kind = Call::Kind::Band, .colour = c}, &outer, &inner);
  const int n = int(outer.size());
  if (n < 3 || inner.size() != outer.size() || c.a == 0) return;
  vertices_.clear();
  indices_.clear();
  for (const SDL_FPoint& p : outer) vertices_.push_back({p, c, {0, 0}});
  for (const SDL_FPoint& p : inner) vertices_.push_back({p, c, {0, 0}});
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    for (int k : {i, j, n + j, i, n + j, n + i}) indices_.push_back(k);
  }
  if (SignGeometry(nullptr)) return;
  CountGeometry(c.a < 255);
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

void Painter::Outline(const std::vector<SDL_FPoint>& corners, SDL_Color c, float width) {
  if (signing_) Keep({.kind = Call::Kind::Outline, .colour = c, .number = width}, &corners);
  if (corners.size() < 2 || c.a == 0 || width <= 0) return;
  // Each edge is a quad; thin lines from SDL_RenderDrawLine vanish when the
  // window is scaled down.
  vertices_.clear();
  indices_.clear();
  const float half = width * 0.5f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    SDL_FPoint a = corners[i], b = corners[(i + 1) % corners.size()];
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Repeated corners give an edge with no direction, and dividing by its length would spoil the
    // vertices.
    if (len < 1e-3f) continue;
    // (nx, ny) is half the width across the edge. From (0,0) to (10,0) at width 2 it is (0,1) and
    // the stretch below is (1,0), so the quad runs from (-1,-1) to (11,1).
    float nx = -dy / len * half, ny = dx / len * half;
    // Stretch along the edge too, so corners close.
    float ex = dx / len * half, ey = dy / len * half;
    int base = int(vertices_.size());
    vertices_.push_back({{a.x + nx - ex, a.y + ny - ey}, c, {0, 0}});
    vertices_.push_back({{b.x + nx + ex, b.y + ny + ey}, c, {0, 0}});
    vertices_.push_back({{b.x - nx + ex, b.y - ny + ey}, c, {0, 0}});
    vertices_.push_back({{a.x - nx - ex, a.y - ny - ey}, c, {0, 0}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
  if (indices_.empty()) return;
  if (SignGeometry(nullptr)) return;
  CountGeometry(true);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

// FillConvex does the keeping and signing; keeping it here as well would paint the circle twice on
// replay.
void Painter::FillCircle(SDL_FPoint centre, float radius, SDL_Color c) {
  if (radius <= 0) return;
  FillConvex(CircleCorners(centre, radius), c);
}

// Fills the part of a rectangle swept clockwise from the top, like a clock hand, up to `fill` of a
// full turn. It is a fan from the centre out to points on the border, with texture coordinates
// taken from each point's place in the rectangle, so the picture stays put as the sweep grows.
void Painter::FillRadial(SDL_FRect r, float fill, SDL_Color c, SDL_Texture* texture, SDL_FRect uv) {
  if (signing_) Keep({.kind = Call::Kind::Radial, .rect = r, .uv = uv, .colour = c, .number = fill, .texture = texture});
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (fill <= 0 || r.w <= 0 || r.h <= 0 || c.a == 0) return;
  const float turn = 2.0f * std::numbers::pi_v<float>;
  const float cx = r.x + r.w * 0.5f, cy = r.y + r.h * 0.5f;
  // Between two neighbouring corners the sweep runs along one straight edge, so
  // the corners' angles and the two ends are all the fan needs.
  std::vector<float> angles{0.0f};
  // The corners' angles from the top, in sweep order. In a square they are 45, 135, 225 and 315
  // degrees; a fill of 0.5 keeps the first two, so the angles are 0, 45, 135 and 180 and the fan
  // has three triangles.
  for (float a : {std::atan2(r.w, r.h), turn * 0.5f - std::atan2(r.w, r.h),
                  turn * 0.5f + std::atan2(r.w, r.h), turn - std::atan2(r.w, r.h)})
    if (a < fill * turn) angles.push_back(a);
  angles.push_back(fill * turn);
  auto vertex = [&](float x, float y) {
    SDL_FPoint t{uv.x + uv.w * (x - r.x) / r.w, uv.y + uv.h * (y - r.y) / r.h};
    return SDL_Vertex{{x, y}, c, t};
  };
  vertices_.clear();
  indices_.clear();
  vertices_.push_back(vertex(cx, cy));
  for (float a : angles) {
    // Clockwise from the top on screen, where y points down.
    const float dx = std::sin(a), dy = -std::cos(a);
    // How far the ray goes before it meets a left or right side, and then a top or bottom one; the
    // nearer is the border. A ray parallel to a pair of sides never meets them, and the huge value
    // lets the other distance win without dividing by zero.
    const float tx = std::abs(dx) > 1e-6f ? (r.w * 0.5f) / std::abs(dx) : 1e30f;
    const float ty = std::abs(dy) > 1e-6f ? (r.h * 0.5f) / std::abs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    vertices_.push_back(vertex(cx + dx * t, cy + dy * t));
  }
  for (int i = 1; i + 1 < int(vertices_.size()); ++i) {
    indices_.push_back(0);
    indices_.push_back(i);
    indices_.push_back(i + 1);
  }
  if (SignGeometry(texture)) return;
  CountGeometry(true);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

// Picks the filter and sets it on the texture. A 64x64 texture drawn at {10, 20, 64, 64} gets
// nearest; at x = 10.5, at another size or turned, it gets linear. The mode is set only when it
// differs, which spares SDL needless flushes.
SDL_ScaleMode Painter::SampleFor(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect rect, double degrees) {
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const float sw = float(source ? source->w : tw), sh = float(source ? source->h : th);
  auto whole = [](float v) { return std::abs(v - std::round(v)) < 1e-3f; };
  // Texel for pixel, each texel's centre on a pixel's: linear filtering
  // gives the texel itself, at a good deal more work where the CPU samples.
  const bool unscaled = degrees == 0 && std::abs(rect.w - sw) < 1e-3f && std::abs(rect.h - sh) < 1e-3f &&
                        whole(rect.x) && whole(rect.y);
  const SDL_ScaleMode mode = unscaled ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  SDL_ScaleMode now = SDL_ScaleModeLinear;
  // SDL sends out what it queued with the texture before the change (the
  // tiles' test draws the texture both ways in one frame).
  if (SDL_GetTextureScaleMode(texture, &now) == 0 && now != mode) SDL_SetTextureScaleMode(texture, mode);
  return mode;
}

bool Painter::IsWhole(SDL_Texture* texture, const SDL_Rect& source) {
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  return source.x == 0 && source.y == 0 && source.w == tw && source.h == th;
}

// Tried once; a failure is remembered as an object that is not Ready, so later calls get null at
// little cost. Callers must have an SDL way to draw when it is null.
GlTiles* Painter::Gl() {
  if (!glTried_) {
    glTried_ = true;
    glTiles_ = std::make_unique<GlTiles>(renderer_);
  }
  return glTiles_->Ready() ? glTiles_.get() : nullptr;
}

// Tries three ways in turn: by pieces when a shape is given, by the plain shader when untinted and
// texel for pixel, and otherwise SDL's own copy. The first two take only a whole, unturned
// texture, and each falls through when GlTiles cannot draw.
void Painter::Texture(SDL_Texture* texture, const SDL_Rect* source, SDL_FRect rect, SDL_Color tint,
                      double degrees, bool opaque, const PictureShape* shape) {
  if (signing_)
    Keep({.kind = Call::Kind::Texture, .rect = rect, .source = source ? *source : SDL_Rect{}, .hasSource = source != nullptr,
          .opaque = opaque, .colour = tint, .number = degrees, .texture = texture, .shape = shape});
  if (!texture || rect.w <= 0 || rect.h <= 0 || tint.a == 0) return;
  // Turned about its centre, it stays within the circle through its corners.
  const float reach = degrees == 0 ? 0 : 0.5f * std::sqrt(rect.w * rect.w + rect.h * rect.h);
  // A 30x40 picture has a diagonal of 50, so its reach is 25 and its bounds are a 50x50 square
  // about the centre, whatever the angle.
  const SDL_FRect bounds = degrees == 0 ? rect
                                        : SDL_FRect{rect.x + rect.w * 0.5f - reach, rect.y + rect.h * 0.5f - reach,
                                                    2 * reach, 2 * reach};
  if (Unseen(bounds)) return;
  // The texture is signed by its address, not its pixels. A turned or tinted-through picture never
  // counts as a cover, since the window may show at its corners or through it.
  if (Sign(kTexture, &texture, sizeof texture, opaque && tint.a == 255 && degrees == 0 && Covers(rect))) {
    if (!signing_) return;
    const SDL_Rect whole{0, 0, -1, -1};
    hash_ = Fold(hash_, source ? source : &whole, sizeof(SDL_Rect));
    hash_ = Fold(hash_, &rect, sizeof rect);
    hash_ = Fold(hash_, &tint, sizeof tint);
    hash_ = Fold(hash_, &degrees, sizeof degrees);
    hash_ = Fold(hash_, &opaque, sizeof opaque);
    return;
  }
  if (shape && !opaque && degrees == 0) {
    const bool whole = !source || IsWhole(texture, *source);
    // DrawShaped is given no filter, so the texture's own is set for this size and place
    // beforehand.
    if (whole) SampleFor(texture, nullptr, rect, 0);
    if (GlTiles* gl = whole ? Gl() : nullptr; gl && gl->DrawShaped(texture, *shape, rect, tint, clip_ ? &*clip_ : nullptr)) {
      double solid = 0, blended = 0;
      gl->PieceAreas(Visible(), solid, blended);
      filled_.Add(layer_, solid, false);
      filled_.Add(layer_, blended, true);
      return;
    }
  }
  const bool white = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  // A text or a picture drawn texel for pixel, untinted: llvmpipe gives its
  // own shader's copy the same pixels as the renderer's for a third of the
  // work (scaled, the two filter a few levels apart).
  if (!shape && white && degrees == 0 && !clipped_ && (!source || IsWhole(texture, *source)) &&
      SampleFor(texture, nullptr, rect, 0) == SDL_ScaleModeNearest) {
    // DrawWhole has no clip parameter, hence the test of clipped_ above; DrawShaped is handed the
    // clip and needs no such test.
    if (GlTiles* gl = Gl(); gl && gl->DrawWhole(texture, rect, opaque)) {
      filled_.Add(layer_, ClippedArea(rect, Visible()), !opaque);
      return;
    }
  }
  if (degrees == 0) {
    filled_.Add(layer_, ClippedArea(rect, Visible()), !opaque);
  } else {
    const float cx = rect.x + rect.w * 0.5f, cy = rect.y + rect.h * 0.5f;
    // Clockwise on screen, as SDL turns it.
    const float c = float(std::cos(degrees * std::numbers::pi / 180)), s = float(std::sin(degrees * std::numbers::pi / 180));
    SDL_FPoint corners[4];
    int i = 0;
    // Turns each corner about the centre to count the area really covered, not that of the upright
    // rectangle. At 90 degrees the top left corner of a 30x40 picture goes from (-15,-20) to
    // (20,-15), which is the top right.
    for (const auto& [dx, dy] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {
      const float x = dx * rect.w, y = dy * rect.h;
      corners[i++] = {cx + x * c - y * s, cy + x * s + y * c};
    }
    filled_.Add(layer_, ClippedArea(corners, 4, Visible()), !opaque);
  }
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SampleFor(texture, source, rect, degrees);
  // These stay on the texture after the call, which is why they are set at every copy and why
  // Tiles and Spots put them back to white.
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  // The software renderer turns a picture through a scratch copy; unturned ones skip it.
  if (degrees == 0) SDL_RenderCopyF(renderer_, texture, source, &rect);
  else SDL_RenderCopyExF(renderer_, texture, source, &rect, degrees, nullptr, SDL_FLIP_NONE);
}

void Painter::Tiles(SDL_Texture* texture, const std::vector<SDL_FRect>& rects) {
  if (signing_) {
    // Added to kept_ directly: Keep would overwrite `first` with a place in keptPoints_, while
    // this one points into keptRects_.
    kept_.push_back({.kind = Call::Kind::Tiles, .texture = texture, .first = std::uint32_t(keptRects_.size()),
                     .count = std::uint32_t(rects.size())});
    keptRects_.insert(keptRects_.end(), rects.begin(), rects.end());
  }
  if (!texture || rects.empty()) return;
  float x0 = rects[0].x, y0 = rects[0].y, x1 = x0, y1 = y0;
  for (const SDL_FRect& r : rects) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.w);
    y1 = std::max(y1, r.y + r.h);
  }
  if (Unseen({x0, y0, x1 - x0, y1 - y0})) return;
  // The tiles' bounding box stands for them all, so they must fill it without gaps: once it covers
  // the window, everything drawn earlier is skipped and would be missing in a gap.
  if (Sign(kTiles, &texture, sizeof texture, Covers({x0, y0, x1 - x0, y1 - y0}))) {
    if (signing_) hash_ = Fold(hash_, rects.data(), rects.size() * sizeof(SDL_FRect));
    return;
  }
  const SDL_FRect visible = Visible();
  double area = 0;
  for (const SDL_FRect& r : rects) area += ClippedArea(r, visible);
  filled_.Add(layer_, area, false);
  // GlTiles::Draw takes no clip, so clipped tiles go through SDL, as do tiles it turns down.
  if (GlTiles* gl = clipped_ ? nullptr : Gl(); gl && gl->Draw(texture, rects)) return;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  for (const SDL_FRect& r : rects) SDL_RenderCopyF(renderer_, texture, nullptr, &r);
}

// Draws all the dots in one call, each a square of two triangles showing the whole texture in the
// dot's colour. The colours sit in the vertices, so SignGeometry folds them in with the positions.
// Without a texture the dots come out as plain squares.
void Painter::Spots(SDL_Texture* texture, const std::vector<Spot>& dots) {
  if (signing_) {
    kept_.push_back({.kind = Call::Kind::Spots, .texture = texture, .first = std::uint32_t(keptSpots_.size()),
                     .count = std::uint32_t(dots.size())});
    keptSpots_.insert(keptSpots_.end(), dots.begin(), dots.end());
  }
  if (dots.empty()) return;
  vertices_.clear();
  indices_.clear();
  for (const Spot& d : dots) {
    const int base = int(vertices_.size());
    const float x0 = d.centre.x - d.radius, x1 = d.centre.x + d.radius;
    const float y0 = d.centre.y - d.radius, y1 = d.centre.y + d.radius;
    vertices_.push_back({{x0, y0}, d.colour, {0, 0}});
    vertices_.push_back({{x1, y0}, d.colour, {1, 0}});
    vertices_.push_back({{x1, y1}, d.colour, {1, 1}});
    vertices_.push_back({{x0, y1}, d.colour, {0, 1}});
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  }
  if (SignGeometry(texture)) return;
  CountGeometry(true);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                     int(indices_.size()));
}

// Clamps first, so values outside 0..1 cannot wrap round in a byte: 1.2 gives 255 and -0.1 gives
// 0. Rounding is to the nearest, 0.5 giving 128.
SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

std::vector<SDL_FPoint> CircleCorners(SDL_FPoint centre, float radius) {
  // More corners for larger circles, within limits: a radius of 10 works out at 8 and is raised to
  // 12, 50 gives 40, and 100 works out at 80 and is held to 64.
  const int n = std::clamp(int(radius * 0.8f), 12, 64);
  std::vector<SDL_FPoint> pts;
  pts.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(n);
    pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return pts;
}

}  // namespace engine
