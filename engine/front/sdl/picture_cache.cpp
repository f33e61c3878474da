/*
 * Turns a picture's name and drawn size into a stepped key and hands back the SDL texture held for
 * it, having a worker thread render sizes it lacks. Get picks between two paths: one blocks until
 * the render arrives, the other orders it and draws the nearest size meanwhile. Finished renders
 * pass through Insert into a map of entries and a list of keys, least recently drawn first, which
 * must change together because each entry holds its place in the list. A frame runs BeginFrame,
 * the Get calls, then EndFrame, whose frame counter decides what may be evicted.
 */
#include "engine/front/sdl/picture_cache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/front/sdl/gl_tiles.h"
#include "engine/media/picture_library.h"
#include "engine/media/picture_renderer.h"

namespace engine {

namespace {
// Long enough for any render a picture file may ask for.
constexpr std::chrono::milliseconds kRenderPatience{10000};
}  // namespace

// The SDL renderer must still exist here, since destroying it frees its textures as well.
PictureCache::~PictureCache() {
  worker_.reset();
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

int PictureCache::StepUp(float pixels) {
  // Written as a negation so that NaN also ends up at 1.
  if (!(pixels > 1.0f)) return 1;
  if (pixels >= float(VectorPicture::kMaxSide)) return VectorPicture::kMaxSide;
  // The smallest step that holds it; a step's own size is its own step.
  int k = int(std::floor(std::log2(pixels) * 8.0f)) - 1;
  while (std::ceil(std::exp2(float(k) / 8.0f)) < pixels) ++k;
  // For 100 pixels the search starts at k = 52 (91), passes 53 (99) and stops at 54, giving 108;
  // 108 itself gives 108 again.
  return std::clamp(int(std::ceil(std::exp2(float(k) / 8.0f))), 1, VectorPicture::kMaxSide);
}

PictureCache::Key PictureCache::KeyFor(const std::string& name, float width, float height) {
  // The longer side sets the step and the shorter follows in proportion, so a
  // picture drawn at one shape and a changing zoom keeps one key per step.
  const float longer = std::max(width, height), shorter = std::min(width, height);
  const int side = StepUp(longer);
  // Rounding the ratio to 1/256 absorbs float jitter between zooms. 200 × 100 gives side 216 and
  // ratio 0.5, so the key is 216 × 108.
  const float ratio = longer > 0 ? std::round(shorter / longer * 256.0f) / 256.0f : 1.0f;
  const int other = std::clamp(int(std::ceil(float(side) * ratio)), 1, side);
  return Key{name, width >= height ? side : other, width >= height ? other : side};
}

PictureRenderer& PictureCache::RendererFor(const PictureLibrary& library) {
  if (!worker_ || worker_->Folder() != library.Folder()) {
    worker_ = std::make_unique<PictureRenderer>(library.Folder());
    // Orders given to the replaced worker will not arrive from the new one; left here, they would
    // make HasOrder hold back new orders for those pictures.
    ordered_.clear();
  }
  return *worker_;
}

std::thread::id PictureCache::RenderThread() const { return worker_ ? worker_->Thread() : std::thread::id(); }

bool PictureCache::HasOrder(const std::string& name) const {
  // Keys sort by name first and their sides are at least 1, so this finds the picture's smallest
  // key on order.
  auto it = ordered_.lower_bound(Key{name, 0, 0});
  return it != ordered_.end() && std::get<0>(it->first) == name;
}

// Needs worker_ to be set, which Get ensures through RendererFor. A key already on order keeps its
// first `ahead` value.
void PictureCache::Order(const Key& key, bool ahead) {
  if (ordered_.count(key)) return;
  ordered_[key] = ahead;
  worker_->Request(std::get<0>(key), std::get<1>(key), std::get<2>(key));
}

// The key must not be cached yet, or ages_ would hold it twice. Null pixels still make an entry,
// with no texture and no bytes, which remembers the failed render so that it is not asked for at
// every draw.
std::map<PictureCache::Key, PictureCache::Entry>::iterator PictureCache::Insert(
    const Key& key, const std::shared_ptr<const Texture>& pixels, bool opaque,
    std::shared_ptr<const PictureShape> shape) {
  Entry e;
  if (pixels) {
    ++renders_;
    ++rendersThisFrame_;
    e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels->Width(),
                                  pixels->Height());
    if (e.texture) {
      SDL_UpdateTexture(e.texture, nullptr, pixels->Pixels().data(), pixels->Width() * 4);
      KeepInWindowOrder(renderer_, e.texture);
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      e.bytes = pixels->Pixels().size();
      e.opaque = opaque;
      e.shape = std::move(shape);
    }
  }
  e.lastFrame = frame_;
  ages_.push_back(key);
  e.age = std::prev(ages_.end());
  auto it = entries_.emplace(key, e).first;
  bytes_ += e.bytes;
  return it;
}

// The texture and the shape stay the cache's own. Eviction spares entries drawn in the current
// frame, so both hold until EndFrame; use them before then.
SDL_Texture* PictureCache::Get(PictureLibrary& library, const std::string& name, float width, float height,
                               bool* opaque, const PictureShape** shape) {
  // A missing or broken picture is the library's to report; the caller draws a shape.
  if (!library.Find(name)) return nullptr;
  const Key key = KeyFor(name, width, height);
  RendererFor(library);
  return wait_ ? GetWaited(library, key, opaque, shape)
               : GetLive(library, key, std::max(width, height), opaque, shape);
}

SDL_Texture* PictureCache::GetWaited(PictureLibrary& /*library*/, const Key& key, bool* opaque,
                                     const PictureShape** shape) {
  auto it = entries_.find(key);
  // With the frame's renders spent, a cached size stands in. If the picture has none, Nearest
  // gives the end and the render goes ahead regardless of the limit.
  if (it == entries_.end() && rendersPerFrame_ > 0 && rendersThisFrame_ >= rendersPerFrame_) it = Nearest(key);
  if (it == entries_.end()) {
    // Rendered on the worker all the same; this frame waits for it.
    worker_->Request(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    bool got = false;
    // The worker may finish other sizes first; those are cached too, and the loop goes on until
    // this key comes in.
    while (!got) {
      if (!worker_->WaitForDone(kRenderPatience)) break;
      std::vector<PictureRenderer::Done> done = worker_->TakeDone();
      if (done.empty()) break;  // nothing under way any more
      for (PictureRenderer::Done& d : done) {
        const Key k{d.name, d.width, d.height};
        ordered_.erase(k);
        if (entries_.count(k)) continue;
        auto made = Insert(k, d.pixels, d.opaque, d.shape);
        if (k == key) it = made, got = true;
      }
    }
    if (!got) it = Insert(key, nullptr, false, nullptr);
    Evict();
    peak_ = std::max(peak_, bytes_);
  } else {
    // Splicing moves the list node without invalidating the iterator the entry holds.
    ages_.splice(ages_.end(), ages_, it->second.age);
  }
  it->second.lastFrame = frame_;
  if (opaque) *opaque = it->second.opaque;
  if (shape) *shape = it->second.shape.get();
  return it->second.texture;
}

SDL_Texture* PictureCache::GetLive(PictureLibrary& /*library*/, const Key& key, float longer, bool* opaque,
                                   const PictureShape** shape) {
  if (!takenIn_) BeginFrame();
  const std::string& name = std::get<0>(key);
  Seen& seen = seen_[name];
  // Only the first request in a frame updates the direction, so drawing one picture at several
  // sizes does not look like a zoom.
  if (seen.frame != frame_) {
    const bool lastFrame = seen.frame + 1 == frame_;
    // A change within 0.05% counts as standing still: from 1000 pixels the side must pass 1000.5
    // to be zooming in.
    seen.direction = !lastFrame ? 0 : longer > seen.longer * 1.0005f ? 1 : longer < seen.longer * 0.9995f ? -1 : 0;
    seen.longer = longer;
    seen.frame = frame_;
  }
  auto use = [&](std::map<Key, Entry>::iterator it) {
    ages_.splice(ages_.end(), ages_, it->second.age);
    it->second.lastFrame = frame_;
    if (opaque) *opaque = it->second.opaque;
    if (shape) *shape = it->second.shape.get();
    return it->second.texture;
  };
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // While the zoom eases, the next step in its way is rendered before it is needed.
    if (seen.direction != 0 && it->second.texture && !HasOrder(name)) {
      // The factor is one step, the eighth root of two: zooming in from 108 aims at 117.8, which
      // steps up to 118. Where rounding leads back to the same key, the factor is applied twice.
      const float factor = seen.direction > 0 ? 1.0905077f : 1.0f / 1.0905077f;
      const float w = float(std::get<1>(key)), h = float(std::get<2>(key));
      Key next = KeyFor(name, w * factor, h * factor);
      if (next == key) next = KeyFor(name, w * factor * factor, h * factor * factor);
      if (next != key && !entries_.count(next) && !refused_.count(next) && next != seen.aheadDropped)
        Order(next, true);
    }
    return use(it);
  }
  // While another size of this picture is on order this one is not asked for; a later frame asks
  // for whatever size it then needs.
  if (!HasOrder(name) && !refused_.count(key)) Order(key, false);
  auto near = Nearest(key);
  if (near != entries_.end()) return use(near);
  ++starved_;
  return nullptr;
}

bool PictureCache::MakeRoom(std::size_t bytes, bool ahead) {
  while (bytes_ + bytes > budget_ && !ages_.empty()) {
    auto it = entries_.find(ages_.front());
    // The list runs from least recently drawn, so the first protected entry means the rest are
    // protected too. In frame 10 an ahead render may push out entries last drawn in frame 8 or
    // before, an ordinary one also those of frame 9.
    if (ahead ? it->second.lastFrame + 1 >= frame_ : it->second.lastFrame == frame_) break;
    bytes_ -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    ages_.pop_front();
    entries_.erase(it);
  }
  return bytes_ + bytes <= budget_;
}

void PictureCache::TakeIn() {
  if (!worker_) return;
  for (PictureRenderer::Done& d : worker_->TakeDone()) {
    const Key key{d.name, d.width, d.height};
    auto order = ordered_.find(key);
    // Read before the order is erased, as it decides how much MakeRoom may evict.
    const bool ahead = order != ordered_.end() && order->second;
    if (order != ordered_.end()) ordered_.erase(order);
    if (entries_.count(key)) continue;
    const std::size_t bytes = d.pixels ? d.pixels->Pixels().size() : 0;
    // What does not fit is not kept: the picture goes on from its nearest size.
    if (bytes > budget_) {
      refused_.insert(key);
      continue;
    }
    if (!MakeRoom(bytes, ahead)) {
      // Without this note GetLive would order the same size again on the next frame of the zoom.
      if (ahead) seen_[d.name].aheadDropped = key;
      continue;
    }
    Insert(key, d.pixels, d.opaque, d.shape);
    peak_ = std::max(peak_, bytes_);
  }
}

void PictureCache::BeginFrame() {
  takenIn_ = true;
  starved_ = 0;
  if (!wait_) TakeIn();
}

bool PictureCache::WaitForOrdered(int limitMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (worker_ && !ordered_.empty()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= until) break;
    if (!worker_->WaitForDone(std::chrono::duration_cast<std::chrono::milliseconds>(until - now))) break;
    const std::size_t before = ordered_.size();
    TakeIn();
    // Nothing came in and the worker is idle, so the remaining orders will not be filled by
    // waiting longer.
    if (ordered_.size() == before && worker_->Busy() == 0) break;
  }
  return ordered_.empty();
}

std::map<PictureCache::Key, PictureCache::Entry>::iterator PictureCache::Nearest(const Key& key) {
  const auto& [name, width, height] = key;
  auto best = entries_.end();
  int bestGap = 0;
  for (auto it = entries_.lower_bound(Key{name, 0, 0}); it != entries_.end() && std::get<0>(it->first) == name; ++it) {
    if (!it->second.texture) continue;
    // For 108 × 54, a cached 99 × 50 has a gap of 9 + 4 = 13 and 118 × 59 one of 10 + 5 = 15, so
    // the smaller is drawn. On a tie the first in key order stays.
    const int gap = std::abs(std::get<1>(it->first) - width) + std::abs(std::get<2>(it->first) - height);
    if (best == entries_.end() || gap < bestGap) best = it, bestGap = gap;
  }
  return best;
}

void PictureCache::Evict() {
  while (bytes_ > budget_ && !ages_.empty()) {
    auto it = entries_.find(ages_.front());
    // Everything left was drawn this frame: a frame that needs more than the
    // budget gets it rather than a picture that flickers.
    if (it->second.lastFrame == frame_) break;
    bytes_ -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    ages_.pop_front();
    entries_.erase(it);
  }
}

void PictureCache::EndFrame() {
  // Advanced before Evict, so that what the finished frame drew no longer counts as current and
  // can go if the cache is over budget.
  ++frame_;
  rendersThisFrame_ = 0;
  takenIn_ = false;
  Evict();
}

}  // namespace engine
