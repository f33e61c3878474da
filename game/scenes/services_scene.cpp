#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "game/ads/ads_kit.h"
#include "game/ads/banner_ad_manager.h"
#include "game/ads/full_screen_ad_manager.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/audio/sound_clips.h"
#include "game/audio/sound_file.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/promo/self_cross_promo_utils.h"
#include "game/promo/self_cross_promotion_handler.h"
#include "game/scenes/build_list.h"

namespace game {

namespace {

// A child of the sound manager with its source. Loops and the celebration start
// inactive: the service plays them by activating their objects.
engine::AudioSource* AddSource(engine::GameObject& parent, const char* name, std::string_view clip,
                               const std::string& group, bool active) {
  engine::GameObject& obj = parent.GetScene().CreateObject(name, &parent, active);
  auto& source = obj.AddComponent<engine::AudioSource>();
  if (!clip.empty()) source.SetClip(SoundClips::Get(clip));
  source.SetLoop(!clip.empty() && SoundClips::IsLoop(clip));
  source.SetPlayOnAwake(true);
  source.SetOutputGroup(group);
  return &source;
}

void PlaceSoundManager(engine::Scene& scene, const GameConfig& config) {
  engine::GameObject& obj = scene.CreateObject("SoundManager");
  auto& sound = obj.AddComponent<SoundManager>();
  const std::string& music = sound.MusicVolume.name;
  const std::string& effects = sound.GameSound.name;
  sound.MainBackgroundLoop = AddSource(obj, "MainBackgroundLoop", SoundClips::kMenuMusic, music, false);
  sound.GamePlayLoop = AddSource(obj, "GamePlayLoop", SoundClips::kGamePlayMusic, music, false);
  // The sea is part of the scene's sound, not of the music, so the sound
  // slider governs it with the boat and the swimmer.
  sound.WavesSound = AddSource(obj, "WavesSound", SoundClips::kWaves, effects, false);
  sound.FireSound = AddSource(obj, "FireSound", SoundClips::kFireworks, effects, false);
  sound.SoundEffects = AddSource(obj, "SoundEffects", "", effects, true);
  sound.ButtonClick = SoundClips::Get(SoundClips::kButtonClick);
  sound.FailureClip = SoundClips::Get(SoundClips::kFailure);
  // Without an assets folder (a test's bare runtime) the effects are silent.
  if (config.assetsDir.empty()) return;
  const SoundLibrary& library = SoundLibrary::Shared(std::filesystem::path(config.assetsDir) / "sounds");
  for (std::string_view name : SoundClips::FileEffects()) {
    if (engine::AudioClipPtr clip = library.Clip(name)) sound.Effects.emplace(std::string(name), std::move(clip));
  }
  for (const auto& [name, error] : library.Errors())
    engine::Runtime::Current().GetLog().Error("SoundManager: " + name + " is silent: " + error);
}

// Our other apps, read from the cross-promotion cache, take the simulated ads'
// place in turn: one with a title and a cached icon that decodes, and never
// this game itself. `turn` counts the ads made, so the next one shows the next app.
std::optional<HouseAd> NextHouseAd(std::size_t& turn) {
  if (!SelfCrossPromoUtils::ConfigFileExists()) return std::nullopt;
  auto text = engine::ReadFileText(SelfCrossPromoUtils::GetSettingsFilePath(), SelfCrossPromoUtils::DESCRIPTOR_MAX_BYTES);
  if (!text) return std::nullopt;
  const auto desc = SelfCrossPromotionHandler::parseResponse(*text.value);
  if (!desc) return std::nullopt;
  const std::string own = engine::GetPlatform().Identifier();
  // No more of the list than the promotion window keeps by default.
  constexpr std::size_t kAppsRead = 64;
  const std::size_t count = std::min(desc->Items.size(), kAppsRead);
  for (std::size_t tried = 0; tried < count; ++tried) {
    const std::size_t i = (turn + tried) % count;
    const SelfCrossPromotionHandler::AppItem& app = desc->Items[i];
    if (!app.AppTitle || app.AppTitle->empty() || app.Id.value_or("") == own) continue;
    if (!engine::FileExists(SelfCrossPromoUtils::GetImagePath(int(i)))) continue;
    std::optional<engine::Sprite> icon = SelfCrossPromoUtils::GetSprite(int(i));
    if (!icon) continue;
    turn = i + 1;
    return HouseAd{*app.AppTitle, std::make_shared<const engine::Sprite>(std::move(*icon))};
  }
  return std::nullopt;
}

// The ads kit's object, which the ad manager finds by name.
void PlaceAdsKit(engine::Scene& scene, AdsFill fill, bool waitForViewer) {
  AdsKitSettings settings;
  settings.viewerClosesAfterSeconds = waitForViewer ? AdsKitSettings::kNever : 0.0;
  settings.fills = fill != AdsFill::Empty;
  settings.viewerClosesEarly = fill == AdsFill::EarlyClose;
  settings.loadSeconds = 1.0;
  settings.videoSeconds = 5.0;
  settings.earlyCloseSeconds = 2.0;
  settings.interstitialSeconds = 3.0;
  engine::GameObject& obj = scene.CreateObject(AdsKit::kObjectName);
  obj.AddComponent<AdsKit>(settings).SetHouseAds([turn = std::size_t(0)]() mutable { return NextHouseAd(turn); });
  obj.AddComponent<RewardAdManager>();
  obj.AddComponent<InterstitialAdManager>();
  obj.AddComponent<BannerAdManager>();
}

}  // namespace

void PlaceServices(engine::Scene& scene, const GameConfig& config) {
  if (!GameManager::Instance.Registered()) {
    auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gm.ShowDebugLogs = config.showDebugLogs;
  }
  if (!SoundManager::Instance) PlaceSoundManager(scene, config);
  if (!HuaweiAdsManager::Instance) {
    PlaceAdsKit(scene, config.adsFill, config.adsWaitForViewer);
    auto& ads = scene.CreateObject("HuaweiAdsManager").AddComponent<HuaweiAdsManager>();
    ads.BANNER_AD_ID = config.bannerAdId;
    ads.INTERSTITIAL_AD_ID = config.interstitialAdId;
    ads.REWARD_AD_ID = config.rewardAdId;
  }
}

}  // namespace game
