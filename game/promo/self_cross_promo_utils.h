#pragma once
// Where the cross-promotion cache lives and how a cached icon becomes a sprite.
// Everything sits in the platform's persistent data folder: the last accepted
// descriptor as MORE_APPS_FILENAME and one icon per list position as
// "SelfCrossPromo_<index>.png" (the bytes as the server sent them, whatever
// picture format that was).
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/media/picture_decoder.h"
#include "engine/media/picture_worker.h"
#include "engine/media/sprite.h"
#include "engine/media/texture.h"

namespace game {

class SelfCrossPromoUtils {
 public:
  static constexpr const char* MORE_APPS_FILENAME = "Orbinet_SelfCrossPromo.json";
  static constexpr float ICON_PIXELS_PER_UNIT = 40.0f;
  // What an icon needs, no more: a larger picture is refused before it is
  // decoded, a larger file before it is read or stored.
  static constexpr int ICON_MAX_SIZE = 1024;
  static constexpr std::size_t ICON_MAX_BYTES = 1024 * 1024;
  static engine::PictureLimits IconLimits();
  // The descriptor, downloaded or cached, is read up to this many bytes; a
  // cache file past it is refused before it is read, as a download is cut.
  static constexpr std::size_t DESCRIPTOR_MAX_BYTES = 4 * 1024 * 1024;

  static std::filesystem::path GetSettingsFilePath();
  static bool ConfigFileExists();
  static std::filesystem::path GetImagePath(int index);

  // Nothing when the file is missing; a file that does not decode is logged as
  // an error naming it and also gives nothing. The texture is named after the
  // file's path.
  // Decodes on the calling thread; the frame loop uses GetSpriteAsync.
  static std::optional<engine::Texture> LoadPNG(const std::filesystem::path& filePath);
  // A copy of the picture as a sprite over all of it, centred, 40 pixels a unit.
  static engine::Sprite SpriteFromTex2d(const engine::Texture& tex);
  static std::optional<engine::Sprite> GetSprite(int index);

  // The icon at that index read and decoded off the frame loop; empty when its
  // file is missing. Once done, SpriteFromPicture turns it into the sprite.
  static std::shared_ptr<engine::PictureRequest> GetSpriteAsync(int index);
  // Nothing, with the fault logged, when the picture did not decode.
  static std::optional<engine::Sprite> SpriteFromPicture(const engine::PictureRequest& picture);
};

}  // namespace game
