#pragma once
// One of the game's vector pictures: an SVG file, parsed once and rendered to
// pixels at whatever size the window asks for. librsvg does the parsing and
// cairo the drawing; the result is a plain RGBA Texture, so nothing above this
// file knows either library.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/media/texture.h"

namespace engine {

class VectorPicture {
 public:
  // Null with `error` naming the file and the fault when it cannot be read, is
  // over a bound of VetPicture (checked before librsvg sees a byte), or is not
  // an SVG librsvg understands.
  static std::unique_ptr<VectorPicture> Load(const std::string& path, std::string& error);
  // The same from bytes already read; `name` stands for the file in `error`.
  static std::unique_ptr<VectorPicture> FromBytes(std::span<const std::uint8_t> bytes, const std::string& name,
                                                  std::string& error);
  ~VectorPicture();
  VectorPicture(const VectorPicture&) = delete;
  VectorPicture& operator=(const VectorPicture&) = delete;

  const std::string& Path() const { return path_; }
  // The document's own size in its units (its viewBox or width and height).
  double Width() const { return width_; }
  double Height() const { return height_; }

  // The whole document stretched over width × height pixels, straight (not
  // premultiplied) alpha. Null for a size outside 1..kMaxSide.
  static constexpr int kMaxSide = 4096;
  std::shared_ptr<const Texture> Render(int width, int height) const;
  // Renders made on the calling thread so far, by every picture: tests show
  // with it that the frame loop's thread renders none.
  static long RendersOnThisThread();

  // A render that took longer than this (processor time of the rendering
  // thread) makes every later one give null, so that a picture too costly to
  // draw costs one slow frame, not every frame.
  static constexpr double kRenderBudgetMs = 250;
  bool OverBudget() const { return overBudget_.load(); }
  double LastRenderMs() const { return renderMs_.load(); }

 private:
  VectorPicture() = default;
  std::string path_;
  void* handle_ = nullptr;  // RsvgHandle, kept out of this header
  double width_ = 0, height_ = 0;
  // Atomic: a render may run off the frame loop while the library asks.
  mutable std::atomic<bool> overBudget_{false};
  mutable std::atomic<double> renderMs_{0};
};

}  // namespace engine
