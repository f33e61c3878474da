#include "engine/front/sdl/screenshot.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "engine/platform/file_system.h"

namespace engine {

SDL_Color Screenshot::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool ReadScreenshot(SDL_Renderer* renderer, Screenshot& out, std::string& error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    error = std::string("cannot read the window's size: ") + SDL_GetError();
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) != 0) {
    error = std::string("cannot read the window's pixels: ") + SDL_GetError();
    return false;
  }
  // What the window shows is opaque, whatever the back buffer kept in alpha.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool WritePng(const Screenshot& shot, const std::string& path, std::string& error) {
  std::vector<std::uint8_t> png;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
  };
  if (shot.width <= 0 || shot.height <= 0 ||
      !stbi_write_png_to_func(append, &png, shot.width, shot.height, 4, shot.rgba.data(), shot.width * 4)) {
    error = "cannot write the screenshot '" + path + "': cannot encode it";
    return false;
  }
  // stb's own file writer ignores a short write; a full disk or a file size
  // limit must fail the screenshot, and leave any older one whole.
  if (const std::string fault = WriteFileAtomic(path, png); !fault.empty()) {
    error = "cannot write the screenshot '" + path + "': " + fault;
    return false;
  }
  return true;
}

}  // namespace engine
