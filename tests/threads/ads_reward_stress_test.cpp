// links: rb_game_scenes
// Rewards arrive on the ads kit's own thread while the main thread keeps
// changing the cash: every payment must still happen on the main thread, once
// per free-cash mark, so the balance and the stored "FreeCash" come out exact.
// Built under the thread sanitizer too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/prefs/preferences.h"
#include "game/ads/ads_kit.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_runtime.h"
#include "support/temp_dir.h"

namespace game {
namespace {

constexpr int kCycles = 2000;
constexpr int kLevelReward = 250;
constexpr int kBoatPrice = 200;

// Every payment flushes the store durably; on a disk those thousands of syncs
// would be the whole cost of the test, so the store goes to memory-backed
// storage where the system has it.
class StoreFolder {
 public:
  StoreFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) {
      path_ = std::filesystem::path("/dev/shm") / ("rb-ads-stress-" + std::to_string(::getpid()));
      std::filesystem::remove_all(path_, ec);
      if (std::filesystem::create_directories(path_, ec)) return;
    }
    path_ = fallback_.Path();
  }
  ~StoreFolder() {
    std::error_code ec;
    if (path_ != fallback_.Path()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  testing_support::TempDir fallback_;
  std::filesystem::path path_;
};

TEST(AdsRewardStress, RewardsFromTheKitThreadPayExactlyOncePerMarkWhileTheCashChanges) {
  StoreFolder temp;
  auto rt = std::make_unique<engine::Runtime>();
  int rewardedLogs = 0, kitRewards = 0, cashWrites = 0, lastCashWritten = 0;
  rt->GetEvents().Subscribe([&](const engine::Json& e) {
    if (e["type"] == "log" && e["text"] == "[HMS] AdsManager rewarded!") ++rewardedLogs;
    if (e["type"] == "ad" && e["action"] == "rewarded") ++kitRewards;
    if (e["type"] == "pref_set" && e["key"] == PrefKeys::FREE_CASH) {
      ++cashWrites;
      lastCashWritten = e["value"];
    }
  });
  RunSetup setup;
  setup.dataDir = temp.Path();
  InstallServices(*rt, setup);
  GameConfig config;
  config.rewardAdId = "reward-unit";
  rt->GetScenes().SetBuildList({{"First", [&config](engine::Scene& s) { PlaceServices(s, config); }}});
  rt->GetScenes().LoadImmediate("First");
  rt->Frame(1.0 / 60);

  // Videos as short as a frame, loads at once, and no waiting for the kit's
  // thread: its notifications land whenever it gets to them.
  AdsKitSettings& kit = rt->Find(AdsKit::kObjectName)->GetComponent<AdsKit>()->Settings();
  kit.loadSeconds = 0;
  kit.videoSeconds = 1.0 / 60;
  kit.waitForDelivery = false;

  HuaweiAdsManager& ads = *HuaweiAdsManager::Instance;
  GameManager& game = *GameManager::Instance;
  int expected = game.Currency;
  int changes = 0;
  auto frame = [&] {
    rt->Frame(1.0 / 60);
    // A level reward or a boat bought on every frame.
    const int value = changes % 2 == 0 ? kLevelReward : -kBoatPrice;
    game.UpdateCurrencyStatus(value);
    expected += value;
    ++changes;
  };

  constexpr int kFrameBound = 100000;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    int frames = 0;
    while (!ads.rewardAdManager->IsLoaded() && frames++ < kFrameBound) frame();
    ASSERT_TRUE(ads.rewardAdManager->IsLoaded()) << "cycle " << cycle;
    // Every fourth video is a restart's, with no mark: it pays nothing.
    const bool freeCash = cycle % 4 != 3;
    if (freeCash) {
      ads.ShowFreeCash();
      expected += 100;
    } else {
      ads.ShowRewardedAd();
    }
    while (rewardedLogs <= cycle && frames++ < kFrameBound) frame();
    ASSERT_EQ(rewardedLogs, cycle + 1) << "cycle " << cycle;
    ASSERT_FALSE(ads.IsFreeCashPending()) << "cycle " << cycle;
  }

  EXPECT_EQ(kitRewards, kCycles);
  EXPECT_EQ(game.Currency, expected);
  const int paid = kCycles - kCycles / 4;
  EXPECT_EQ(cashWrites, changes + paid);
  EXPECT_EQ(lastCashWritten, expected);
  EXPECT_EQ(rt->FindService<engine::Preferences>()->GetInt(PrefKeys::FREE_CASH, -1), expected);

  // What the next run reads.
  rt.reset();
  engine::EventBus bus;
  engine::Log log(bus);
  auto store = engine::Preferences::Open(temp.Path() / "prefs.sqlite3", log, nullptr);
  EXPECT_EQ(store->GetInt(PrefKeys::FREE_CASH, -1), expected);
}

}  // namespace
}  // namespace game
