#include "engine/media/vector_picture.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstring>
#include <ctime>

#include "engine/core/system_library.h"
#include "engine/media/picture_vetting.h"
#include "engine/platform/file_system.h"

namespace engine {

namespace {
RsvgHandle* AsHandle(void* p) { return static_cast<RsvgHandle*>(p); }
thread_local long t_renders = 0;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// librsvg with cairo and GLib, which it loads with it: opened the first time a
// picture is read, so that only a run that draws pays for loading them.
struct SvgLibrary {
  SystemLibrary lib{"librsvg-2.so.2"};
  decltype(&::rsvg_handle_new_from_data) rsvg_handle_new_from_data = nullptr;
  decltype(&::rsvg_handle_get_intrinsic_size_in_pixels) rsvg_handle_get_intrinsic_size_in_pixels = nullptr;
  decltype(&::rsvg_handle_get_intrinsic_dimensions) rsvg_handle_get_intrinsic_dimensions = nullptr;
  decltype(&::rsvg_handle_render_document) rsvg_handle_render_document = nullptr;
  decltype(&::g_error_free) g_error_free = nullptr;
  decltype(&::g_object_unref) g_object_unref = nullptr;
  decltype(&::cairo_image_surface_create) cairo_image_surface_create = nullptr;
  decltype(&::cairo_surface_status) cairo_surface_status = nullptr;
  decltype(&::cairo_surface_destroy) cairo_surface_destroy = nullptr;
  decltype(&::cairo_surface_flush) cairo_surface_flush = nullptr;
  decltype(&::cairo_create) cairo_create = nullptr;
  decltype(&::cairo_destroy) cairo_destroy = nullptr;
  decltype(&::cairo_scale) cairo_scale = nullptr;
  decltype(&::cairo_image_surface_get_data) cairo_image_surface_get_data = nullptr;
  decltype(&::cairo_image_surface_get_stride) cairo_image_surface_get_stride = nullptr;

  SvgLibrary() {
#define RB_BIND(fn) lib.Bind(fn, #fn)
    RB_BIND(rsvg_handle_new_from_data);
    RB_BIND(rsvg_handle_get_intrinsic_size_in_pixels);
    RB_BIND(rsvg_handle_get_intrinsic_dimensions);
    RB_BIND(rsvg_handle_render_document);
    RB_BIND(g_error_free);
    RB_BIND(g_object_unref);
    RB_BIND(cairo_image_surface_create);
    RB_BIND(cairo_surface_status);
    RB_BIND(cairo_surface_destroy);
    RB_BIND(cairo_surface_flush);
    RB_BIND(cairo_create);
    RB_BIND(cairo_destroy);
    RB_BIND(cairo_scale);
    RB_BIND(cairo_image_surface_get_data);
    RB_BIND(cairo_image_surface_get_stride);
#undef RB_BIND
  }
};

// Every thread that reads or renders a picture shares the one set.
const SvgLibrary& Svg() {
  static const SvgLibrary library;
  return library;
}
}  // namespace

long VectorPicture::RendersOnThisThread() { return t_renders; }

std::unique_ptr<VectorPicture> VectorPicture::Load(const std::string& path, std::string& error) {
  const PictureBounds bounds;
  auto bytes = ReadFileBytes(path, bounds.maxFileBytes);
  if (!bytes) {
    error = path + ": " + bytes.reason;
    return nullptr;
  }
  return FromBytes(*bytes.value, path, error);
}

std::unique_ptr<VectorPicture> VectorPicture::FromBytes(std::span<const std::uint8_t> bytes, const std::string& path,
                                                        std::string& error) {
  if (std::string fault = VetPicture(bytes); !fault.empty()) {
    error = path + ": " + fault;
    return nullptr;
  }
  // From the bytes just vetted, with no base address: nothing the file
  // names beside itself (an <image> or another document) is opened by the
  // library, where no bound and no regular-file check would apply.
  const SvgLibrary& svg = Svg();
  if (!svg.lib.Usable()) {
    error = path + ": " + svg.lib.Error();
    return nullptr;
  }
  GError* gerror = nullptr;
  RsvgHandle* handle = svg.rsvg_handle_new_from_data(bytes.data(), bytes.size(), &gerror);
  if (!handle) {
    error = path + ": " + (gerror && gerror->message ? gerror->message : "cannot read the picture");
    if (gerror) svg.g_error_free(gerror);
    return nullptr;
  }
  gdouble w = 0, h = 0;
  if (!svg.rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
    // Without width and height the viewBox gives the shape.
    gboolean hasW = false, hasH = false, hasBox = false;
    RsvgLength lw, lh;
    RsvgRectangle box{};
    svg.rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (hasBox && box.width > 0 && box.height > 0) {
      w = box.width;
      h = box.height;
    }
  }
  if (w <= 0 || h <= 0) {
    error = path + ": the picture has no size (give the svg a viewBox)";
    svg.g_object_unref(handle);
    return nullptr;
  }
  std::unique_ptr<VectorPicture> pic(new VectorPicture());
  pic->path_ = path;
  pic->handle_ = handle;
  pic->width_ = w;
  pic->height_ = h;
  return pic;
}

VectorPicture::~VectorPicture() {
  if (handle_) Svg().g_object_unref(AsHandle(handle_));
}

std::shared_ptr<const Texture> VectorPicture::Render(int width, int height) const {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || overBudget_) return nullptr;
  ++t_renders;
  const double started = ThreadCpuMs();
  // A picture exists only where the library loaded.
  const SvgLibrary& svg = Svg();
  cairo_surface_t* surface = svg.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (svg.cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    svg.cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = svg.cairo_create(surface);
  // The picture fills the whole size asked for, whatever its own proportions:
  // the caller decides the shape (a boat's hull, a zone's ring).
  svg.cairo_scale(cr, double(width) / width_, double(height) / height_);
  const RsvgRectangle viewport{0, 0, width_, height_};
  GError* gerror = nullptr;
  const bool ok = svg.rsvg_handle_render_document(AsHandle(handle_), cr, &viewport, &gerror);
  if (gerror) svg.g_error_free(gerror);
  svg.cairo_destroy(cr);
  svg.cairo_surface_flush(surface);
  // What the vetting could not count (pattern tiles, markers on every vertex,
  // filters) still costs time: one render past the budget is the last. The
  // time is this thread's processor time, not the clock's: on a busy machine
  // a cheap picture waits for a core far longer than it draws, and must not
  // be taken for a costly one (an island gone for the rest of the run).
  const double ms = ThreadCpuMs() - started;
  renderMs_ = ms;
  if (ms > kRenderBudgetMs) overBudget_ = true;

  std::vector<std::uint8_t> rgba;
  if (ok) {
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    const unsigned char* data = svg.cairo_image_surface_get_data(surface);
    const int stride = svg.cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
      std::uint8_t* out = rgba.data() + std::size_t(y) * std::size_t(width) * 4;
      for (int x = 0; x < width; ++x) {
        // Cairo keeps premultiplied ARGB in native words; SDL blends straight alpha.
        const std::uint32_t p = row[x];
        const unsigned a = p >> 24;
        unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a != 0 && a != 255) {
          r = std::min(255u, (r * 255 + a / 2) / a);
          g = std::min(255u, (g * 255 + a / 2) / a);
          b = std::min(255u, (b * 255 + a / 2) / a);
        }
        out[x * 4 + 0] = std::uint8_t(r);
        out[x * 4 + 1] = std::uint8_t(g);
        out[x * 4 + 2] = std::uint8_t(b);
        out[x * 4 + 3] = std::uint8_t(a);
      }
    }
  }
  svg.cairo_surface_destroy(surface);
  if (!ok) return nullptr;
  return std::make_shared<const Texture>(path_, width, height, std::move(rgba));
}

}  // namespace engine
