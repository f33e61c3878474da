/*
 * Loads SVG pictures by name from one folder, caches them and renders them to textures. Render and
 * Aspect both go through Find, which loads on first use and returns null for a picture that is
 * missing or over its render budget. ReadAhead can fill the same cache beforehand, one picture per
 * call, so that Find has less to load.
 */
#include "engine/media/picture_library.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

PictureLibrary::PictureLibrary(std::filesystem::path folder, Log* log) : folder_(std::move(folder)), log_(log) {}

// Allows 1 to 64 ASCII letters, digits, underscores and hyphens. With no dot or slash, a name
// cannot lead out of folder_.
bool PictureLibrary::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::unique_ptr<VectorPicture> PictureLibrary::Load(const std::string& name, std::string& error) const {
  if (!IsValidName(name)) {
    error = "picture name \"" + name + "\" is not a plain word";
    return nullptr;
  }
  const std::filesystem::path file = folder_ / (name + ".svg");
  // Named as the assets name it, not by where this copy of them sits.
  const std::string shown = "pictures/" + name + ".svg";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = shown + ": no such picture file";
    return nullptr;
  }
  std::unique_ptr<VectorPicture> pic = VectorPicture::Load(file.string(), error);
  if (!pic && error.starts_with(file.string())) error.replace(0, file.string().size(), shown);
  return pic;
}

const VectorPicture* PictureLibrary::Find(const std::string& name) {
  auto it = pictures_.find(name);
  // One over its render budget stays loaded (a caller may hold it) but reads as absent.
  if (it != pictures_.end()) return it->second && !it->second->OverBudget() ? it->second.get() : nullptr;
  std::string error;
  std::unique_ptr<VectorPicture> pic = Load(name, error);
  if (!pic && log_) log_->Error("pictures: " + error + "; drawing a plain shape instead");
  // A failed load is stored as null too, so the file is not tried again and the error is logged
  // once.
  return (pictures_[name] = std::move(pic)).get();
}

bool PictureLibrary::ReadAhead() {
  if (!listed_) {
    // Set before listing, so an unreadable folder is not listed again on each call.
    listed_ = true;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().extension() == ".svg" && IsValidName(it->path().stem().string()))
        ahead_.push_back(it->path().stem().string());
    std::sort(ahead_.begin(), ahead_.end());
  }
  while (aheadNext_ < ahead_.size()) {
    const std::string& name = ahead_[aheadNext_++];
    if (pictures_.count(name)) continue;
    std::string error;
    // A failure is not stored or logged here; a later Find tries the file again and reports it.
    // Either way the loop stops after one load, keeping each call short.
    if (std::unique_ptr<VectorPicture> pic = Load(name, error)) pictures_[name] = std::move(pic);
    break;
  }
  return aheadNext_ < ahead_.size();
}

std::shared_ptr<const Texture> PictureLibrary::Render(const std::string& name, int width, int height) {
  const VectorPicture* pic = Find(name);
  if (!pic) return nullptr;
  auto texture = pic->Render(width, height);
  // The time is known only after rendering, so this slow texture is dropped as well. While
  // OverBudget() holds, Find returns null above and the message is not repeated.
  if (pic->OverBudget()) {
    if (log_) {
      log_->Error("pictures: pictures/" + name + ".svg: one render at " + std::to_string(width) + "x" +
                  std::to_string(height) + " took " + std::to_string(int(pic->LastRenderMs())) +
                  " ms, more than the " + std::to_string(int(VectorPicture::kRenderBudgetMs)) +
                  " allowed; drawing a plain shape instead");
    }
    return nullptr;
  }
  return texture;
}

// Width over height, so 200 by 100 gives 2; without a usable picture it is 1.
double PictureLibrary::Aspect(const std::string& name) {
  const VectorPicture* pic = Find(name);
  return pic ? pic->Width() / pic->Height() : 1.0;
}

}  // namespace engine
