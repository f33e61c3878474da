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

std::optional<engine::Texture> SelfCrossPromoUtils::LoadPNG(const std::filesystem::path& filePath) {
  if (!engine::FileExists(filePath)) return std::nullopt;
  auto& log = engine::Runtime::Current().GetLog();
  auto bytes = engine::ReadFileBytes(filePath);
  if (!bytes) {
    log.Error("SelfCrossPromo: cannot read icon: " + bytes.error);
    return std::nullopt;
  }
  auto picture = engine::DecodePicture(*bytes.value, filePath.string());
  if (!picture) {
    log.Error("SelfCrossPromo: " + picture.error);
    return std::nullopt;
  }
  return std::move(picture.texture);
}

engine::Sprite SelfCrossPromoUtils::SpriteFromTex2d(const engine::Texture& tex) {
  auto copy = std::make_shared<const engine::Texture>(tex.Name(), tex.Width(), tex.Height(), tex.Pixels());
  return engine::Sprite::Create(std::move(copy), {0.5f, 0.5f}, ICON_PIXELS_PER_UNIT);
}

std::optional<engine::Sprite> SelfCrossPromoUtils::GetSprite(int index) {
  auto tex = LoadPNG(GetImagePath(index));
  if (!tex) return std::nullopt;
  return SpriteFromTex2d(*tex);
}

}  // namespace game
