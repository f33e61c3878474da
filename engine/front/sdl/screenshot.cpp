#include "engine/front/sdl/screenshot.h"

#include <stb_image_write.h>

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
  if (shot.width <= 0 || shot.height <= 0 ||
      !stbi_write_png(path.c_str(), shot.width, shot.height, 4, shot.rgba.data(), shot.width * 4)) {
    error = "cannot write the screenshot '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace engine
