// The cross-promotion window against a real loopback server, on a real runtime
// stepped frame by frame: the first download, the cache on later starts, the
// version rule, the once-per-run rule and every failure the network can bring.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <httplib.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/runtime.h"
#include "engine/media/picture_worker.h"
#include "engine/media/sprite.h"
#include "engine/net/web_system.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_hit_test.h"
#include "engine/ui/ui_rect.h"
#include "game/promo/coroutine_with_data.h"
#include "game/promo/self_cross_promotion_handler.h"
#include "game/scenes/promo_window.h"
#include "support/frame_stepper.h"
#include "support/loopback_server.h"
#include "support/refusing_port.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RefusingPort;

using namespace std::chrono_literals;
using game::SelfCrossPromotionHandler;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;
using Json = nlohmann::json;

constexpr const char* kOwnId = "com.orbinet.rescueboat";
constexpr const char* kCacheName = "Orbinet_SelfCrossPromo.json";

// stb may deliver one PNG over several calls, so the bytes are added at the end of the vector that
// `context` points to.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  auto* bytes = static_cast<std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// A picture `width` pixels wide, so the sprite on show tells which bytes it came from.
Bytes Png(int width) {
  // One row of `width` pixels at four bytes each, all set to 200. The row stride passed to stb is
  // the same `width * 4`, so the whole buffer is exactly one row.
  std::vector<std::uint8_t> rgba(std::size_t(width) * 4, 200);
  Bytes out;
  stbi_write_png_to_func(&Append, &out, width, 1, 4, rgba.data(), width * 4);
  return out;
}
// What the server sends for icon i, and what an older cache holds for it.
Bytes ServerIcon(int index) { return Png(index + 1); }
// The offset keeps the two sources apart by width: for app 1 the server's icon is 2 pixels wide
// and the cached one 51. The ranges would first meet at server icon 49, which is 50 wide like
// cached icon 0, so tests that seed a cache use far smaller indexes.
Bytes CachedIcon(int index) { return Png(index + 50); }

// A file that cannot be opened reads as an empty vector, so a comparison with the expected icon
// fails in the test instead of throwing here. ReadText likewise gives an empty string.
Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file; the next line of a test can rely on its contents. An existing file is replaced.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Serves the descriptor, the icons, a 404 and a stall; counts what was asked for.
class PromoServer {
 public:
  // Routes are registered before Start, so no request can arrive while one is still missing. The
  // handlers run on the server's threads while the tests read the counts from their own, hence
  // `mutex_` around everything the two sides share.
  PromoServer() {
    httplib::Server& routes = http_.Routes();
    routes.Get("/desc", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++descriptorHits_;
      res.set_content(descriptor_, "application/json");
    });
    routes.Get(R"(/icon/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
      const int index = std::stoi(req.matches[1]);
      {
        std::lock_guard lock(mutex_);
        ++iconHits_[index];
      }
      // The picture depends only on the index, so it is encoded after the lock is released and
      // other requests or a test reading the counts need not wait for it.
      const Bytes png = ServerIcon(index);
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such icon", "text/plain");
    });
    // One byte more than an icon may have.
    routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(1024 * 1024 + 1, 'x'), "image/png");
    });
    routes.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // The handler waits here without holding `mutex_`; otherwise Reset could not take the lock
      // to clear the counts before it releases the stalled requests.
      http_.Stall();
      res.set_content("{}", "application/json");
    });
    http_.Start();
  }

  // Between tests: releases stalled handlers and forgets the counts.
  void Reset() {
    {
      std::lock_guard lock(mutex_);
      descriptorHits_ = 0;
      iconHits_.clear();
      // The descriptor goes as well, so a test that forgets SetDescriptor gets an empty body,
      // which does not parse, and not the list of the test before it.
      descriptor_.clear();
    }
    http_.ReleaseStalled();
  }
  void SetDescriptor(std::string text) {
    std::lock_guard lock(mutex_);
    descriptor_ = std::move(text);
  }
  int DescriptorHits() {
    std::lock_guard lock(mutex_);
    return descriptorHits_;
  }
  int IconHits(int index) {
    std::lock_guard lock(mutex_);
    // The lookup comes first because `operator[]` would add a zero entry for an icon nobody asked
    // for.
    return iconHits_.count(index) ? iconHits_[index] : 0;
  }
  int AllIconHits() {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& [index, hits] : iconHits_) n += hits;
    return n;
  }
  std::string Url(const std::string& path) const { return http_.Url(path); }
  std::string IconUrl(int index) const { return Url("/icon/" + std::to_string(index) + ".png"); }

 private:
  std::mutex mutex_;
  int descriptorHits_ = 0;
  std::map<int, int> iconHits_;
  std::string descriptor_;
  // Last, so it stops before the counts its handlers use go.
  testing_support::LoopbackServer http_;
};

std::unique_ptr<PromoServer> sharedServer;
// Created on first use and then shared by the tests in this process, so they all see one address.
// State left in it would carry over from test to test, which is why Reset has to run between them.
PromoServer& Server() {
  if (!sharedServer) sharedServer = std::make_unique<PromoServer>();
  return *sharedServer;
}
// Stopped once the tests are done, not at exit: a run can leave a request in
// flight, and a server thread still reading it after main returns would meet the
// HTTP library's own statics already gone.
class StopServerAfterTheTests : public ::testing::Environment {
 public:
  void TearDown() override { sharedServer.reset(); }
};
// The initializer registers the environment before main runs the tests. GoogleTest takes ownership
// of the object, so nothing here deletes it.
[[maybe_unused]] const auto* const kStopServer = ::testing::AddGlobalTestEnvironment(new StopServerAfterTheTests);


struct App {
  std::string id;
  std::string iconUrl;
};

// A null version leaves the key out altogether. The iOS list is there in each descriptor so that
// reading the wrong list would show up as the id "ios.only". Tests compare the cached file with
// this exact text, so the cache has to hold what was served and not a rewritten form of it.
std::string Descriptor(Json version, const std::vector<App>& apps) {
  Json list = Json::array();
  for (auto& a : apps) list.push_back({{"AppTitle", "Title of " + a.id}, {"IconUrl", a.iconUrl}, {"Id", a.id}});
  Json d{{"AppsList-Android", list}, {"AppsList-iOS", Json::array({{{"Id", "ios.only"}}})}};
  if (!version.is_null()) d["Version"] = version;
  return d.dump(2);
}

std::string AppId(int index) { return "com.orbinet.app" + std::to_string(index); }

// `count` apps whose icons the server has.
std::vector<App> ServedApps(int count) {
  // The addresses come from the shared server, so a cached descriptor built from these apps points
  // at icons that can really be fetched, even when the test expects that none will be.
  std::vector<App> apps;
  for (int i = 0; i < count; ++i) apps.push_back({AppId(i), Server().IconUrl(i)});
  return apps;
}

std::string StoreUrl(const std::string& id) { return "https://play.google.com/store/apps/details?id=" + id; }

// One run of the game with only the menu's promotion window, on its own data folder.
class PromoRun {
 public:
  explicit PromoRun(std::string promoUrl = Server().Url("/desc")) {
    // The once-per-run flag is static and outlives a runtime. Clearing it here is what makes each
    // PromoRun count as a new start of the game; ReloadMenu leaves it alone and so stays within
    // the same run.
    SelfCrossPromotionHandler::ResetUpdatesCheckedForTests();
    config_.promoUrl = std::move(promoUrl);
    // Many tests look for info lines of the promotion, so its log is switched on for each run.
    config_.promoLogOn = true;
  }
  ~PromoRun() {
    // Shutdown is called while `logs_` and `opened_` still exist. They are declared after `rt_`
    // and are destroyed before it, yet the event subscriber writes to them. `rt_` is null when a
    // test never called Launch.
    if (rt_) rt_->Shutdown();
  }

  // Leaves the scene loaded, its behaviours not yet started.
  // A decoder given here stands in for the picture worker's own.
  void Launch(engine::WebSettings web = ShortTimeouts(), engine::PictureWorker::Decoder decoder = {}) {
    rt_ = std::make_unique<engine::Runtime>();
    if (decoder) rt_->AddService(std::make_unique<engine::PictureWorker>(rt_->GetMainThread(), std::move(decoder)));
    // Subscribed before the platform, the web system and the scene are set up, so what they log on
    // the way is recorded too. A log line is kept as "level: text", for example "error:
    // SelfCrossPromo: Json parse error", the form that Count and LogsWith search.
    rt_->GetEvents().Subscribe([this](const engine::Json& e) {
      if (e["type"] == "log") logs_.push_back(std::string(e["level"]) + ": " + std::string(e["text"]));
      if (e["type"] == "open_url") opened_.push_back(e["url"]);
    });
    engine::PlatformConfig pc;
    pc.identifier = kOwnId;
    pc.persistentDataPath = dir_.Path();
    rt_->AddService(std::make_unique<engine::Platform>(pc, rt_->GetEvents(), rt_->GetLog()));
    rt_->AddService(std::make_unique<engine::WebSystem>(web));
    // The callback builds the window anew on each load and reads `config_` at that moment. Changes
    // made through Config() therefore have to come before Launch to reach the first window.
    rt_->GetScenes().SetBuildList({{"MainMenu", [this](engine::Scene& s) {
                          game::BuildPromoWindow(s, config_, &s.CreateObject("Canvas"));
                        }}});
    rt_->GetScenes().LoadImmediate("MainMenu");
  }

  static engine::WebSettings ShortTimeouts() {
    engine::WebSettings web;
    // The total of 5000 ms equals PumpUntil's default limit, so a test that wants to see a timeout
    // must lower it, as the stalled server test does with 300.
    web.connectTimeoutMs = 2000;
    web.totalTimeoutMs = 5000;
    web.maxBytes = 256 * 1024;
    return web;
  }

  // Frames with a short real sleep between them, since real sockets are involved.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    // The limit is real time, while each frame advances the game by 1/60 s however little real
    // time has passed. With about a millisecond of sleep per frame, game time runs well ahead of
    // the clock on the wall. The condition is tested after a frame, not before the first one.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      rt_->Frame(1.0 / 60);
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  // The handler has started and every routine of its flow has ended.
  bool Settle() {
    // HasStarted is needed because no routine is running just after a load either; without it
    // Settle would succeed before the handler had done anything. The three names must match those
    // the handler starts its routines under. The handler can be absent for a moment, hence the
    // null check.
    return PumpUntil([this] {
      auto* h = Handler();
      return h && h->HasStarted() && !h->IsRoutineRunning("updateUI") &&
             !h->IsRoutineRunning("DownloadJsonDescriptor") && !h->IsRoutineRunning("downloadImage");
    });
  }
  // Frames until the first refresh has shown what the cache has. It ends by
  // starting the update check, whose download cannot also end in that frame.
  void ShowCache() {
    // A failed ASSERT here returns from this helper only; the calling test carries on and its own
    // checks then fail as well. The wait depends on the constructor having cleared the flag, so
    // after a ReloadMenu it would end after a single frame.
    ASSERT_TRUE(PumpUntil([] { return SelfCrossPromotionHandler::UpdatesChecked(); }));
  }
  // A quiet stretch in which nothing may start.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      rt_->Frame(1.0 / 60);
      std::this_thread::sleep_for(1ms);
    }
  }
  // Leaves the menu and comes back in the same run of the game.
  void ReloadMenu() {
    // The runtime, the data folder, the recorded logs and the static flag all stay; only the scene
    // is replaced. The handler fetched before this call belongs to the old scene, so tests ask
    // Handler() again afterwards.
    rt_->GetScenes().Load("MainMenu");
    rt_->Frame(1.0 / 60);
  }

  SelfCrossPromotionHandler* Handler() const { return rt_->FindObjectOfType<SelfCrossPromotionHandler>(); }
  engine::GameObject& Object(const std::string& path) const {
    engine::GameObject* o = rt_->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  engine::GameObject& IconObject() const { return Object("Canvas/PromoWindow/PromoImage"); }
  const engine::Sprite* ShownSprite() const {
    auto* image = IconObject().GetComponent<engine::Image>();
    return image->GetSprite().get();
  }
  // Whether the icon is on, and the width of the picture it shows (0 for none).
  int ShownIconWidth() const {
    const engine::Sprite* s = ShownSprite();
    // The conditional covers the whole `&&`: an icon object that is switched off gives 0 even if
    // it still holds a sprite, and so does an active one without a sprite.
    return IconObject().ActiveSelf() && s ? s->Rect().width : 0;
  }
  // Opens the window the way the player does, then presses its play button;
  // with nothing to promote the window offers no Play, only Back.
  void PressPlay() {
    // The click goes to the centre of the object on the canvas and through the hit test, so a
    // button that is hidden or covered is not pressed just because its object exists.
    auto press = [this](const char* path) { return engine::ClickAt(engine::CanvasCenter(Object(path))); };
    ASSERT_TRUE(press("Canvas/MoreGamesButton"));
    ASSERT_TRUE(Object("Canvas/PromoWindow").ActiveInHierarchy());
    rt_->Frame(1.0 / 60);
    // A negative index means no app was picked. The window must then hide Play and label its other
    // button "Back", and the test closes it without trying to open a page.
    if (Handler()->randomNumberofApps < 0) {
      EXPECT_FALSE(Object("Canvas/PromoWindow/PlayBtn").ActiveInHierarchy()) << "nothing to play";
      EXPECT_EQ(Object("Canvas/PromoWindow/OkBtn").GetComponent<engine::Text>()->GetText(), "Back");
    } else {
      ASSERT_TRUE(press("Canvas/PromoWindow/PlayBtn"));
    }
    ASSERT_TRUE(press("Canvas/PromoWindow/OkBtn"));
    EXPECT_FALSE(Object("Canvas/PromoWindow").ActiveInHierarchy());
  }

  // Opens the window for a frame and closes it: whether it said it had nothing to show.
  bool SaysNothingToShow() {
    auto press = [this](const char* path) { return engine::ClickAt(engine::CanvasCenter(Object(path))); };
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void. The
    // text's state is read before the window closes, since ActiveInHierarchy is false for anything
    // inside a hidden window.
    EXPECT_TRUE(press("Canvas/MoreGamesButton"));
    rt_->Frame(1.0 / 60);
    const bool says = Object("Canvas/PromoWindow/EmptyText").ActiveInHierarchy();
    EXPECT_TRUE(press("Canvas/PromoWindow/OkBtn"));
    return says;
  }

  std::filesystem::path CachePath() const { return dir_.Path() / kCacheName; }
  std::filesystem::path IconPath(int index) const {
    return dir_.Path() / ("SelfCrossPromo_" + std::to_string(index) + ".png");
  }
  // An earlier run's cache: the descriptor and one older icon per app.
  void SeedCache(const std::string& descriptor, int icons) {
    // Call this before Launch, so the files are there when the handler first looks. With `icons`
    // at 0 just the descriptor is written, which lets a test put its own icon file in place and
    // keep it.
    WriteFile(CachePath(), descriptor);
    for (int i = 0; i < icons; ++i) WriteFile(IconPath(i), CachedIcon(i));
  }

  // The whole line has to match, level included; LogsWith takes any part of a line and keeps the
  // order in which the lines came.
  int Count(const std::string& line) const { return int(std::count(logs_.begin(), logs_.end(), line)); }
  bool Logged(const std::string& line) const { return Count(line) > 0; }
  std::vector<std::string> LogsWith(const std::string& part) const {
    std::vector<std::string> out;
    for (auto& l : logs_)
      if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
  }
  const std::vector<std::string>& Logs() const { return logs_; }
  const std::vector<std::string>& Opened() const { return opened_; }
  engine::Runtime& Rt() { return *rt_; }
  game::GameConfig& Config() { return config_; }

 private:
  // Declared first and so destroyed last: the folder is still there while the runtime that uses it
  // goes away.
  testing_support::TempDir dir_;
  game::GameConfig config_;
  std::unique_ptr<engine::Runtime> rt_;
  std::vector<std::string> logs_;
  std::vector<std::string> opened_;
};

class Promo : public ::testing::Test {
 protected:
  // Reset on both sides: before a test so it starts with zero counts, and after it so a handler it
  // left stalled does not hold a server thread into the next one.
  void SetUp() override { Server().Reset(); }
  void TearDown() override { Server().Reset(); }
};

// With no cache, one visit must fetch the descriptor and each icon exactly once, store them byte
// for byte and show one of the three apps.
TEST_F(Promo, FirstStartDownloadsCachesAndShowsOneAppThenNotAgainInThatRun) {
  const std::string served = Descriptor(1, ServedApps(3));
  Server().SetDescriptor(served);
  PromoRun run;
  run.Launch();
  ASSERT_TRUE(run.Settle());

  EXPECT_TRUE(run.Logged("info: SelfCrossPromo: data path: " + run.CachePath().string()));
  EXPECT_TRUE(run.Logged("info: SelfCrossPromo: Descriptor downloaded"));
  EXPECT_TRUE(run.Logged("info: SelfCrossPromo: First time file load"));
  EXPECT_TRUE(run.LogsWith("error:").empty()) << ::testing::PrintToString(run.Logs());
  EXPECT_EQ(ReadText(run.CachePath()), served);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ReadBytes(run.IconPath(i)), ServerIcon(i)) << i;
    EXPECT_EQ(Server().IconHits(i), 1) << i;
  }

  // The pick may be any index from 0 to 2, so everything after this is checked against it: a pick
  // of 2 means the third app's id, the third icon file and a sprite 3 pixels wide.
  const int picked = run.Handler()->randomNumberofApps;
  ASSERT_GE(picked, 0);
  ASSERT_LT(picked, 3);
  EXPECT_EQ(run.Handler()->id, AppId(picked));
  const engine::Sprite* sprite = run.ShownSprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(run.IconObject().ActiveSelf());
  EXPECT_EQ(sprite->GetTexture()->Name(), run.IconPath(picked).string());
  EXPECT_EQ(sprite->Rect(), (engine::PixelRect{0, 0, picked + 1, 1}));
  EXPECT_EQ(sprite->Pivot().x, 0.5f);
  EXPECT_EQ(sprite->Pivot().y, 0.5f);
  EXPECT_EQ(sprite->PixelsPerUnit(), 40.0f);
  EXPECT_FALSE(run.SaysNothingToShow());
  run.PressPlay();
  EXPECT_THAT(run.Opened(), ElementsAre(StoreUrl(AppId(picked))));

  // Back in the menu later in the same run: the cache shows, nothing is fetched.
  run.ReloadMenu();
  ASSERT_TRUE(run.Settle());
  // The counts are still those of the first visit, one descriptor and three icons, so the second
  // visit worked from the cache alone.
  EXPECT_EQ(Server().DescriptorHits(), 1);
  EXPECT_EQ(Server().AllIconHits(), 3);
  EXPECT_GT(run.ShownIconWidth(), 0);
}

TEST_F(Promo, LeavingTheMenuWhileIconsDownloadFinishesThemOnTheNextVisit) {
  Server().SetDescriptor(Descriptor(1, ServedApps(3)));
  PromoRun run;
  run.Launch();
  // Stops at the first frame in which the descriptor is on disk. The icons follow it one by one,
  // so the last is still missing and the reload below interrupts the sequence partway.
  ASSERT_TRUE(run.PumpUntil([&] { return std::filesystem::exists(run.CachePath()); }));
  ASSERT_FALSE(std::filesystem::exists(run.IconPath(2))) << "icons come one at a time";
  run.ReloadMenu();
  ASSERT_TRUE(run.Settle());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadBytes(run.IconPath(i)), ServerIcon(i)) << i;
  // One descriptor request in all: the second visit completes the icons from the cached list,
  // although the update check of this run is already spent.
  EXPECT_EQ(Server().DescriptorHits(), 1);
  EXPECT_GT(run.ShownIconWidth(), 0);
}

TEST_F(Promo, SameVersionOnTheServerKeepsTheCacheAndShowsTheCachedApp) {
  const std::string cached = Descriptor(4, ServedApps(2));
  // The server's list has the same version but one app fewer than the cache. If the handler
  // replaced the cache in spite of the equal version, the file, the icon requests or the picture
  // would give it away.
  Server().SetDescriptor(Descriptor(4, ServedApps(1)));
  PromoRun run;
  run.SeedCache(cached, 2);
  run.Launch();
  run.ShowCache();
  const int picked = run.Handler()->randomNumberofApps;
  // A pick of 1 shows a picture 51 pixels wide, which can only be the seeded file; the server's
  // icon 1 would be 2 wide.
  EXPECT_EQ(run.ShownIconWidth(), picked + 50) << "the cached icon shows before any download";
  EXPECT_FALSE(run.Logged("info: SelfCrossPromo: Descriptor downloaded"));

  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(Server().DescriptorHits(), 1);
  EXPECT_TRUE(run.Logged("info: SelfCrossPromo: Downloaded version is not new."));
  EXPECT_EQ(ReadText(run.CachePath()), cached);
  EXPECT_EQ(Server().AllIconHits(), 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ReadBytes(run.IconPath(i)), CachedIcon(i));
  EXPECT_EQ(run.ShownIconWidth(), picked + 50);
}

TEST_F(Promo, NewerShorterListDropsTheExtraIconsAndFetchesTheRestAgain) {
  const std::string newer = Descriptor(2, ServedApps(3));
  Server().SetDescriptor(newer);
  PromoRun run;
  // Five old icons against a new list of three: icons 3 and 4 no longer belong to an app and must
  // go, while 0 to 2 have to be fetched again because the same index may now stand for another
  // app.
  run.SeedCache(Descriptor(1, ServedApps(5)), 5);
  run.Launch();
  ASSERT_TRUE(run.Settle());

  EXPECT_FALSE(std::filesystem::exists(run.IconPath(3)));
  EXPECT_FALSE(std::filesystem::exists(run.IconPath(4)));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ReadBytes(run.IconPath(i)), ServerIcon(i)) << i;
    EXPECT_EQ(Server().IconHits(i), 1) << i;
  }
  EXPECT_EQ(ReadText(run.CachePath()), newer);
  ASSERT_TRUE(run.Handler()->_currentDesc);
  EXPECT_EQ(run.Handler()->_currentDesc->Version, 2);
  const int picked = run.Handler()->randomNumberofApps;
  EXPECT_LT(picked, 3);
  // The old icons are at least 50 pixels wide, so a width of pick plus 1 shows that the window
  // moved on to the new picture and not just the files on disk.
  EXPECT_EQ(run.ShownIconWidth(), picked + 1);
  EXPECT_FALSE(run.Logged("info: SelfCrossPromo: First time file load"));
}

TEST_F(Promo, VersionThatIsMissingOrNotAnIntegerReadsAsZero) {
  struct Case {
    Json served;  // null: no "Version" key
    int cached;
    bool accepted;
  };
  // A download is normally accepted when its version is above the cached one, so a missing
  // version, read as 0, loses to 0 and wins over -1. The last row group pins the exception: served
  // 5 is held off by cached 1005, which is 1000 ahead, but not by 1006. The extreme pair lies
  // 4294967295 apart, more than a 32-bit int can hold, so the distance must not be worked out in
  // one.
  const std::vector<Case> cases = {
      {nullptr, 0, false}, {"new", 0, false},  {1.5, 0, false},  {"1e3", 0, false},
      {nullptr, -1, true}, {"3", 2, true},     {"+3", 3, false}, {"-3", -4, true},
      // A cache far ahead of any version the server gives holds off nothing.
      {5, 2147483647, true}, {5, 1005, false}, {5, 1006, true}, {-2147483647 - 1, 2147483647, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.served.dump() + " over cached " + std::to_string(c.cached));
    Server().Reset();
    // The served app has its own id and icon number, so the cache file and the handler's id both
    // tell which list won.
    const std::string served = Descriptor(c.served, {{"com.orbinet.next", Server().IconUrl(7)}});
    Server().SetDescriptor(served);
    // Constructed inside the loop, so each case has an empty data folder and a cleared
    // once-per-run flag; otherwise the second case would not check for updates.
    PromoRun run;
    const std::string cached = Descriptor(c.cached, ServedApps(1));
    run.SeedCache(cached, 1);
    run.Launch();
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(run.Logged("info: SelfCrossPromo: Downloaded version is not new."), !c.accepted);
    EXPECT_EQ(ReadText(run.CachePath()), c.accepted ? served : cached);
    EXPECT_EQ(run.Handler()->id, c.accepted ? "com.orbinet.next" : AppId(0));
  }
}

TEST_F(Promo, OwnGameIsNotShownButItsPageStillOpens) {
  // The only app on offer is the running game itself. It is still picked and its icon stored, but
  // the image is off; the play button keeps its link.
  Server().SetDescriptor(Descriptor(1, {{kOwnId, Server().IconUrl(0)}}));
  PromoRun run;
  run.Launch();
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Handler()->id, kOwnId);
  EXPECT_FALSE(run.IconObject().ActiveSelf());
  EXPECT_EQ(Server().IconHits(0), 1) << "its icon is cached like any other";
  run.PressPlay();
  EXPECT_THAT(run.Opened(), ElementsAre(StoreUrl(kOwnId)));
}

TEST_F(Promo, RefreshInTheSameVisitShowsTheImageAgainForAnotherApp) {
  Server().SetDescriptor(Descriptor(2, ServedApps(1)));
  PromoRun run;
  // The cached list holds just the game itself, so the first refresh switches the image off. The
  // newer list must switch it on again, which fails if hiding is treated as final for the visit.
  run.SeedCache(Descriptor(1, {{kOwnId, Server().IconUrl(0)}}), 1);
  run.Launch();
  run.ShowCache();
  EXPECT_EQ(run.Handler()->id, kOwnId);
  EXPECT_FALSE(run.IconObject().ActiveSelf());
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.Handler()->id, AppId(0));
  EXPECT_EQ(run.ShownIconWidth(), 1);
}

TEST_F(Promo, NewerVersionAfterTheCachedAppShowedLeavesOnlyTheNewPickOnTheButton) {
  Server().SetDescriptor(Descriptor(9, {{"com.orbinet.new", Server().IconUrl(0)}}));
  PromoRun run;
  run.SeedCache(Descriptor(8, {{"com.orbinet.old", Server().IconUrl(0)}}), 1);
  run.Launch();
  run.ShowCache();
  EXPECT_EQ(run.ShownIconWidth(), 50);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(run.ShownIconWidth(), 1);
  run.PressPlay();
  // Exactly one address is expected. If the action for the old app stayed on the button when the
  // new one was added, a single press would open two pages.
  EXPECT_THAT(run.Opened(), ElementsAre(StoreUrl("com.orbinet.new")));
}

// A broken cache would otherwise block every later update: it counts as no
// cache, so each start downloads until one download replaces it, icons and all.
TEST_F(Promo, CacheThatDoesNotParseCountsAsNoCacheAndADownloadReplacesIt) {
  const std::string broken = R"({"Version": 3, "AppsList-Android": [)";
  PromoRun run;
  // Four old icons are seeded but the later list has two apps. That leaves 0 and 1 to be
  // overwritten and 2 and 3 to be removed, though the broken descriptor cannot say how many icons
  // it had.
  run.SeedCache(broken, 4);
  const std::string unusable = "warning: SelfCrossPromo: the cached descriptor " + run.CachePath().string() +
                               " is unusable; downloading afresh";

  Server().SetDescriptor("not a descriptor");
  run.Launch();
  ASSERT_TRUE(run.Settle());
  // A superset check, because info lines carry the same tag. The two errors come from different
  // steps: the generic one from the parser, the last from the code that handles the download.
  EXPECT_THAT(run.LogsWith("SelfCrossPromo: "),
              ::testing::IsSupersetOf(std::vector<std::string>{
                  "error: SelfCrossPromo: Json parse error", unusable,
                  "error: SelfCrossPromo: Error parsing downloaded descriptor file"}));
  EXPECT_EQ(ReadText(run.CachePath()), broken) << "kept until a good download replaces it";
  EXPECT_FALSE(run.Logged("error: SelfCrossPromo: desciptor is NULL"));

  const std::string served = Descriptor(1, ServedApps(2));
  Server().SetDescriptor(served);
  run.ReloadMenu();
  ASSERT_TRUE(run.Settle());
  // The second request happens within the same run. A usable cache would have ruled it out, so
  // this shows that an unusable one is treated like a missing one by the once-per-run rule too.
  EXPECT_EQ(Server().DescriptorHits(), 2);
  EXPECT_EQ(run.Count(unusable), 2);
  EXPECT_EQ(ReadText(run.CachePath()), served);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(ReadBytes(run.IconPath(i)), ServerIcon(i)) << "an old icon is no guide";
  for (int i = 2; i < 4; ++i) EXPECT_FALSE(std::filesystem::exists(run.IconPath(i))) << i;
  EXPECT_EQ(run.ShownIconWidth(), run.Handler()->randomNumberofApps + 1);
}

// A cached descriptor that is a FIFO, or a sparse file claiming 64 GB, is named
// and passed over as a missing cache before a byte of it is read: the window
// goes on and a download replaces it.
TEST_F(Promo, CacheThatIsNoRegularFileOrTooLargeCountsAsMissing) {
  // `make` puts the odd file in place. An ASSERT inside it leaves the lambda only, not the test.
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       "not a regular file (a FIFO)"},
      {"sparse 64 GB",
       [](const std::filesystem::path& p) {
         // The file is written small and then stretched, so it reports 64 << 30 = 68719476736
         // bytes without that much data being written. The shift is done in `uintmax_t` because
         // the value does not fit a 32-bit int.
         WriteFile(p, std::string("{}"));
         std::filesystem::resize_file(p, std::uintmax_t{64} << 30);
       },
       "the file is 68719476736 bytes, more than the 4194304 allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Server().Reset();
    const std::string served = Descriptor(1, ServedApps(1));
    Server().SetDescriptor(served);
    PromoRun run;
    c.make(run.CachePath());
    run.Launch();
    ASSERT_TRUE(run.Settle());
    // Opening a FIFO for reading would normally block until a writer appears, so the handler must
    // recognise it by its type. The message names the path, the reason and the consequence in one
    // line.
    EXPECT_TRUE(run.Logged("error: SelfCrossPromo: cannot read the cached descriptor: cannot read " +
                           run.CachePath().string() + ": " + c.reason + "; it counts as missing"));
    EXPECT_EQ(ReadText(run.CachePath()), served);
    EXPECT_EQ(run.ShownIconWidth(), 1);
  }
}

TEST_F(Promo, OnlyTheFirst64AppsOfALongListAreKept) {
  Server().SetDescriptor(Descriptor(1, ServedApps(70)));
  PromoRun run;
  run.Launch();
  ASSERT_TRUE(run.Settle());
  EXPECT_TRUE(run.Logged("warning: SelfCrossPromo: the descriptor lists 70 apps; only the first 64 are kept"));
  // Indexes 0 to 63 are requested once and 64 to 69 not at all: the list is cut before the icon
  // downloads begin, not while they run. AppsCount must be the reduced number, since the pick is
  // drawn below it.
  for (int i = 0; i < 70; ++i) EXPECT_EQ(Server().IconHits(i), i < 64 ? 1 : 0) << i;
  EXPECT_FALSE(std::filesystem::exists(run.IconPath(64)));
  ASSERT_TRUE(run.Handler()->_currentDesc);
  EXPECT_EQ(run.Handler()->_currentDesc->AppsCount, 64);
  EXPECT_LT(run.Handler()->randomNumberofApps, 64);
}

TEST_F(Promo, IconCacheStaysWithinItsBytes) {
  const std::string big = Server().Url("/big");
  Server().SetDescriptor(Descriptor(1, {{AppId(0), Server().IconUrl(0)},
                                        {AppId(1), big},
                                        {AppId(2), Server().IconUrl(2)},
                                        {AppId(3), Server().IconUrl(3)}}));
  PromoRun run;
  engine::WebSettings web = PromoRun::ShortTimeouts();
  // Raised above the icon limit of 1048576 bytes. With the 256 KiB of ShortTimeouts the general
  // limit would refuse the big icon first and the message would name another number.
  web.maxBytes = 4 * 1024 * 1024;
  run.Launch(web);
  // Room for icons 0 and 2 to the byte. Icon 1 fails on its own size and must not use up any of
  // it; icon 3 is then the first to go over. Filling the budget exactly is allowed.
  const std::uintmax_t budget = ServerIcon(0).size() + ServerIcon(2).size();
  // The scene is loaded but no frame has run, so the handler has not started and will see the
  // smaller budget from its first icon on.
  run.Handler()->maxIconCacheBytes = budget;
  ASSERT_TRUE(run.Settle());
  EXPECT_THAT(run.LogsWith("error:"),
              ElementsAre("error: SelfCrossPromo: WWW error: response from " + big + " larger than 1048576 bytes",
                          "error: SelfCrossPromo: Failded to load image",
                          "error: SelfCrossPromo: icon cache full: icon 3 (" +
                              std::to_string(ServerIcon(3).size()) + " bytes) would take it past " +
                              std::to_string(budget) + " bytes",
                          "error: SelfCrossPromo: Failded to load image"));
  EXPECT_TRUE(std::filesystem::exists(run.IconPath(0)));
  EXPECT_FALSE(std::filesystem::exists(run.IconPath(1)));
  EXPECT_TRUE(std::filesystem::exists(run.IconPath(2)));
  EXPECT_FALSE(std::filesystem::exists(run.IconPath(3)));
}

TEST_F(Promo, WithoutServerOrCacheEveryStartTriesAgainAndShowsNothing) {
  RefusingPort refusing;
  PromoRun run(refusing.Url("/desc"));
  run.Launch();
  ASSERT_TRUE(run.Settle());
  run.ReloadMenu();
  ASSERT_TRUE(run.Settle());
  const auto errors = run.LogsWith("error:");
  // One error for each visit. The update check counts as done after the first, but with no cache
  // to show the next visit tries again; FailedDownloadWithACacheIsNotRetriedInThatRun shows the
  // opposite case.
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(run.Logs());
  for (auto& e : errors) {
    EXPECT_THAT(e, ::testing::StartsWith("error: SelfCrossPromo: WWW error: "));
    EXPECT_THAT(e, HasSubstr(refusing.Url("/desc")));
  }
  EXPECT_FALSE(std::filesystem::exists(run.CachePath()));
  EXPECT_FALSE(run.IconObject().ActiveSelf());
  EXPECT_TRUE(run.SaysNothingToShow());
  EXPECT_TRUE(SelfCrossPromotionHandler::UpdatesChecked());
}

TEST_F(Promo, FailedDownloadWithACacheIsNotRetriedInThatRun) {
  RefusingPort refusing;
  PromoRun run(refusing.Url("/desc"));
  const std::string cached = Descriptor(1, ServedApps(1));
  run.SeedCache(cached, 1);
  run.Launch();
  ASSERT_TRUE(run.Settle());
  run.ReloadMenu();
  ASSERT_TRUE(run.Settle());
  // Two visits but one failed request: with a usable cache the first attempt uses up the check for
  // this run, and the cached icon goes on showing.
  EXPECT_EQ(run.LogsWith("WWW error").size(), 1u);
  EXPECT_EQ(run.ShownIconWidth(), 50);
  EXPECT_EQ(ReadText(run.CachePath()), cached);
}

TEST_F(Promo, IconThatFailsIsLoggedAndTheLoopGoesOn) {
  const std::string missing = Server().Url("/missing");
  Server().SetDescriptor(Descriptor(2, {{AppId(0), Server().IconUrl(0)}, {AppId(1), missing}, {AppId(2), Server().IconUrl(2)}}));
  PromoRun run;
  // The cached list is older, so all three icons are due again. The middle one answers 404, which
  // shows both that icon 2 is still fetched after a failure and that the old icon 1 is not deleted
  // in advance.
  run.SeedCache(Descriptor(1, ServedApps(3)), 3);
  run.Launch();
  ASSERT_TRUE(run.Settle());
  EXPECT_THAT(run.LogsWith("error:"), ElementsAre("error: SelfCrossPromo: WWW error: HTTP 404 from " + missing,
                                                  "error: SelfCrossPromo: Failded to load image"));
  EXPECT_EQ(ReadBytes(run.IconPath(0)), ServerIcon(0));
  EXPECT_EQ(ReadBytes(run.IconPath(1)), CachedIcon(1)) << "an icon that failed keeps the one it had";
  EXPECT_EQ(ReadBytes(run.IconPath(2)), ServerIcon(2));
}

TEST_F(Promo, PickedAppWithoutAnIconIsHiddenButItsPageOpens) {
  // No icon can be had for the only app. The image must stay off instead of showing an empty
  // sprite, but the pick stands, so Play still opens its page.
  Server().SetDescriptor(Descriptor(1, {{"com.orbinet.noicon", Server().Url("/missing")}}));
  PromoRun run;
  run.Launch();
  ASSERT_TRUE(run.Settle());
  EXPECT_TRUE(run.Logged("error: SelfCrossPromo: Failded to load image"));
  EXPECT_FALSE(std::filesystem::exists(run.IconPath(0)));
  EXPECT_FALSE(run.IconObject().ActiveSelf());
  run.PressPlay();
  EXPECT_THAT(run.Opened(), ElementsAre(StoreUrl("com.orbinet.noicon")));
}

// A damaged icon under an unchanged list is fetched again when it is picked;
// one the server cannot give again stays hidden.
TEST_F(Promo, IconThatIsNotAPictureIsFetchedAgain) {
  {
    PromoRun run;
    Server().SetDescriptor(Descriptor(1, ServedApps(1)));
    WriteFile(run.IconPath(0), std::string("<html>not a picture</html>"));
    // Zero icons, so the damaged file written above is left as it is. The version equals the
    // server's, so the update check has no reason to fetch the icon; only the repair of the picked
    // icon does.
    run.SeedCache(Descriptor(1, ServedApps(1)), 0);
    run.Launch();
    run.ShowCache();
    EXPECT_THAT(run.LogsWith("error:"), ElementsAre(HasSubstr(run.IconPath(0).string())));
    EXPECT_TRUE(run.Logged("warning: SelfCrossPromo: the cached icon 0 does not decode; fetching it again"));
    // Checked right after ShowCache: the repair is part of the first refresh and is finished
    // before the update check starts.
    EXPECT_EQ(ReadBytes(run.IconPath(0)), ServerIcon(0));
    EXPECT_TRUE(run.IconObject().ActiveSelf());
    EXPECT_EQ(run.ShownIconWidth(), 1) << "the icon the server gave again";
  }
  {
    const std::string missing = Server().Url("/missing");
    PromoRun run;
    Server().SetDescriptor(Descriptor(1, {{AppId(0), missing}}));
    WriteFile(run.IconPath(0), std::string("<html>not a picture</html>"));
    run.SeedCache(Descriptor(1, {{AppId(0), missing}}), 0);
    run.Launch();
    run.ShowCache();
    // The order matters: first the decode error naming the file, then the failed request for a
    // replacement, then the failed icon load. The update check adds no error of its own.
    EXPECT_THAT(run.LogsWith("error:"), ElementsAre(HasSubstr(run.IconPath(0).string()),
                                                    "error: SelfCrossPromo: WWW error: HTTP 404 from " + missing,
                                                    "error: SelfCrossPromo: Failded to load image"));
    EXPECT_FALSE(run.IconObject().ActiveSelf());
  }
}

// A decode held up on its thread holds up no frame: the menu runs on, and the
// icon appears once the decode is done.
TEST_F(Promo, IconIsDecodedOffTheFrameLoopAndStillShows) {
  Server().SetDescriptor(Descriptor(1, ServedApps(1)));
  PromoRun run;
  run.SeedCache(Descriptor(1, ServedApps(1)), 1);
  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  std::thread::id decodeThread;
  // Stands in for the real decoder and holds the picture back until the test sets `open`. The wait
  // is capped at 5 s, so if the test never gets that far the worker thread is not held for good.
  // Then the real decoder does the work, so the icon shown is a real one.
  run.Launch(PromoRun::ShortTimeouts(), [&](std::span<const std::uint8_t> bytes, std::string_view name,
                                            engine::PictureLimits limits) {
    std::unique_lock lock(mutex);
    decodeThread = std::this_thread::get_id();
    released.wait_for(lock, 5s, [&] { return open; });
    return engine::DecodePicture(bytes, name, limits);
  });
  // Thirty frames are half a second of game time. If the decode ran inside a frame, these calls
  // would stall until the cap ran out and the icon would then be on show.
  run.Frames(30);
  EXPECT_EQ(run.ShownIconWidth(), 0) << "shown before its decode was done";
  EXPECT_FALSE(SelfCrossPromotionHandler::UpdatesChecked()) << "the refresh goes on once the icon is in";
  {
    // Set under the same mutex the decoder waits with, so the change cannot slip in between its
    // check of `open` and its going to sleep.
    std::lock_guard lock(mutex);
    open = true;
  }
  released.notify_all();
  run.ShowCache();
  EXPECT_EQ(run.ShownIconWidth(), 50);
  std::lock_guard lock(mutex);
  // A default thread id would mean the decoder was never called. The second check compares with
  // the thread that runs the frames. The lock is needed because the worker wrote the value.
  EXPECT_NE(decodeThread, std::thread::id());
  EXPECT_NE(decodeThread, std::this_thread::get_id());
}

TEST_F(Promo, IconBeyondWhatAnIconNeedsIsRefusedNamingItsFile) {
  struct Case {
    const char* name;
    Bytes icon;
    std::string fault;  // "{path}" stands for the icon file
  };
  // A valid 1x1 picture padded with zero bytes to 1048577, one more than allowed. Its dimensions
  // are fine, so the file size alone can be the reason to refuse it.
  Bytes huge = Png(1);
  huge.resize(1024 * 1024 + 1);
  // Both cases pass their limit by one: 1025 pixels against 1024, and 1048577 bytes against
  // 1048576. The first is refused by the decoder, the second already when the file is read, as the
  // wording shows.
  const std::vector<Case> cases = {
      {"wider than an icon", Png(1025),
       "cannot decode picture {path}: 1025x1 pixels is larger than the allowed 1024x1024"},
      {"file larger than an icon", huge,
       "cannot read picture {path}: the file is 1048577 bytes, more than the 1048576 allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Server().Reset();
    // The server has no better icon to give when it is fetched again.
    const std::string missing = Server().Url("/missing");
    Server().SetDescriptor(Descriptor(1, {{AppId(0), missing}}));
    PromoRun run;
    run.SeedCache(Descriptor(1, {{AppId(0), missing}}), 0);
    // Written after SeedCache, which was told to add no icons, so the order of the two does not
    // matter. The descriptor matches the server's version and leads only to a 404, so nothing can
    // replace the file.
    WriteFile(run.IconPath(0), c.icon);
    run.Launch();
    run.ShowCache();
    std::string fault = c.fault;
    // The data folder differs from run to run, so the path can only be filled in here; 6 is the
    // length of "{path}".
    fault.replace(fault.find("{path}"), 6, run.IconPath(0).string());
    EXPECT_THAT(run.LogsWith("error:"), ElementsAre("error: SelfCrossPromo: " + fault,
                                                    "error: SelfCrossPromo: WWW error: HTTP 404 from " + missing,
                                                    "error: SelfCrossPromo: Failded to load image"));
    EXPECT_FALSE(run.IconObject().ActiveSelf());
  }
}

TEST_F(Promo, StalledServerEndsInATimeOut) {
  PromoRun run(Server().Url("/stall"));
  engine::WebSettings web = PromoRun::ShortTimeouts();
  // Cut to 300 ms so that the request ends well inside the 5 s that Settle waits. The handler on
  // the server stays blocked until TearDown releases it.
  web.totalTimeoutMs = 300;
  run.Launch(web);
  ASSERT_TRUE(run.Settle());
  const auto errors = run.LogsWith("error:");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], ::testing::StartsWith("error: SelfCrossPromo: WWW error: "));
  EXPECT_THAT(errors[0], HasSubstr("timed out"));
}

TEST_F(Promo, IconAddressWithAFileSchemeIsNeverRead) {
  testing_support::TempDir secretDir;
  const auto secret = secretDir.Path() / "secret.png";
  // The file holds a proper icon, so if the address were followed the picture would be stored and
  // shown; the checks at the end would then fail.
  WriteFile(secret, ServerIcon(0));
  Server().SetDescriptor(Descriptor(1, {{AppId(0), "file://" + secret.string()}}));
  PromoRun run;
  run.Launch();
  ASSERT_TRUE(run.Settle());
  const auto errors = run.LogsWith("error:");
  // Two errors: the web system refuses the scheme, and the icon load reports its failure as for
  // any other address.
  ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(run.Logs());
  EXPECT_THAT(errors[0], ::testing::StartsWith("error: SelfCrossPromo: WWW error: "));
  EXPECT_THAT(errors[0], HasSubstr("only http and https"));
  EXPECT_EQ(errors[1], "error: SelfCrossPromo: Failded to load image");
  EXPECT_FALSE(std::filesystem::exists(run.IconPath(0)));
  EXPECT_FALSE(run.IconObject().ActiveSelf());
}

TEST_F(Promo, NewerEmptyListHidesTheImageAndThePlayButtonDoesNothing) {
  // A newer list with no apps is a valid descriptor, not a failed one. It replaces the cache, so
  // the old icon file, the image and the link on the play button all have to go.
  const std::string empty = Descriptor(2, {});
  Server().SetDescriptor(empty);
  PromoRun run;
  run.SeedCache(Descriptor(1, ServedApps(1)), 1);
  run.Launch();
  run.ShowCache();
  EXPECT_EQ(run.ShownIconWidth(), 50);
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(ReadText(run.CachePath()), empty);
  EXPECT_FALSE(std::filesystem::exists(run.IconPath(0)));
  EXPECT_FALSE(run.IconObject().ActiveSelf());
  run.PressPlay();
  EXPECT_TRUE(run.Opened().empty()) << "the cached app's action is gone too";
  EXPECT_TRUE(run.LogsWith("error:").empty()) << ::testing::PrintToString(run.Logs());
}

TEST_F(Promo, ZeroAppsInTheCacheStillChecksForUpdates) {
  Server().SetDescriptor(Descriptor(2, ServedApps(1)));
  PromoRun run;
  // No app to pick and no icon to show in the first refresh. The flow must still get as far as the
  // update check, or an empty list would stay in the cache from then on.
  run.SeedCache(Descriptor(1, {}), 0);
  run.Launch();
  ASSERT_TRUE(run.Settle());
  EXPECT_EQ(Server().DescriptorHits(), 1);
  EXPECT_EQ(run.ShownIconWidth(), 1);
  run.PressPlay();
  EXPECT_THAT(run.Opened(), ElementsAre(StoreUrl(AppId(0))));
}

TEST_F(Promo, NoDescriptorAddressMeansNoDownload) {
  // With an empty address the flow ends without a request, so there is no error to report, and the
  // window says it has nothing to show.
  PromoRun run("");
  run.Launch();
  ASSERT_TRUE(run.Settle());
  EXPECT_TRUE(run.LogsWith("error:").empty()) << ::testing::PrintToString(run.Logs());
  EXPECT_FALSE(std::filesystem::exists(run.CachePath()));
  EXPECT_TRUE(run.SaysNothingToShow());
}

// ---- parsing, without any scene ----

struct ParseCase {
  const char* name;
  std::string text;
  bool ok;
  // Both are compared only when `ok` is true, so the failing rows leave them at 0.
  int version = 0;
  int count = 0;
};

TEST(PromoParse, DescriptorsAndTheirFaults) {
  const std::vector<ParseCase> cases = {
      {"valid", R"({"Version": 3, "AppsList-Android": [{"Id": "a"}, {"Id": "b"}]})", true, 3, 2},
      {"list absent", R"({"Version": 3})", true, 3, 0},
      {"only an iPhone list", R"({"AppsList-iOS": [{"Id": "a"}]})", true, 0, 0},
      {"empty object", "{}", true, 0, 0},
      {"empty text", "", false},
      {"blanks", "  \n ", false},
      {"not JSON", "Version: 3", false},
      {"cut short", R"({"Version": 3, "AppsList-Android": [)", false},
      {"trailing text", R"({"Version": 3} x)", false},
      {"array", R"([{"Version": 3}])", false},
      {"number", "3", false},
      {"string", R"("{}")", false},
      {"null", "null", false},
      {"list an object", R"({"AppsList-Android": {"Id": "a"}})", false},
      {"list a string", R"({"AppsList-Android": "a"})", false},
      {"list null", R"({"AppsList-Android": null})", false},
      {"elements not objects", R"({"AppsList-Android": [1, "a", null, [], true]})", true, 0, 5},
      {"bad UTF-8", "{\"Version\": 1, \"AppsList-Android\": [{\"Id\": \"\xff\"}]}", false},
  };
  // The parser logs through the current runtime, so one has to exist here for its errors to reach
  // the subscriber.
  engine::Runtime rt;
  std::vector<std::string> errors;
  rt.GetEvents().Subscribe([&](const engine::Json& e) {
    if (e["type"] == "log" && e["level"] == "error") errors.push_back(e["text"]);
  });
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each row, because the check after it expects exactly one error for that row or
    // none.
    errors.clear();
    auto desc = SelfCrossPromotionHandler::parseResponse(c.text);
    ASSERT_EQ(desc.has_value(), c.ok);
    if (c.ok) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(desc->Version, c.version);
      // Elements that are not objects count too: the row with five of them gives AppsCount 5 and
      // five items. Dropping them would shift the indexes by which icons are stored.
      EXPECT_EQ(desc->AppsCount, c.count);
      EXPECT_EQ(desc->Items.size(), std::size_t(c.count));
    } else {
      EXPECT_THAT(errors, ElementsAre("SelfCrossPromo: Json parse error"));
    }
  }
}

TEST(PromoParse, VersionForms) {
  // Whole numbers in the range of a 32-bit int are kept, written as a number or as a string with
  // an optional sign: "007" gives 7 and "+12" gives 12. Anything else gives 0 without failing the
  // parse. That includes 7.0, which JSON holds as a floating value, and 2147483648, one past the
  // top of the range.
  const std::vector<std::pair<const char*, int>> cases = {
      {"7", 7},
      {"-7", -7},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},
      {"-2147483649", 0},
      {"18446744073709551615", 0},
      {"99999999999999999999999", 0},
      {"7.0", 0},
      {"1.5", 0},
      {"1e3", 0},
      {R"("12")", 12},
      {R"("+12")", 12},
      {R"("-12")", -12},
      {R"("007")", 7},
      {R"("2147483648")", 0},
      {R"("-2147483648")", -2147483647 - 1},
      {R"("99999999999999999999")", 0},
      {R"("1.5")", 0},
      {R"("1e3")", 0},
      {R"(" 12")", 0},
      {R"("12 ")", 0},
      {R"("+-12")", 0},
      {R"("-")", 0},
      {R"("")", 0},
      {R"("twelve")", 0},
      {"true", 0},
      {"null", 0},
      {"[12]", 0},
      {R"({"v": 12})", 0},
  };
  for (auto& [version, expected] : cases) {
    SCOPED_TRACE(version);
    // The version is pasted in as raw JSON text, so forms such as 1e3 and 7.0 reach the parser as
    // written and are not normalised by a serialiser first.
    auto desc = SelfCrossPromotionHandler::parseResponse(std::string(R"({"Version": )") + version + "}");
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->Version, expected);
  }
}

TEST(PromoParse, AppFieldsAreStringsOrAbsent) {
  auto desc = SelfCrossPromotionHandler::parseResponse(R"({"AppsList-Android": [
      {"AppTitle": "Boat", "IconUrl": "http://x/0.png", "Id": "com.a", "Extra": 1},
      {"AppTitle": 5, "IconUrl": null, "Id": ["com.b"]},
      "just text"]})");
  ASSERT_TRUE(desc);
  ASSERT_EQ(desc->Items.size(), 3u);
  EXPECT_EQ(desc->Items[0].AppTitle, "Boat");
  EXPECT_EQ(desc->Items[0].IconUrl, "http://x/0.png");
  EXPECT_EQ(desc->Items[0].Id, "com.a");
  // Item 1 is an object whose three fields have the wrong type, item 2 is no object at all. Both
  // keep their place in the list with all fields absent, and neither makes the parse fail.
  for (int i : {1, 2}) {
    EXPECT_FALSE(desc->Items[std::size_t(i)].AppTitle) << i;
    EXPECT_FALSE(desc->Items[std::size_t(i)].IconUrl) << i;
    EXPECT_FALSE(desc->Items[std::size_t(i)].Id) << i;
  }
}

TEST(PromoParse, RecordsPrintTheirFields) {
  engine::Runtime rt;
  std::vector<std::string> lines;
  rt.GetEvents().Subscribe([&](const engine::Json& e) {
    if (e["type"] == "log") lines.push_back(e["text"]);
  });
  auto desc = SelfCrossPromotionHandler::parseResponse(
      R"({"Version": 4, "AppsList-Android": [{"AppTitle": "Boat", "IconUrl": "http://x/0.png", "Id": "com.a"}, 1]})");
  ASSERT_TRUE(desc);
  desc->Print();
  for (auto& item : desc->Items) item.Print();
  // The second element is the number 1, so it prints with empty fields, and it is still included
  // in AppsCount.
  EXPECT_THAT(lines, ElementsAre("Version: 4, AppsCount: 2", "Title: Boat, icon url: http://x/0.png, id: com.a",
                                 "Title: , icon url: , id: "));
}

TEST(PromoParse, WorksWithoutARuntime) {
  // Guards the test's own premise: a runtime left over from an earlier test would make the two
  // calls below prove nothing.
  ASSERT_FALSE(engine::Runtime::HasCurrent());
  EXPECT_FALSE(SelfCrossPromotionHandler::parseResponse("{"));
  EXPECT_TRUE(SelfCrossPromotionHandler::parseResponse(R"({"Version": 1})"));
}

TEST(PromoStoreUrl, IdsAreEscapedOutsideLettersDigitsDotUnderscoreAndDash) {
  // Escaping works byte by byte: the two bytes C3 A9 become %C3%A9. A percent sign is escaped as
  // well, so "%41" turns into "%2541" and is not taken for an escape that is already there.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"com.orbinet.rescue_boat-2", "com.orbinet.rescue_boat-2"},
      {"", ""},
      {"a b&c=d", "a%20b%26c%3Dd"},
      {"x/../y?z#w", "x%2F..%2Fy%3Fz%23w"},
      {"\xc3\xa9", "%C3%A9"},
      {"%41", "%2541"},
  };
  for (auto& [id, escaped] : cases) {
    EXPECT_EQ(game::StoreDetailsUrl("play.google.com", id), "https://play.google.com/store/apps/details?id=" + escaped);
  }
  EXPECT_EQ(game::StoreDetailsUrl("store.example", "a"), "https://store.example/store/apps/details?id=a");
}

TEST(PromoStoreUrl, StoreHostComesFromTheSettings) {
  // This test does not use the Promo fixture, so it has to clear the shared server itself.
  Server().Reset();
  Server().SetDescriptor(Descriptor(1, ServedApps(1)));
  PromoRun run;
  // Set before Launch, because the window is built from the settings when the scene loads.
  run.Config().storeHost = "appgallery.example";
  run.Launch();
  ASSERT_TRUE(run.Settle());
  run.PressPlay();
  EXPECT_THAT(run.Opened(), ElementsAre("https://appgallery.example/store/apps/details?id=" + AppId(0)));
}

// ---- the routine wrapper ----

engine::Routine<int> AfterFrames(int frames, int value) {
  // With zero frames the loop does not suspend at all, so the value is produced without a wait.
  for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
  co_return value;
}

TEST(CoroutineWithData, WaitingCallerReadsTheProducedValue) {
  engine::Runtime rt;
  engine::Behaviour* host = nullptr;
  // The build callback stores the host's address while the scene is made; `host` is null until
  // LoadImmediate has run.
  rt.GetScenes().SetBuildList({{"S", [&](engine::Scene& s) { host = &s.CreateObject("Host").AddComponent<engine::Behaviour>(); }}});
  rt.GetScenes().LoadImmediate("S");
  std::vector<std::optional<int>> seen;
  // The coroutine reaches `host` and `seen` through the lambda object, so the lambda is a named
  // local that outlives the frames below. `frames` and `value` are parameters and are copied into
  // the coroutine itself.
  auto caller = [&](int frames, int value) -> engine::Routine<> {
    game::CoroutineWithData<int> cwd(*host, AfterFrames(frames, value));
    co_await engine::WaitFor(cwd.coroutine);
    seen.push_back(cwd.result);
  };
  (void)host->StartRoutine("caller", caller(3, 42));
  (void)host->StartRoutine("caller", caller(0, 7));
  // Ten frames are ample for the longer wait of three. The second caller needs none and finishes
  // first, so the order is 7 and then 42. Both also show that routines started under the same name
  // run side by side.
  testing_support::RunFrames(rt, 10);
  EXPECT_THAT(seen, ElementsAre(std::optional<int>(7), std::optional<int>(42)));
}

}  // namespace
