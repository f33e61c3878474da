#pragma once
// The cross-promotion window: shows the icon of one app from a downloaded list
// and opens that app's store page when PlayBtn is pressed.
//
// The list is a small JSON descriptor fetched from configFileUrl and cached with
// one icon per app (SelfCrossPromoUtils), so later starts show an app at once,
// also offline. With a cache present the descriptor is fetched at most once per
// run of the game, after the first refresh, and replaces the cache only when its
// "Version" is strictly greater; without a cache every start tries again.
//
// A cached descriptor that cannot be read or parsed counts as no cache, so the
// next start downloads afresh instead of being stuck with it.
//
// Errors and warnings are always logged, information lines only with logOn;
// every line starts with "SelfCrossPromo: ".
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace game {

class SelfCrossPromotionHandler : public engine::Behaviour {
 public:
  static constexpr const char* KEY_VERSION = "Version";
  static constexpr const char* KEY_APPLIST = "AppsList";
  static constexpr const char* KEY_ANDROID = "-Android";
  static constexpr const char* KEY_IOS = "-iOS";

  struct AppItem {
    std::optional<std::string> AppTitle;
    std::optional<std::string> IconUrl;
    std::optional<std::string> Id;
    void Print() const;
  };

  struct CrossPromoDescriptor {
    std::int32_t AppsCount = 0;
    std::int32_t Version = 0;
    std::vector<AppItem> Items;
    void Print() const;
  };

  bool logOn = false;
  // Where the descriptor comes from; empty means no download.
  std::string configFileUrl;
  // Host of the store's app-details page.
  std::string storeHost = "play.google.com";
  // What a server may make us keep: the first apps of its list, and the bytes
  // of all their icons together (each icon is bounded by
  // SelfCrossPromoUtils::ICON_MAX_BYTES too).
  std::int32_t maxApps = 64;
  // A download replaces the cache when its version is greater, and also when
  // the cache claims a version more than this far ahead of it: such a number is
  // damage or a server's slip, not a list from the future, and taking it at its
  // word would hold off every later list for good.
  static constexpr std::int32_t MAX_VERSION_LEAD = 1000;
  static bool IsNewer(std::int32_t downloaded, std::int32_t cached);
  std::uintmax_t maxIconCacheBytes = 8 * 1024 * 1024;
  engine::WeakRef<engine::Image> PromoImage;
  engine::WeakRef<engine::Button> PlayBtn;
  engine::WeakRef<engine::Button> OkBtn;
  engine::WeakRef<engine::GameObject> PromoWindow;

  std::optional<CrossPromoDescriptor> _currentDesc;
  std::int32_t randomNumberofApps = -1;
  std::string id;

  void Start() override;

  // Never throws, whatever the text; on any fault logs "SelfCrossPromo: Json
  // parse error" (through the current runtime's log, silent without one) and
  // gives nothing. Usable without a scene.
  static std::optional<CrossPromoDescriptor> parseResponse(std::string_view json);
  static AppItem parseItem(const nlohmann::json& node);

  void loadConfig();
  void checkForUpdates();
  engine::Routine<> DownloadJsonDescriptor();
  engine::Routine<> updateMoreAppsPage(std::string responseJson);
  engine::Routine<> updateUI(bool forceReplace);
  engine::Routine<bool> downloadImage(int index);
  // Opens "https://<storeHost>/store/apps/details?id=<id>", the id
  // percent-encoded outside letters, digits, '.', '_' and '-'.
  std::function<void()> getBtnAction(const std::string& appId) const;

  static bool UpdatesChecked() { return _updatesChecked; }
  // Tests only: the flag otherwise lives for the whole process.
  static void ResetUpdatesCheckedForTests() { _updatesChecked = false; }

 private:
  void Info(std::string_view text) const;
  // Cuts a list longer than maxApps, saying so.
  std::optional<CrossPromoDescriptor> KeepFirstApps(std::optional<CrossPromoDescriptor> desc) const;
  // Bytes of the cached icons other than the one at `index`.
  std::uintmax_t IconCacheBytesBesides(int index) const;
  static bool _updatesChecked;
};

// The store's app-details address for an app id.
std::string StoreDetailsUrl(std::string_view host, std::string_view appId);

}  // namespace game
