#pragma once
// The window tests' common set-up, as a fixture: a display of their own (Xvfb;
// the test is skipped without one) and a fresh data folder, with stored
// preferences written into it before the game opens (SeedPrefs). A test whose
// window does not open skips too: `if (!w.Opened()) GTEST_SKIP() << ...`.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <utility>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "support/temp_dir.h"
#include "support/xvfb_display.h"

namespace testing_support {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display_.Available()) GTEST_SKIP() << "no Xvfb";
  }

  const std::filesystem::path& Data() const { return data_.Path(); }

  // Stores each key's value in the data folder's preferences, flushed.
  void SeedPrefs(std::initializer_list<std::pair<const char*, int>> values) const {
    engine::EventBus bus;
    engine::Log log(bus);
    auto prefs = engine::Preferences::Open(Data() / "prefs.sqlite3", log, nullptr);
    for (const auto& [key, value] : values) prefs->SetInt(key, value);
    prefs->Flush();
  }

 private:
  XvfbDisplay display_;
  TempDir data_;
};

}  // namespace testing_support
