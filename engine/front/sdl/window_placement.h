#pragma once
// Where the window is and how it shows, as the game keeps it for the next
// launch, and the checks a kept place and size pass before a launch takes
// them: what was stored by an older build, edited by hand or left by a
// display that is gone must never open the window off every screen or larger
// than any of them.
//
// The place is the client area's (what SDL_GetWindowPosition reports), never
// the window manager's frame: a frame's offset stored as part of the place
// would move the window by that much at every launch.
#include <optional>
#include <vector>

struct SDL_Window;

namespace engine {

struct WindowPlacement {
  int width = 1280;
  int height = 720;
  // Unset: centred on the display.
  std::optional<int> x, y;
  bool fullscreen = false;
  // Whether width × height fits the usable area (the display less its panels)
  // of one of the displays: a size that does not is not worth keeping.
  bool sizeFits = true;
};

// A rectangle of the desktop, in its pixels.
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The window's top-left corner, this far in, must lie on a display for a kept
// place to be taken: a window whose corner hangs off a screen by less can
// still be dragged back by its frame.
inline constexpr int kPlaceGrip = 16;

// Whether a client area at (x, y) lies on one of `displays`. Any int is safe
// here, INT_MAX included: the sums are made in 64 bits.
bool PlaceOnADisplay(int x, int y, const std::vector<ScreenRect>& displays);
// Whether a window of w × h fits inside one of `areas`.
bool SizeFitsADisplay(int w, int h, const std::vector<ScreenRect>& areas);

// The displays SDL knows now: their whole bounds, or their usable areas.
std::vector<ScreenRect> DisplayBounds();
std::vector<ScreenRect> DisplayUsableAreas();

// The client area on the desktop as the X server has it. SDL's own figures are
// what it asked for: a fullscreen that no window manager carried out still
// reads as done there. nullopt where the window is no X11 window (SDL is then
// believed).
std::optional<ScreenRect> ServerClientArea(SDL_Window* window);

}  // namespace engine
