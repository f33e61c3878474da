/*
 * Tests whether a window's place or size suits a set of displays, and gathers the figures for it
 * from SDL and the X server. The two checks work only on the rectangles they are given, and an
 * empty list fails both. The display lists come from one shared helper, while ServerClientArea
 * asks X11 directly.
 */
#include "engine/front/sdl/window_placement.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/core/system_library.h"

namespace engine {

bool PlaceOnADisplay(int x, int y, const std::vector<ScreenRect>& displays) {
  // On a display starting at 0, x = -16 still passes (0) and -17 does not (-1).
  const std::int64_t px = std::int64_t(x) + kPlaceGrip, py = std::int64_t(y) + kPlaceGrip;
  for (const ScreenRect& d : displays)
    if (px >= d.x && py >= d.y && px < std::int64_t(d.x) + d.w && py < std::int64_t(d.y) + d.h) return true;
  return false;
}

bool SizeFitsADisplay(int w, int h, const std::vector<ScreenRect>& areas) {
  for (const ScreenRect& a : areas)
    if (w <= a.w && h <= a.h) return true;
  return false;
}

namespace {

std::vector<ScreenRect> Displays(int (*get)(int, SDL_Rect*)) {
  std::vector<ScreenRect> out;
  // A display whose query fails is left out, so positions in the result may differ from SDL's
  // indices.
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d)
    if (SDL_Rect r; get(d, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
  return out;
}

}  // namespace

std::vector<ScreenRect> DisplayBounds() { return Displays(SDL_GetDisplayBounds); }
std::vector<ScreenRect> DisplayUsableAreas() { return Displays(SDL_GetDisplayUsableBounds); }

std::optional<ScreenRect> ServerClientArea(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  // SDL has loaded libX11 already; this only finds it again, so the game
  // needs no link to it of its own.
  struct X11 {
    SystemLibrary lib{"libX11.so.6", "libX11.so"};
    decltype(&XGetWindowAttributes) getAttributes = nullptr;
    decltype(&XTranslateCoordinates) translate = nullptr;
    X11() {
      lib.Bind(getAttributes, "XGetWindowAttributes");
      lib.Bind(translate, "XTranslateCoordinates");
    }
  };
  static X11 x11;
  if (!x11.lib.Usable()) return std::nullopt;
  XWindowAttributes a{};
  if (!x11.getAttributes(info.info.x11.display, info.info.x11.window, &a)) return std::nullopt;
  int x = 0, y = 0;
  ::Window child = 0;
  // The attributes' own x and y are relative to the parent, which may be a window manager's frame;
  // translating the window's origin to the root gives desktop coordinates.
  if (!x11.translate(info.info.x11.display, info.info.x11.window, a.root, 0, 0, &x, &y, &child))
    return std::nullopt;
  return ScreenRect{x, y, a.width, a.height};
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace engine
