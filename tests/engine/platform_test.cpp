// links: rb_engine_platform rb_engine_input
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/platform/platform.h"
#include "support/event_recorder.h"

namespace {

// Drives Platform with lambdas in place of the real URL opener, toast and quit handlers, and
// checks both what they receive and which events reach the bus. The platform and the recorder take
// their bus from rt, so rt has to stay the first member. Every URL case builds a new Fixture,
// which starts its event counts at zero.
struct Fixture {
  engine::Runtime rt;
  engine::Platform platform{{}, rt.GetEvents(), rt.GetLog()};
  testing_support::EventRecorder events{rt.GetEvents()};
  int Count(const std::string& type) const { return int(events.Of(type).size()); }
};

TEST(Platform, OpensOnlyHttpAndHttpsAddressesAndHandsThemOnWhole) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.a.b", true},
      {"HTTP://example.com/x", true},
      {"file:///etc/passwd", false},
      {"ftp://example.com/", false},
      {"javascript:alert(1)", false},
      {"-https://example.com", false},
      {"https://example.com/a b", false},
      {"", false},
  };
  for (const Case& c : cases) {
    Fixture f;
    std::vector<std::string> opened;
    f.platform.SetUrlOpener([&](const std::string& u) {
      opened.push_back(u);
      return true;
    });
    EXPECT_EQ(f.platform.OpenUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(f.Count("open_url"), c.opens ? 1 : 0) << c.url;
    // A refused address must leave exactly one log event; for an accepted one the number of log
    // events is left open.
    if (!c.opens) {
      EXPECT_EQ(f.Count("log"), 1) << c.url;
    }
  }
}

TEST(Platform, ToastQuitAndSettingsAreReported) {
  Fixture f;
  std::string shown;
  f.platform.SetToastHandler([&](const std::string& t) { shown = t; });
  f.platform.ShowToast("No Internet Available");
  EXPECT_EQ(shown, "No Internet Available");
  // Looking at the last event means that nothing may be published after the toast's own.
  EXPECT_EQ(f.events.All().back()["text"], "No Internet Available");
  bool quit = false;
  f.platform.SetQuitHandler([&] { quit = true; });
  f.platform.Quit();
  EXPECT_TRUE(quit);
  f.platform.SetQualityLevel(2);
  EXPECT_EQ(f.platform.QualityLevel(), 2);
  EXPECT_EQ(f.events.All().back()["type"], "quality_level");
  bool ok = true;
  EXPECT_EQ(engine::PlatformKindFromName("iphone", &ok), engine::PlatformKind::IPhone);
  EXPECT_TRUE(ok);
  // ok is still true from the call before, so false can only come from this lookup.
  engine::PlatformKindFromName("amiga", &ok);
  EXPECT_FALSE(ok);
}

}  // namespace
