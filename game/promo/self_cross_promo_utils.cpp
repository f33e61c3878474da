/*
 * Builds the paths of the cached descriptor and icons and turns an icon file into a centred
 * sprite, under the same size limits on both ways. GetSprite reads and decodes on the spot;
 * GetSpriteAsync hands back a request, and SpriteFromPicture may read it only once it is done. A
 * missing icon gives an empty result without a log line, while one that cannot be read or decoded
 * is logged.
 */
#include "game/promo/self_cross_promo_utils.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/media/picture_decoder.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"

namespace game {

std::filesystem::path SelfCrossPromoUtils::GetSettingsFilePath() {
  return engine::GetPlatform().PersistentDataPath() / MORE_APPS_FILENAME;
}

bool SelfCrossPromoUtils::ConfigFileExists() { return engine::FileExists(GetSettingsFilePath()); }

std::filesystem::path SelfCrossPromoUtils::GetImagePath(int index) {
  return engine::GetPlatform().PersistentDataPath() / ("SelfCrossPromo_" + std::to_string(index) + ".png");
}

engine::PictureLimits SelfCrossPromoUtils::IconLimits() {
  engine::PictureLimits limits;
  limits.maxWidth = ICON_MAX_SIZE;
  limits.maxHeight = ICON_MAX_SIZE;
  return limits;
}

std::optional<engine::Texture> SelfCrossPromoUtils::LoadPNG(const std::filesystem::path& filePath) {
  auto bytes = engine::ReadFileBytes(filePath, ICON_MAX_BYTES);
  // A missing file leaves before the log is touched: an icon that is not stored yet is an ordinary
  // state, unlike a read that failed.
  if (bytes.fault == engine::ReadFault::Missing) return std::nullopt;
  auto& log = engine::Runtime::Current().GetLog();
  if (!bytes) {
    log.Error("SelfCrossPromo: cannot read icon: " + bytes.error);
    return std::nullopt;
  }
  auto picture = engine::DecodePicture(*bytes.value, filePath.string(), IconLimits());
  if (!picture) {
    log.Error("SelfCrossPromo: " + picture.error);
    return std::nullopt;
  }
  return std::move(picture.texture);
}

// The sprite shares ownership of its texture, so the pixels are copied: GetSprite passes a local
// one that is gone on return. At 40 pixels a unit, an icon 80 pixels wide spans 2 units.
engine::Sprite SelfCrossPromoUtils::SpriteFromTex2d(const engine::Texture& tex) {
  auto copy = std::make_shared<const engine::Texture>(tex.Name(), tex.Width(), tex.Height(), tex.Pixels());
  return engine::Sprite::Create(std::move(copy), {0.5f, 0.5f}, ICON_PIXELS_PER_UNIT);
}

std::optional<engine::Sprite> SelfCrossPromoUtils::GetSprite(int index) {
  auto tex = LoadPNG(GetImagePath(index));
  if (!tex) return std::nullopt;
  return SpriteFromTex2d(*tex);
}

std::shared_ptr<engine::PictureRequest> SelfCrossPromoUtils::GetSpriteAsync(int index) {
  const auto path = GetImagePath(index);
  if (!engine::FileExists(path)) return nullptr;
  return engine::GetPictures().LoadFile(path, IconLimits(), ICON_MAX_BYTES);
}

std::optional<engine::Sprite> SelfCrossPromoUtils::SpriteFromPicture(const engine::PictureRequest& picture) {
  const engine::DecodedPicture& decoded = picture.Result();
  if (!decoded) {
    engine::Runtime::Current().GetLog().Error("SelfCrossPromo: " + decoded.error);
    return std::nullopt;
  }
  return SpriteFromTex2d(*decoded.texture);
}

}  // namespace game
