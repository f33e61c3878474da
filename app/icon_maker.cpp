// rescue-boat-icons SVG FOLDER SIZE...: the desktop icon drawn at each size as
// FOLDER/SIZExSIZE/apps/rescue-boat.png, the hicolor theme's layout, with the
// game's own picture renderer (so the PNGs are what the game would draw).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/front/sdl/screenshot.h"
#include "engine/media/vector_picture.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: rescue-boat-icons SVG FOLDER SIZE...\n", stderr);
    return 2;
  }
  std::string error;
  const auto picture = engine::VectorPicture::Load(argv[1], error);
  if (!picture) {
    std::fprintf(stderr, "rescue-boat-icons: %s\n", error.c_str());
    return 1;
  }
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const auto texture = picture->Render(size, size);
    if (!texture) {
      std::fprintf(stderr, "rescue-boat-icons: cannot draw %s at %s px\n", argv[1], argv[i]);
      return 1;
    }
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / (side + "x" + side) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    engine::Screenshot shot{size, size, texture->Pixels()};
    if (!engine::WritePng(shot, (folder / "rescue-boat.png").string(), error)) {
      std::fprintf(stderr, "rescue-boat-icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
