// links: rb_game_scenes
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_view.h"
#include "game/ads/ads_kit.h"
#include "game/ads/huawei_ads_manager.h"
#include "game/ads/on_rewarded_complete.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/promo/self_cross_promo_utils.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_runtime.h"
#include "support/event_recorder.h"
#include "support/frame_stepper.h"
#include "support/png_bytes.h"
#include "support/temp_dir.h"

namespace game {
namespace {

using engine::Json;
using engine::PlatformKind;

// The tests compare these with logged texts by exact equality, odd capitals included, so a change
// to the wording in the game has to be made here as well.
constexpr const char* kShowFreeCashLog = "[HMS] AdsManager ShowRewardedAd From Free Cash";
constexpr const char* kRewardedLog = "[HMS] AdsManager rewarded!";
constexpr const char* kShowBannerLog = "[HMS] AdsManager ShowBAnnerAd";
constexpr const char* kHideBannerLog = "[HMS] AdsManager HideBAnnerAd";
constexpr const char* kBannerNotShownLog = "[HMS] Banner is not shown but you are calling HideBAnnerAd function";
constexpr const char* kInterstitialClosedLog = "[HMS] AdsDemoManager interstitial ad closed";

// The services of a run on a fresh data folder, placed by the game's own
// builders into a scene "First"; "Second" brings a second ad manager.
class AdsTest : public ::testing::Test {
 protected:
  // Each test calls this first, since every helper below needs rt_. The order matters: config_ is
  // filled before the scene loads because the builders read it then, and one frame runs at the end
  // so that tests begin on a scene that has already been stepped.
  void Start(PlatformKind platform = PlatformKind::Android, AdsFill fill = AdsFill::Fill,
             bool withIds = true) {
    RunSetup setup;
    setup.dataDir = temp_.Path();
    setup.platform = platform;
    if (withIds) {
      config_.bannerAdId = "banner-unit";
      config_.interstitialAdId = "interstitial-unit";
      config_.rewardAdId = "reward-unit";
    }
    config_.adsFill = fill;
    rt_ = std::make_unique<engine::Runtime>();
    // The recorder listens before the services are installed, so events sent during installation
    // and scene building are kept too. ExpectOnlyBalanceWrites relies on that to account for every
    // write since the start.
    events_.Listen(rt_->GetEvents());
    InstallServices(*rt_, setup);
    // The builders capture this and read config_ when their scene loads, not here. A test that
    // loads "Second" later therefore uses config_ as it stands at that moment.
    rt_->GetScenes().SetBuildList({{"First", [this](engine::Scene& s) { PlaceServices(s, config_); }},
                       {"Second", [this](engine::Scene& s) {
                          PlaceServices(s, config_);
                          // The extra manager is held weakly because it is expected to destroy
                          // itself. copyMade_ is kept beside it because an empty copy_ alone could
                          // not tell a destroyed manager from one that was never created.
                          copy_ = &s.CreateObject("HuaweiAdsManager").AddComponent<HuaweiAdsManager>();
                          copyMade_ = true;
                        }}});
    rt_->GetScenes().LoadImmediate("First");
    Frames(1);
  }

  void Frames(int n) { testing_support::RunFrames(*rt_, n); }
  void Seconds(double s) { testing_support::RunSeconds(*rt_, s); }
  // Steps frames until the condition holds, giving up after 1800 frames by default. Callers must
  // check the result, as false means the condition was never met and the state they want is not
  // there.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
    return testing_support::RunUntil(*rt_, done, maxFrames);
  }
  // Asks Ads() again on each check instead of holding a pointer, so it follows whichever manager
  // is the current instance.
  bool AwaitLoadedVideo() {
    return RunUntil([this] { return Ads()->rewardAdManager->IsLoaded(); });
  }

  HuaweiAdsManager* Ads() const { return HuaweiAdsManager::Instance; }
  GameManager* Game() const { return GameManager::Instance; }
  AdsKit* Kit() const { return rt_->Find(AdsKit::kObjectName)->GetComponent<AdsKit>(); }
  // A key that was never written reads as 0, so this equals the balance before the first payment
  // only while the balance is 0 as well.
  int StoredCash() const { return rt_->FindService<engine::Preferences>()->GetInt(PrefKeys::FREE_CASH, 0); }

  // Keeps the texts that begin with the prefix, in the order logged; rfind with position 0 tests
  // the start of the text only. Comparing the whole list thus also proves that no other line with
  // this prefix was logged.
  std::vector<std::string> HmsLogs() const {
    std::vector<std::string> out;
    for (const std::string& text : events_.LogTexts())
      if (text.rfind("[HMS] ", 0) == 0) out.push_back(text);
    return out;
  }
  std::vector<Json> Of(const std::string& type) const { return events_.Of(type); }
  // Both fields must match. The word "rewarded" is an action as well as a format: ("rewarded",
  // "rewarded") picks rewards earned, while ("closed", "rewarded") picks reward videos that ended,
  // with or without a reward.
  std::vector<Json> AdEvents(const std::string& action, const std::string& format) const {
    std::vector<Json> out;
    for (const Json& e : Of("ad"))
      if (e["action"] == action && e["format"] == format) out.push_back(e);
    return out;
  }
  // Gives the frame of the first log with exactly this text, ignoring later repeats, and -1 when
  // there is none. Tests use the -1 to show that something has not happened yet.
  std::int64_t FrameOf(const std::string& logText) const {
    for (const Json& e : events_.Of("log"))
      if (e["text"] == logText) return e["frame"];
    return -1;
  }
  // Every value written under "FreeCash" so far: balances only, never a mark.
  void ExpectOnlyBalanceWrites(const std::vector<int>& balances) const {
    // The comparison covers order and repeats, so a balance written twice fails even if the value
    // is right. An empty list asserts that nothing was written under the key at all.
    std::vector<int> written;
    for (const Json& e : Of("pref_set"))
      if (e["key"] == PrefKeys::FREE_CASH) written.push_back(e["value"]);
    EXPECT_EQ(written, balances);
  }

  // Members are destroyed in reverse order, so rt_ goes while the data folder, config_ and the
  // recorder it uses still exist. Keep these three declared before it.
  testing_support::TempDir temp_;
  GameConfig config_;
  testing_support::EventRecorder events_;
  std::unique_ptr<engine::Runtime> rt_;
  bool copyMade_ = false;
  engine::WeakRef<HuaweiAdsManager> copy_;
};

// Follows one payment from request to stored balance. ShowFreeCash sets a mark and opens the
// video, the kit reports the reward, and the manager then pays 100, writes the balance and clears
// the mark.
TEST_F(AdsTest, FreeCashIsPaidOnceOnTheMainThreadAfterTheVideo) {
  Start();
  ASSERT_TRUE(AwaitLoadedVideo());
  const int before = Game()->Currency;

  Ads()->ShowFreeCash();
  EXPECT_TRUE(Ads()->IsFreeCashPending());
  engine::GameObject* view = Ads()->rewardAdManager->View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetComponent<AdView>()->Format(), AdFormat::Rewarded);
  EXPECT_EQ(view->GetComponent<engine::UiRect>()->Size().x, engine::kCanvasSize.x);
  EXPECT_EQ(view->GetComponent<engine::UiRect>()->Size().y, engine::kCanvasSize.y);

  // Stops just short of the video's end, to show that neither the balance in memory nor the stored
  // one moves while it still plays.
  Seconds(4.9);
  EXPECT_EQ(Game()->Currency, before);
  EXPECT_EQ(StoredCash(), before);
  // The mark is cleared when the reward is paid, so waiting for that finds the payment without
  // fixing its exact frame.
  ASSERT_TRUE(RunUntil([this] { return !Ads()->IsFreeCashPending(); }));
  // The extra time lets a second payment or a repeated write show up, and gives the kit time to
  // load the next video for the checks at the end.
  Seconds(10);

  EXPECT_EQ(Game()->Currency, before + 100);
  EXPECT_EQ(StoredCash(), before + 100);
  EXPECT_TRUE(Game()->IsVideoRewardEarned);
  ExpectOnlyBalanceWrites({before + 100});
  EXPECT_EQ(HmsLogs(), (std::vector<std::string>{kShowFreeCashLog, kRewardedLog}));
  EXPECT_EQ(Ads()->rewardAdManager->View(), nullptr);

  // The kit's notification comes the frame after the video ends, handed over
  // from its thread; the kit then loads the next video by itself.
  auto rewarded = AdEvents("rewarded", "rewarded");
  // An assertion and not an expectation, because the lines after it index the first element.
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0]["ad_unit"], "reward-unit");
  EXPECT_EQ(FrameOf(kRewardedLog), rewarded[0]["frame"].get<std::int64_t>() + 1);
  EXPECT_EQ(AdEvents("closed", "rewarded").size(), 1u);
  EXPECT_EQ(AdEvents("loaded", "rewarded").size(), 2u);
  EXPECT_TRUE(Ads()->rewardAdManager->IsLoaded());
}

// The mark is a flag and not a count: two requests set it, the one reward clears it, and the
// balance rises by 100, not 200.
TEST_F(AdsTest, TwoFreeCashRequestsBeforeTheRewardPayOnce) {
  Start();
  ASSERT_TRUE(AwaitLoadedVideo());
  const int before = Game()->Currency;
  Ads()->ShowFreeCash();
  Ads()->ShowFreeCash();  // the first video is up: the kit has nothing loaded to show
  Seconds(20);
  EXPECT_FALSE(Ads()->IsFreeCashPending());
  EXPECT_EQ(Game()->Currency, before + 100);
  ExpectOnlyBalanceWrites({before + 100});
  // A request is recorded even when no video opens for it, which is why there are two requests
  // against one reward.
  EXPECT_EQ(AdEvents("show_rewarded", "rewarded").size(), 2u);
  EXPECT_EQ(AdEvents("rewarded", "rewarded").size(), 1u);
}

// ShowRewardedAd sets no mark of its own. The reward still arrives and is logged, but with no mark
// there is nothing to pay and no balance is written.
TEST_F(AdsTest, RestartVideoWithoutAMarkLogsTheRewardAndPaysNothing) {
  Start();
  ASSERT_TRUE(AwaitLoadedVideo());
  const int before = Game()->Currency;
  Ads()->ShowRewardedAd();
  Seconds(6);
  EXPECT_EQ(HmsLogs(), (std::vector<std::string>{"[HMS] AdsManager ShowRewardedAd", kRewardedLog}));
  EXPECT_EQ(Game()->Currency, before);
  ExpectOnlyBalanceWrites({});
}

// A mark can be paid by two routes, the kit's reward and GiveReward. Whichever comes first clears
// it, so the other pays nothing for the same mark.
TEST_F(AdsTest, GiveRewardPaysAPendingMarkOnceAndOtherwiseNothing) {
  Start();
  ASSERT_TRUE(AwaitLoadedVideo());
  // The component registers itself as the instance while it is being added, with no frame in
  // between, as the next line checks.
  auto& giver = rt_->GetScenes().Active()->CreateObject("Reward").AddComponent<OnRewardedComplete>();
  EXPECT_EQ(OnRewardedComplete::Instance, &giver);
  const int before = Game()->Currency;

  // The video pays, then GiveReward for the same video finds no mark.
  Ads()->ShowFreeCash();
  Seconds(6);
  giver.GiveReward();
  EXPECT_EQ(Game()->Currency, before + 100);

  // A mark with no video behind it (nothing loaded yet): GiveReward pays it, silently.
  Ads()->ShowFreeCash();
  const auto logs = HmsLogs();
  // The first call pays the waiting mark and clears it, the second finds none. The balance goes
  // from before + 100 to before + 200 and stays there.
  giver.GiveReward();
  giver.GiveReward();
  EXPECT_EQ(Game()->Currency, before + 200);
  EXPECT_FALSE(Ads()->IsFreeCashPending());
  EXPECT_EQ(HmsLogs(), logs);
  ExpectOnlyBalanceWrites({before + 100, before + 200});

  // A second component destroys itself as soon as it is added and leaves Instance pointing to the
  // first.
  auto& second = rt_->GetScenes().Active()->CreateObject("Reward2").AddComponent<OnRewardedComplete>();
  EXPECT_TRUE(second.IsDestroyed());
  EXPECT_EQ(OnRewardedComplete::Instance, &giver);
}

// One platform and whether banners are expected on it. The tests derive their logs, event counts
// and visibility from the flag.
struct BannerCase {
  PlatformKind platform;
  bool showsBanners;
};

class BannerTest : public AdsTest, public ::testing::WithParamInterface<BannerCase> {};

// Covers one show and two hides. Where banners exist, the second hide logs that none is shown and
// sends no further hide event; where they don't, all three calls leave no log and no event.
TEST_P(BannerTest, ShowHideHide) {
  Start(GetParam().platform);
  Ads()->ShowBanner();
  // The flag follows the call at once, while the banner itself becomes visible only after some
  // time has run. It can therefore be true before there is anything to see.
  EXPECT_EQ(Ads()->IsbannerShown, GetParam().showsBanners);
  Seconds(1.5);
  BannerAdManager& banner = *Ads()->bannerAdsManager.Get();
  EXPECT_EQ(banner.IsBannerVisible(), GetParam().showsBanners);
  if (GetParam().showsBanners) {
    // Canvas positions are measured from the centre, so the right edge is at 1280 / 2 = 640 and
    // the top at 720 / 2 = 360. With half the banner's size, 160 and 25, taken off, its centre has
    // to be at (480, 335).
    auto* rect = banner.CurrentView()->GetComponent<engine::UiRect>();
    EXPECT_EQ(rect->Size().x, 320);
    EXPECT_EQ(rect->Size().y, 50);
    // Against the top right corner of the 1280 x 720 canvas.
    EXPECT_FLOAT_EQ(rect->CanvasCenter().x + 160, 640);
    EXPECT_FLOAT_EQ(rect->CanvasCenter().y + 25, 360);
  }
  Ads()->HideBanner();
  Ads()->HideBanner();
  EXPECT_FALSE(Ads()->IsbannerShown);
  EXPECT_EQ(banner.CurrentView(), nullptr);

  std::vector<std::string> expected;
  if (GetParam().showsBanners) expected = {kShowBannerLog, kHideBannerLog, kBannerNotShownLog};
  EXPECT_EQ(HmsLogs(), expected);
  const std::size_t requests = GetParam().showsBanners ? 1 : 0;
  EXPECT_EQ(AdEvents("show_banner", "banner").size(), requests);
  EXPECT_EQ(AdEvents("hide_banner", "banner").size(), requests);
}

// A repeated show is not swallowed while a banner is up: each call sends its own request. The
// first banner must not be left behind, so a single hide has to clear everything.
TEST_P(BannerTest, EveryShowAsksForABannerAndOneHideTakesItAway) {
  Start(GetParam().platform);
  Ads()->ShowBanner();
  Seconds(1.5);
  Ads()->ShowBanner();
  Seconds(1.5);
  Ads()->HideBanner();
  Frames(1);
  EXPECT_FALSE(Ads()->IsbannerShown);
  EXPECT_EQ(Ads()->bannerAdsManager->CurrentView(), nullptr);
  // Looks for the object itself under the kit, which would find a leftover banner that the manager
  // no longer points to.
  EXPECT_EQ(rt_->Find(std::string(AdsKit::kObjectName) + "/Banner"), nullptr);
  EXPECT_EQ(AdEvents("show_banner", "banner").size(), GetParam().showsBanners ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Platforms, BannerTest,
                         ::testing::Values(BannerCase{PlatformKind::Android, true},
                                           BannerCase{PlatformKind::IPhone, true},
                                           BannerCase{PlatformKind::Desktop, false}));

// The manager and its reward part outlive the scene change, and so do the banner flag and the
// unpaid mark. The newcomer from "Second" has to give way without touching any of them.
TEST_F(AdsTest, SecondManagerRemovesItselfAndTheFirstKeepsItsState) {
  Start();
  HuaweiAdsManager* first = Ads();
  RewardAdManager* rewarded = first->rewardAdManager.Get();
  Ads()->ShowBanner();
  Ads()->ShowFreeCash();  // nothing is loaded yet: the mark waits
  rt_->GetScenes().Load("Second");
  Frames(2);

  // Both checks are needed: the copy was really created, and it is gone again.
  EXPECT_TRUE(copyMade_);
  EXPECT_FALSE(copy_);
  EXPECT_EQ(Ads(), first);
  EXPECT_EQ(first->rewardAdManager.Get(), rewarded);
  EXPECT_TRUE(first->IsbannerShown);
  EXPECT_TRUE(first->IsFreeCashPending());
  Json state;
  first->Describe(state);
  EXPECT_EQ(state["ads"]["IsbannerShown"], true);
  EXPECT_EQ(state["ads"]["freeCashPending"], true);

  const int before = Game()->Currency;
  ASSERT_TRUE(AwaitLoadedVideo());
  // This call sets no mark, so the 100 paid here comes from the mark set before the scene change.
  Ads()->ShowRewardedAd();
  Seconds(6);
  EXPECT_EQ(Game()->Currency, before + 100);
}

// With no ads to be had, the requests are still logged and the mark is still set, but no view
// opens. Without a reward the mark is neither paid nor dropped.
TEST_F(AdsTest, EmptyFillShowsNothingAndTheMarkStays) {
  Start(PlatformKind::Android, AdsFill::Empty);
  Seconds(2);
  EXPECT_EQ(AdEvents("no_fill", "rewarded").size(), 1u);
  EXPECT_EQ(AdEvents("no_fill", "interstitial").size(), 1u);
  const int before = Game()->Currency;

  Ads()->ShowFreeCash();
  Ads()->ShowInterstitialAd();
  Ads()->ShowBanner();
  EXPECT_EQ(Ads()->rewardAdManager->View(), nullptr);
  EXPECT_EQ(Ads()->interstitialAdManager->View(), nullptr);
  Seconds(10);

  EXPECT_TRUE(Ads()->IsFreeCashPending());
  EXPECT_EQ(Game()->Currency, before);
  ExpectOnlyBalanceWrites({});
  EXPECT_FALSE(Ads()->bannerAdsManager->IsBannerVisible());
  // The banner's refusal is counted only here because banners are requested by ShowBanner, whereas
  // the two other formats had already been asked for during the first two seconds.
  EXPECT_EQ(AdEvents("no_fill", "banner").size(), 1u);
  EXPECT_EQ(HmsLogs(), (std::vector<std::string>{kShowFreeCashLog, "[HMS] AdsManager ShowInterstitialAd",
                                                 kShowBannerLog}));
  EXPECT_TRUE(AdEvents("rewarded", "rewarded").empty());
  EXPECT_TRUE(AdEvents("closed", "interstitial").empty());
}

// Closing and earning are separate events. A video closed early sends "closed" without "rewarded",
// so the mark stays until some later video is watched to its end.
TEST_F(AdsTest, VideoClosedEarlyLeavesTheMarkForTheNextCompletedVideo) {
  Start(PlatformKind::Android, AdsFill::EarlyClose);
  ASSERT_TRUE(AwaitLoadedVideo());
  const int before = Game()->Currency;
  Ads()->ShowFreeCash();
  Seconds(6);
  EXPECT_EQ(AdEvents("closed", "rewarded").size(), 1u);
  EXPECT_TRUE(AdEvents("rewarded", "rewarded").empty());
  EXPECT_TRUE(Ads()->IsFreeCashPending());
  EXPECT_EQ(Game()->Currency, before);

  // Changes the running kit's settings, so the next video plays to its end without a restart.
  Kit()->Settings().viewerClosesEarly = false;
  ASSERT_TRUE(AwaitLoadedVideo());
  // Uses the call that sets no mark, so that the payment can only come from the one left by the
  // closed video.
  Ads()->ShowRewardedAd();
  Seconds(6);
  EXPECT_FALSE(Ads()->IsFreeCashPending());
  EXPECT_EQ(Game()->Currency, before + 100);
}

TEST_F(AdsTest, InterstitialShowsWhenLoadedAndReportsItsClose) {
  Start();
  // A request made while loading is logged but opens nothing, so the test has to ask again once
  // the ad is loaded. That accounts for the two request lines in the final list.
  Ads()->ShowInterstitialAd();  // still loading
  EXPECT_EQ(Ads()->interstitialAdManager->View(), nullptr);
  ASSERT_TRUE(RunUntil([this] { return Ads()->interstitialAdManager->IsLoaded(); }));

  Ads()->ShowInterstitialAd();
  EXPECT_NE(Ads()->interstitialAdManager->View(), nullptr);
  // The two waits bracket the close: it has not been logged after 2.9 s, and the view is gone
  // after 3.1 s.
  Seconds(2.9);
  EXPECT_EQ(FrameOf(kInterstitialClosedLog), -1);
  Seconds(0.2);
  EXPECT_EQ(Ads()->interstitialAdManager->View(), nullptr);
  auto closed = AdEvents("closed", "interstitial");
  ASSERT_EQ(closed.size(), 1u);
  // As with rewards, the manager logs the close one frame after the kit's own event.
  EXPECT_EQ(FrameOf(kInterstitialClosedLog), closed[0]["frame"].get<std::int64_t>() + 1);
  EXPECT_EQ(HmsLogs(), (std::vector<std::string>{"[HMS] AdsManager ShowInterstitialAd",
                                                 "[HMS] AdsManager ShowInterstitialAd", kInterstitialClosedLog}));
}

// A simulated ad is a house ad for one of our other apps that has a cached
// icon (never this game, never an app without one), else a plain card.
TEST_F(AdsTest, AnAdShowsAnotherAppOfOursFromThePromotionCacheOrElseAPlainCard) {
  Start();
  // Waits for the next interstitial, shows it and returns its view, or null if none loads in time.
  // Callers assert on the result before looking inside.
  auto shown = [this]() -> engine::GameObject* {
    if (!RunUntil([this] { return Ads()->interstitialAdManager->IsLoaded(); })) return nullptr;
    Ads()->ShowInterstitialAd();
    return Ads()->interstitialAdManager->View();
  };
  // Gives a placeholder for a missing view or object, so that a wrong layout fails the comparison
  // with a readable text instead of following a null pointer.
  auto text = [](engine::GameObject* view, const char* path) {
    engine::GameObject* obj = view ? view->Find(path) : nullptr;
    return obj ? obj->GetComponent<engine::Text>()->GetText() : std::string("<none>");
  };
  engine::GameObject* plain = shown();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(text(plain, "Title"), "Advertisement");
  EXPECT_EQ(plain->Find("Card/AppTitle"), nullptr);
  EXPECT_EQ(text(plain, "Card/Pitch").find("sim"), std::string::npos);
  // Lets the first interstitial close, so that the second call to the helper opens a new ad.
  Seconds(3.5);

  testing_support::PngParts icon;
  icon.scanlines = {0, 200, 120, 40, 255};
  // The image number is the app's position in the list below. App 0 has an icon but is this game,
  // app 1 gets none, so app 2 is the only one that may be shown.
  for (int i : {0, 2})
    ASSERT_EQ(engine::WriteFileAtomic(SelfCrossPromoUtils::GetImagePath(i), testing_support::MakePng(icon)), "");
  // The first entry must carry the running game's own identifier, since that is what it has to be
  // ruled out by.
  const std::string own = engine::GetPlatform().Identifier();
  ASSERT_EQ(engine::WriteFileAtomic(SelfCrossPromoUtils::GetSettingsFilePath(),
                                    R"({"Version": 1, "AppsList-Android": [)"
                                    R"({"AppTitle": "Ourselves", "IconUrl": "http://x/0.png", "Id": ")" + own + R"("},)"
                                    R"({"AppTitle": "No Icon", "IconUrl": "http://x/1.png", "Id": "com.example.noicon"},)"
                                    R"({"AppTitle": "Harbour Patrol", "IconUrl": "http://x/2.png", "Id": "com.example.other"}]})"),
            "");
  engine::GameObject* house = shown();
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(text(house, "Card/AppTitle"), "Harbour Patrol");
  ASSERT_NE(house->Find("Card/IconFrame/Icon"), nullptr);
  EXPECT_NE(house->Find("Card/IconFrame/Icon")->GetComponent<engine::Image>()->GetSprite(), nullptr);
}

TEST_F(AdsTest, KitNotifiesFromItsOwnThread) {
  Start();
  ASSERT_TRUE(AwaitLoadedVideo());
  // A default thread id matches no running thread, so it would pass the later inequality even if
  // the listener were never called. The reward count is what proves the call.
  std::thread::id called;
  int rewards = 0;
  // Replaces the ad manager's listener, as a second SetRewardListener does.
  Ads()->rewardAdManager->SetRewardListener([&](const Reward& reward) {
    called = std::this_thread::get_id();
    rewards += reward.amount;
  });
  Ads()->ShowFreeCash();
  Seconds(6);
  EXPECT_EQ(rewards, 1);
  EXPECT_NE(called, std::this_thread::get_id());
  EXPECT_TRUE(Ads()->IsFreeCashPending());  // the manager heard nothing
}

TEST_F(AdsTest, WithoutAdUnitIdsNothingLoads) {
  Start(PlatformKind::Android, AdsFill::Fill, /*withIds=*/false);
  Seconds(2);
  EXPECT_FALSE(Ads()->rewardAdManager->IsLoaded());
  EXPECT_FALSE(Ads()->interstitialAdManager->IsLoaded());
  int warnings = 0;
  for (const Json& e : Of("log"))
    if (e["level"] == "warning" && e["text"].get<std::string>().find("no ad unit id") != std::string::npos)
      ++warnings;
  // The rewarded and the interstitial ad are asked for without a call from the test, the banner
  // only by ShowBanner, which this run never calls.
  EXPECT_EQ(warnings, 2);
}

}  // namespace
}  // namespace game
