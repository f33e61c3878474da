#pragma once
// The game's vector pictures by name: NAME.svg in one folder (assets/pictures
// of the game), each read the first time it is asked for. A picture that is
// missing or broken is logged once, naming the file and the fault, and reads
// as absent from then on, so that whoever draws it falls back to a plain shape.
//
// A service: the window's renderer finds it through the runtime. Names are
// plain words (letters, digits, '_' and '-'); anything else is refused, so a
// name can never reach outside the folder.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/texture.h"
#include "engine/media/vector_picture.h"

namespace engine {

class Log;

class PictureLibrary {
 public:
  PictureLibrary(std::filesystem::path folder, Log* log);

  const std::filesystem::path& Folder() const { return folder_; }
  // Null when the picture is missing, broken or badly named.
  const VectorPicture* Find(const std::string& name);
  // The picture at width × height pixels; null as Find, or for a bad size.
  std::shared_ptr<const Texture> Render(const std::string& name, int width, int height);
  // The document's width over its height; 1 when the picture is absent.
  double Aspect(const std::string& name);

  static bool IsValidName(const std::string& name);

  // Reads one picture of the folder that nobody has asked for yet, for a
  // caller with time to spare (the window, in a frame it does not draw): the
  // first frame to draw that picture then does not parse it, which at a
  // level's phase change was 2-5 ms of one frame. A picture that fails here is
  // left for Find to report when it is asked for. False once none is left.
  bool ReadAhead();

 private:
  std::unique_ptr<VectorPicture> Load(const std::string& name, std::string& error) const;

  std::filesystem::path folder_;
  Log* log_;
  std::map<std::string, std::unique_ptr<VectorPicture>> pictures_;  // null: failed once
  // The folder's picture names, listed at the first ReadAhead, and how far it got.
  std::vector<std::string> ahead_;
  std::size_t aheadNext_ = 0;
  bool listed_ = false;
};

}  // namespace engine
