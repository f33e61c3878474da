#pragma once
// The window the tests look through: SDL's software renderer (what every
// machine has; the pixels are the same on a graphics card's renderer), no vsync
// to wait on, no sound device. Width and height stay the window's own unless a
// test asks for a size.
#include "engine/front/sdl/sdl_window.h"

namespace testing_support {

inline engine::WindowSettings TestWindowSettings() {
  engine::WindowSettings settings;
  settings.vsync = false;
  settings.softwareRenderer = true;
  settings.audio = false;
  return settings;
}

inline engine::WindowSettings TestWindowSettings(int width, int height) {
  engine::WindowSettings settings = TestWindowSettings();
  settings.width = width;
  settings.height = height;
  return settings;
}

}  // namespace testing_support
