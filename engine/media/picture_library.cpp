#include "engine/media/picture_library.h"

#include "engine/core/log.h"

namespace engine {

PictureLibrary::PictureLibrary(std::filesystem::path folder, Log* log) : folder_(std::move(folder)), log_(log) {}

bool PictureLibrary::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

const VectorPicture* PictureLibrary::Find(const std::string& name) {
  auto it = pictures_.find(name);
  // One over its render budget stays loaded (a caller may hold it) but reads as absent.
  if (it != pictures_.end()) return it->second && !it->second->OverBudget() ? it->second.get() : nullptr;
  std::unique_ptr<VectorPicture> pic;
  std::string error;
  if (!IsValidName(name)) {
    error = "picture name \"" + name + "\" is not a plain word";
  } else {
    const std::filesystem::path file = folder_ / (name + ".svg");
    // Named as the assets name it, not by where this copy of them sits.
    const std::string shown = "pictures/" + name + ".svg";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      error = shown + ": no such picture file";
    } else {
      pic = VectorPicture::Load(file.string(), error);
      if (!pic && error.starts_with(file.string())) error.replace(0, file.string().size(), shown);
    }
  }
  if (!pic && log_) log_->Error("pictures: " + error + "; drawing a plain shape instead");
  return (pictures_[name] = std::move(pic)).get();
}

std::shared_ptr<const Texture> PictureLibrary::Render(const std::string& name, int width, int height) {
  const VectorPicture* pic = Find(name);
  if (!pic) return nullptr;
  auto texture = pic->Render(width, height);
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

double PictureLibrary::Aspect(const std::string& name) {
  const VectorPicture* pic = Find(name);
  return pic ? pic->Width() / pic->Height() : 1.0;
}

}  // namespace engine
