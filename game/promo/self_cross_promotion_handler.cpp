/*
 * Keeps a cached list of apps and their icons up to date and puts one random app on the image and
 * the button. Start loads the cache and runs updateUI, or goes straight to checkForUpdates when
 * there is no usable list. A check downloads the descriptor, updateMoreAppsPage decides whether it
 * replaces the cache, and updateUI fetches icons one after another before it picks an app. The
 * routines share _currentDesc, whose AppsCount equals the size of Items, and the list position
 * ties an app to its icon file. The static _updatesChecked keeps a refresh from asking for check
 * after check.
 */
#include "game/promo/self_cross_promotion_handler.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/runtime.h"
#include "engine/net/web_system.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "game/promo/coroutine_with_data.h"
#include "game/promo/self_cross_promo_utils.h"

namespace game {

using Json = nlohmann::json;

bool SelfCrossPromotionHandler::_updatesChecked = false;

namespace {

// parseResponse also serves tools and tests that run no engine.
void LogError(const std::string& text) {
  if (engine::Runtime::HasCurrent()) engine::Runtime::Current().GetLog().Error(text);
}
void LogWarning(const std::string& text) {
  if (engine::Runtime::HasCurrent()) engine::Runtime::Current().GetLog().Warning(text);
}
void LogInfo(const std::string& text) {
  if (engine::Runtime::HasCurrent()) engine::Runtime::Current().GetLog().Info(text);
}

bool FitsInt32(long long v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// "12", "-3" and "+7" read as those numbers; anything else (a fraction, an
// exponent, blanks, a word, a number beyond 32 bits) reads as 0.
std::int32_t IntegerFromDigits(const std::string& text) {
  std::size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
  if (start == text.size()) return 0;
  for (std::size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  // std::from_chars takes a minus sign but refuses a plus, so a plus is stepped over. "2147483648"
  // gets through the digit loop and becomes 0 here, by the range error.
  const char* first = text.data() + (text[0] == '+' ? 1 : 0);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(first, text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The parser stores a non-negative integer as unsigned and a negative one as signed, and
// is_number_integer is true for both, so the unsigned case has to come first: read as signed, a
// value past the signed 64-bit range would wrap. 7 and "7" both give 7, while 7.0 is a float and
// gives 0.
std::int32_t ReadVersion(const Json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    return u <= std::uint64_t(std::numeric_limits<std::int32_t>::max()) ? std::int32_t(u) : 0;
  }
  if (v.is_number_integer()) {
    auto s = v.get<std::int64_t>();
    return FitsInt32(s) ? std::int32_t(s) : 0;
  }
  if (v.is_string()) return IntegerFromDigits(v.get_ref<const std::string&>());
  return 0;
}

// An absent key and a value of another type look the same to the caller, so a number under "Id"
// reads as no id.
std::optional<std::string> StringAt(const Json& obj, const char* key) {
  auto it = obj.find(key);
  if (it == obj.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

}  // namespace

std::string StoreDetailsUrl(std::string_view host, std::string_view appId) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "https://" + std::string(host) + "/store/apps/details?id=";
  for (char ch : appId) {
    // char may be signed; without this cast a byte such as 0xC3 could be negative and c >> 4 would
    // index kHex below its start. As unsigned it gives "%C3", and a blank gives "%20".
    auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      url += ch;
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 0xF];
    }
  }
  return url;
}

// The difference is taken in 64 bits because two 32-bit versions can lie further apart than 32
// bits hold. With 5000 cached, 5001 is newer, 4000 is not (a lead of exactly 1000), and 3999 is,
// the lead then being 1001.
bool SelfCrossPromotionHandler::IsNewer(std::int32_t downloaded, std::int32_t cached) {
  return downloaded > cached || std::int64_t(cached) - std::int64_t(downloaded) > MAX_VERSION_LEAD;
}

void SelfCrossPromotionHandler::AppItem::Print() const {
  LogInfo("Title: " + AppTitle.value_or("") + ", icon url: " + IconUrl.value_or("") + ", id: " + Id.value_or(""));
}

void SelfCrossPromotionHandler::CrossPromoDescriptor::Print() const {
  LogInfo("Version: " + std::to_string(Version) + ", AppsCount: " + std::to_string(AppsCount));
}

void SelfCrossPromotionHandler::Info(std::string_view text) const {
  if (logOn) LogInfo(std::string(text));
}

void SelfCrossPromotionHandler::Start() {
  // Whatever sits at the cache's path is looked at, so that a FIFO or a huge
  // file there is named before it is passed over as missing.
  std::error_code ec;
  if (std::filesystem::symlink_status(SelfCrossPromoUtils::GetSettingsFilePath(), ec).type() !=
      std::filesystem::file_type::not_found)
    loadConfig();
  if (_currentDesc) {
    StartRoutine("updateUI", updateUI(false));
  } else {
    if (SelfCrossPromoUtils::ConfigFileExists()) {
      LogWarning("SelfCrossPromo: the cached descriptor " + SelfCrossPromoUtils::GetSettingsFilePath().string() +
                 " is unusable; downloading afresh");
    }
    checkForUpdates();
  }
  Info("SelfCrossPromo: data path: " + SelfCrossPromoUtils::GetSettingsFilePath().string());
}

std::optional<SelfCrossPromotionHandler::CrossPromoDescriptor> SelfCrossPromotionHandler::parseResponse(
    std::string_view json) {
  // Non-throwing parse: outside text must never raise.
  Json root = Json::parse(json.begin(), json.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    LogError("SelfCrossPromo: Json parse error");
    return std::nullopt;
  }
  CrossPromoDescriptor desc;
  // A descriptor without a version keeps 0, and one without the list is still valid and simply has
  // no apps; a list that is not an array is a fault.
  if (auto v = root.find(KEY_VERSION); v != root.end()) desc.Version = ReadVersion(*v);
  auto list = root.find(std::string(KEY_APPLIST) + KEY_ANDROID);
  if (list == root.end()) return desc;
  if (!list->is_array() || list->size() > std::size_t(std::numeric_limits<std::int32_t>::max())) {
    LogError("SelfCrossPromo: Json parse error");
    return std::nullopt;
  }
  desc.AppsCount = static_cast<std::int32_t>(list->size());
  desc.Items.reserve(list->size());
  // An element that is not an object still adds a blank item, so positions in Items go on matching
  // the server's list and the icon numbers.
  for (const Json& element : *list) desc.Items.push_back(parseItem(element));
  return desc;
}

SelfCrossPromotionHandler::AppItem SelfCrossPromotionHandler::parseItem(const Json& node) {
  AppItem item;
  if (!node.is_object()) return item;
  item.AppTitle = StringAt(node, "AppTitle");
  item.IconUrl = StringAt(node, "IconUrl");
  item.Id = StringAt(node, "Id");
  return item;
}

// On failure _currentDesc ends up empty, which Start and updateMoreAppsPage both take as having no
// usable cache.
void SelfCrossPromotionHandler::loadConfig() {
  auto text = engine::ReadFileText(SelfCrossPromoUtils::GetSettingsFilePath(),
                                   SelfCrossPromoUtils::DESCRIPTOR_MAX_BYTES);
  if (!text) {
    LogError("SelfCrossPromo: cannot read the cached descriptor: " + text.error +
             (text.fault == engine::ReadFault::Failed ? "" : "; it counts as missing"));
    _currentDesc.reset();
    return;
  }
  _currentDesc = KeepFirstApps(parseResponse(*text.value));
}

std::optional<SelfCrossPromotionHandler::CrossPromoDescriptor> SelfCrossPromotionHandler::KeepFirstApps(
    std::optional<CrossPromoDescriptor> desc) const {
  if (!desc || desc->AppsCount <= maxApps) return desc;
  LogWarning("SelfCrossPromo: the descriptor lists " + std::to_string(desc->AppsCount) + " apps; only the first " +
             std::to_string(maxApps) + " are kept");
  // max keeps a negative maxApps from becoming a huge size_t. With 70 apps listed and maxApps at
  // 64, Items shrinks to 64 and AppsCount follows, which keeps the two equal.
  desc->Items.resize(std::size_t(std::max(maxApps, 0)));
  desc->AppsCount = static_cast<std::int32_t>(desc->Items.size());
  return desc;
}

// The icon at `index` is left out because a download replaces it, so its old size must not count
// against the new one. A file that is missing or cannot be measured sets ec and adds nothing.
std::uintmax_t SelfCrossPromotionHandler::IconCacheBytesBesides(int index) const {
  std::uintmax_t total = 0;
  for (int i = 0; i < maxApps; ++i) {
    if (i == index) continue;
    std::error_code ec;
    const auto size = std::filesystem::file_size(SelfCrossPromoUtils::GetImagePath(i), ec);
    if (!ec) total += size;
  }
  return total;
}

void SelfCrossPromotionHandler::checkForUpdates() {
  // Raised before the routine starts: a first download ends in updateUI(false), which would
  // otherwise call for another check. A download that fails counts as the check as well.
  _updatesChecked = true;
  StartRoutine("DownloadJsonDescriptor", DownloadJsonDescriptor());
}

engine::Routine<> SelfCrossPromotionHandler::DownloadJsonDescriptor() {
  if (configFileUrl.empty()) {
    Info("SelfCrossPromo: no descriptor address configured");
    co_return;
  }
  auto request = engine::GetWeb().Client().Get(configFileUrl, SelfCrossPromoUtils::DESCRIPTOR_MAX_BYTES);
  co_await engine::AwaitRequest(request);
  if (!request->Error().empty()) {
    LogError("SelfCrossPromo: WWW error: " + request->Error());
    co_return;
  }
  Info("SelfCrossPromo: Descriptor downloaded");
  co_await updateMoreAppsPage(request->BodyText());
}

// Takes the text by value so that it lives in the coroutine's own frame across the waits. The
// cache gets this text as received, uncut, which is why loadConfig has to apply KeepFirstApps
// again.
engine::Routine<> SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
  auto desc = KeepFirstApps(parseResponse(responseJson));
  if (!desc) {
    LogError("SelfCrossPromo: Error parsing downloaded descriptor file");
    co_return;
  }
  bool forceReplace = false;
  if (SelfCrossPromoUtils::ConfigFileExists()) {
    // A cache that did not parse counts as older than anything downloaded.
    if (_currentDesc && !IsNewer(desc->Version, _currentDesc->Version)) {
      Info("SelfCrossPromo: Downloaded version is not new.");
      co_return;
    }
    if (_currentDesc && _currentDesc->Version > desc->Version) {
      LogWarning("SelfCrossPromo: the cached version " + std::to_string(_currentDesc->Version) + " is more than " +
                 std::to_string(MAX_VERSION_LEAD) + " ahead of the server's " + std::to_string(desc->Version) +
                 "; taking the server's list");
    }
    // A cache that did not parse leaves no telling how many icons it had.
    const int oldCount = _currentDesc ? _currentDesc->AppsCount : maxApps;
    // Icons past the end of the new list no longer belong to an app. With 5 apps before and 3 now,
    // files 3 and 4 go.
    for (int index = desc->AppsCount; index < oldCount; ++index) {
      if (std::string error = engine::RemoveFile(SelfCrossPromoUtils::GetImagePath(index)); !error.empty())
        LogError("SelfCrossPromo: " + error);
    }
    // Icon files are named by position, so file 2 may show another app than the new item 2; the
    // icons have to be fetched again even where a file exists.
    forceReplace = true;
  } else {
    Info("SelfCrossPromo: First time file load");
  }
  const auto path = SelfCrossPromoUtils::GetSettingsFilePath();
  // The file is written before _currentDesc changes: if the write fails, the list in memory stays
  // as it was and no icon is fetched for the new one.
  if (std::string error = engine::WriteFileAtomic(path, responseJson); !error.empty()) {
    LogError("SelfCrossPromo: cannot cache the descriptor: " + error);
    co_return;
  }
  _currentDesc = std::move(desc);
  co_await updateUI(forceReplace);
}

engine::Routine<> SelfCrossPromotionHandler::updateUI(bool forceReplace) {
  if (!_currentDesc) {
    LogError("SelfCrossPromo: desciptor is NULL");
    co_return;
  }
  // Downloads run one at a time, so the size check in downloadImage sees the icons stored before
  // it. A failed one is logged and the loop goes on with the next.
  for (int index = 0; index < _currentDesc->AppsCount; ++index) {
    if (!forceReplace && engine::FileExists(SelfCrossPromoUtils::GetImagePath(index))) continue;
    CoroutineWithData<bool> download(*this, downloadImage(index), "downloadImage");
    co_await engine::WaitFor(download.coroutine);
    if (!download.result.value_or(false)) LogError("SelfCrossPromo: Failded to load image");
  }

  std::function<void()> action = [] {};
  if (_currentDesc->Items.empty()) {
    // Nothing to promote: no icon, and a press does nothing.
    randomNumberofApps = -1;
    id.clear();
    if (engine::Image* image = PromoImage.Get()) image->Owner().SetActive(false);
  } else {
    const int count = static_cast<int>(_currentDesc->Items.size());
    randomNumberofApps = engine::Runtime::Current().GetRandom().Range(0, count);
    id = _currentDesc->Items[std::size_t(randomNumberofApps)].Id.value_or("");
    std::optional<engine::Sprite> sprite;
    if (id != engine::GetPlatform().Identifier()) {
      // Decoded off the frame loop; the icon and the button change together
      // once it is done, so a press always opens the app on show.
      if (auto picture = SelfCrossPromoUtils::GetSpriteAsync(randomNumberofApps)) {
        co_await engine::AwaitPicture(picture);
        sprite = SelfCrossPromoUtils::SpriteFromPicture(*picture);
        if (!sprite) {
          // A damaged icon under an unchanged list would never be fetched
          // again otherwise: it is, once per refresh that picks it.
          LogWarning("SelfCrossPromo: the cached icon " + std::to_string(randomNumberofApps) +
                     " does not decode; fetching it again");
          CoroutineWithData<bool> download(*this, downloadImage(randomNumberofApps), "downloadImage");
          co_await engine::WaitFor(download.coroutine);
          // There is one retry per refresh: if this download or the decoding after it fails,
          // sprite stays empty and the image is hidden.
          if (!download.result.value_or(false)) {
            LogError("SelfCrossPromo: Failded to load image");
          } else if (auto again = SelfCrossPromoUtils::GetSpriteAsync(randomNumberofApps)) {
            co_await engine::AwaitPicture(again);
            sprite = SelfCrossPromoUtils::SpriteFromPicture(*again);
          }
        }
      }
    }
    // Our own game, or an icon that never arrived: the page still opens.
    if (engine::Image* image = PromoImage.Get()) {
      image->Owner().SetActive(sprite.has_value());
      if (sprite) image->SetSprite(std::move(*sprite));
    }
    action = getBtnAction(id);
  }
  if (engine::Button* button = PlayBtn.Get()) button->SetAction(std::move(action));

  // A refresh from the cache hands over to the network here. The refresh after a replaced cache
  // comes with forceReplace set and stops, and so does one whose check has already run in this
  // process.
  if (!forceReplace && !_updatesChecked) checkForUpdates();
}

engine::Routine<bool> SelfCrossPromotionHandler::downloadImage(int index) {
  std::string url;
  if (_currentDesc && index >= 0 && std::size_t(index) < _currentDesc->Items.size())
    url = _currentDesc->Items[std::size_t(index)].IconUrl.value_or("");
  auto request = engine::GetWeb().Client().Get(url, SelfCrossPromoUtils::ICON_MAX_BYTES);
  co_await engine::AwaitRequest(request);
  if (!request->Error().empty()) {
    LogError("SelfCrossPromo: WWW error: " + request->Error());
    co_return false;
  }
  const std::uintmax_t size = request->Body().size();
  // Tested before the write, so a refused icon leaves the file at this index as it was. With
  // 8,000,000 bytes in the other icons and the default bound of 8,388,608, a new icon of 400,000
  // bytes is refused and one of 300,000 is stored.
  if (IconCacheBytesBesides(index) + size > maxIconCacheBytes) {
    LogError("SelfCrossPromo: icon cache full: icon " + std::to_string(index) + " (" + std::to_string(size) +
             " bytes) would take it past " + std::to_string(maxIconCacheBytes) + " bytes");
    co_return false;
  }
  // The bytes are stored without being decoded; a picture that does not decode comes to light in
  // updateUI, when its app is picked.
  const auto path = SelfCrossPromoUtils::GetImagePath(index);
  if (std::string error = engine::WriteFileAtomic(path, request->Body()); !error.empty()) {
    LogError("SelfCrossPromo: cannot store the icon: " + error);
    co_return false;
  }
  co_return true;
}

// The address is built now and held by the lambda as its own string, so the button does not depend
// on this handler and a later change of storeHost does not reach it.
std::function<void()> SelfCrossPromotionHandler::getBtnAction(const std::string& appId) const {
  return [url = StoreDetailsUrl(storeHost, appId)] { engine::GetPlatform().OpenUrl(url); };
}

}  // namespace game
