// links: nlohmann_json::nlohmann_json stb
// The promotion window in the built game, as the headless driver plays it: the
// descriptor address from --promo-url, the icon on show in a state dump and the
// store page that PlayBtn opens, all read from the JSON event lines.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stb_image_write.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/game_binary.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing_support::GameRun;
using testing_support::RunGameBinary;

// stb hands the encoded PNG over through this callback, in one or more pieces, so each call
// appends to the string behind `context` instead of replacing it.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), std::size_t(size));
}

// The width carries the index: icon 2 is 3x1 pixels, four bytes each, so both the buffer and the
// row stride are 12 bytes. Icons with different indexes therefore differ as files.
std::string IconPng(int index) {
  std::vector<unsigned char> rgba(std::size_t(index + 1) * 4, 90);
  std::string out;
  stbi_write_png_to_func(&Append, &out, index + 1, 1, 4, rgba.data(), (index + 1) * 4);
  return out;
}

class Server {
 public:
  // The descriptor and both routes are in place before Start, and `descriptor_` does not change
  // afterwards, so the handlers read it without a lock.
  explicit Server(int apps) {
    json list = json::array();
    for (int i = 0; i < apps; ++i)
      list.push_back({{"AppTitle", "App " + std::to_string(i)},
                      {"IconUrl", Url("/icon/" + std::to_string(i) + ".png")},
                      {"Id", "com.orbinet.app" + std::to_string(i)}});
    descriptor_ = json{{"Version", 1}, {"AppsList-Android", list}}.dump();
    http_.Routes().Get("/desc", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(descriptor_, "application/json");
    });
    http_.Routes().Get(R"(/icon/(\d+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(IconPng(std::stoi(req.matches[1])), "image/png");
    });
    http_.Start();
  }
  std::string Url(const std::string& path) const { return http_.Url(path); }

 private:
  std::string descriptor_;
  // Declared after `descriptor_`, so it is destroyed first and the text its handler reads is still
  // there until then.
  testing_support::LoopbackServer http_;
};

GameRun RunGame(const std::filesystem::path& dir, const std::string& script, const std::string& promoUrl) {
  return RunGameBinary(dir, "--promo-url " + promoUrl, script);
}

TEST(PromoHeadless, MenuShowsTheCachedAppAndPlayOpensItsStorePage) {
  constexpr int kApps = 3;
  Server server(kApps);
  testing_support::TempDir dir;
  const auto data = dir.Path() / "data";
  // True only when the descriptor and all three icons are on disk; a half-finished download would
  // leave the second run without a picture for some picks.
  auto cached = [&] {
    if (!std::filesystem::exists(data / "Orbinet_SelfCrossPromo.json")) return false;
    for (int i = 0; i < kApps; ++i)
      if (!std::filesystem::exists(data / ("SelfCrossPromo_" + std::to_string(i) + ".png"))) return false;
    return true;
  };
  // The driver's clock is virtual but the downloads take real time: the first
  // visit to the menu waits for them.
  GameRun first = RunGame(dir.Path(), "wait 3.5\nwait-network 30\nquit\n", server.Url("/desc"));
  ASSERT_EQ(first.status, 0) << first.errors;
  ASSERT_TRUE(cached()) << "after one visit";

  // The second run works in the same folder, so it starts with the cache the first one left. The
  // state dump comes before the play press, so it records the icon whose page is then opened.
  GameRun run = RunGame(dir.Path(),
                        "wait 4\n"
                        "await pictures\n"
                        "press OnAcceptClick\n"
                        "press OnMoreFunButtonClicked\n"
                        "state PromoImage\n"
                        "press getBtnAction\n"
                        "quit\n",
                        server.Url("/desc"));
  ASSERT_EQ(run.status, 0);
  // `rfind` with position 0 is a prefix test: an error fails the test only if its text begins with
  // the promotion's own tag.
  for (auto& log : run.Of("log")) {
    const std::string text = log["text"];
    EXPECT_FALSE(log["level"] == "error" && text.rfind("SelfCrossPromo: ", 0) == 0) << text;
  }

  auto states = run.Of("state");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]["active"], true);
  ASSERT_TRUE(states[0].contains("sprite")) << states[0].dump();
  const std::string sprite = states[0]["sprite"];
  // The pick may be any of the three apps, so the index is recovered from the sprite's file path.
  // It stays -1 if no icon file matches, and the store address below must carry the same index.
  int shown = -1;
  for (int i = 0; i < kApps; ++i)
    if (sprite == (data / ("SelfCrossPromo_" + std::to_string(i) + ".png")).string()) shown = i;
  ASSERT_GE(shown, 0) << sprite;

  auto opened = run.Of("open_url");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], "https://play.google.com/store/apps/details?id=com.orbinet.app" + std::to_string(shown));
}

TEST(PromoHeadless, AwaitNamesWhatItWaitsFor) {
  testing_support::TempDir dir;
  // The scenario's only line awaits an unknown word, so the run must end with status 2 and an
  // error naming the line, its text and the accepted form.
  GameRun run = RunGameBinary(dir.Path(), "", "await boats\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.errors.find("scenario line 1 (await boats): expected: await pictures"), std::string::npos)
      << run.errors;
}

}  // namespace
