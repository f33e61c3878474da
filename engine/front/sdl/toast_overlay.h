#pragma once
// The platform's toast notices, shown in the window for two seconds each at the
// bottom of the canvas, newest at the bottom, fading out over their last
// quarter second. Time is the window's real time.
#include <deque>
#include <string>

#include "engine/front/sdl/canvas_mapping.h"

namespace engine {

class Painter;
class TextCache;

class ToastOverlay {
 public:
  static constexpr double kShowSeconds = 2.0;
  static constexpr std::size_t kMaxShown = 3;

  void Show(std::string text);
  void Advance(double realDelta);
  void Draw(Painter& painter, const CanvasMapping& mapping, TextCache& text) const;
  std::size_t Count() const { return toasts_.size(); }

 private:
  struct Toast {
    std::string text;
    double age = 0;
  };
  std::deque<Toast> toasts_;
};

}  // namespace engine
