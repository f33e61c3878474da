#pragma once
// A decoded picture in memory: RGBA8, four bytes a pixel, rows top first.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  // Pixels must hold width * height * 4 bytes; a short buffer is padded with
  // transparent black so the size invariant always holds.
  Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // Where the picture came from (a file or an address), for messages.
  const std::string& Name() const { return name_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
