#pragma once
// What the renderer has drawn so far this frame, read back as RGBA8. Reading
// back is slow, so the window does it once, after drawing and before presenting.
#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

namespace engine {

struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first

  // The pixel at (x, y), or transparent black outside the picture.
  SDL_Color At(int x, int y) const;
};

// False with `error` set when the renderer cannot be read.
bool ReadScreenshot(SDL_Renderer* renderer, Screenshot& out, std::string& error);
// Writes a PNG; false with `error` naming the file when it cannot.
bool WritePng(const Screenshot& shot, const std::string& path, std::string& error);

}  // namespace engine
