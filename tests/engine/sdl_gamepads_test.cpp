// links: rb_front_sdl
// The player's pad mapping file read as every outside file is: bounded, never
// waiting on a FIFO, and a file of broken lines said once per reason.
#include "engine/front/sdl/sdl_gamepads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "support/event_recorder.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using testing::HasSubstr;

// A line SDL accepts: the GUID, a name, then the bindings. The first test looks its GUID up again
// after the pads are gone, so the GUID here and the one there must stay the same.
const char* const kGood = "03000000de2800004211000011010000,A Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,";

class MappingFileTest : public testing::Test {
 protected:
  // The fixture holds its own start of the controller subsystem. SDL counts starts, so the
  // subsystem stays up after the pads local to OpenOn are destroyed, and a test can still ask SDL
  // which mappings were taken.
  MappingFileTest() {
    recorder_.Listen(bus_);
    opened_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  ~MappingFileTest() override {
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  // The warnings of opening the pads on a mapping file holding `text`.
  std::vector<std::string> OpenOn(const std::string& text) {
    const auto file = dir_.Path() / SdlGamepads::kMappingFile;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the pads read the file.
    std::ofstream(file, std::ios::binary) << text;
    return OpenOn(file);
  }
  // Clears the recorder first, so a second call in one test returns only its own warnings. Open is
  // expected to succeed whatever the file holds: a bad mapping file costs its mappings and not the
  // pads.
  std::vector<std::string> OpenOn(const std::filesystem::path& file) {
    recorder_.Clear();
    SdlGamepads pads;
    EXPECT_TRUE(pads.Open(file, log_));
    std::vector<std::string> out;
    for (const Json& e : recorder_.Of("log"))
      if (e["level"] == "warning") out.push_back(e["text"]);
    return out;
  }

  bool opened_ = false;
  EventBus bus_;
  // Built on bus_, so it must stay declared after it.
  Log log_{bus_};
  testing_support::EventRecorder recorder_;
  testing_support::TempDir dir_;
};

TEST_F(MappingFileTest, BrokenLinesAreSaidOncePerReasonWithTheirCount) {
  ASSERT_TRUE(opened_) << SDL_GetError();
  std::string text = std::string("# mine\n") + kGood + "\n";
  for (int i = 0; i < 3000; ++i) text += "not a mapping " + std::to_string(i) + "\n";
  // A GUID with no name or bindings. The count is 3001 if it is refused for the same reason as the
  // others, or 3000 if for one of its own, hence 300[01] below.
  text += "03000000de2800004211000011010001\n";
  const auto warnings = OpenOn(text);
  ASSERT_LE(warnings.size(), kMostFaultKinds) << testing::PrintToString(warnings);
  ASSERT_GE(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::MatchesRegex("pad mappings gamecontrollerdb.txt: 300[01] lines are not pad "
                                                 "mappings \\(.*\\), the first line 3"));
  // SDL hands over a string the caller must release with SDL_free.
  char* taken = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("03000000de2800004211000011010000"));
  EXPECT_NE(taken, nullptr) << "the good line is taken";
  SDL_free(taken);
}

TEST_F(MappingFileTest, OnlySoManyMappingsAreReadAndTheRestIsCounted) {
  ASSERT_TRUE(opened_) << SDL_GetError();
  std::string text;
  for (int i = 0; i < kMostMappings + 20000; ++i) text += "x\n";
  const auto warnings = OpenOn(text);
  ASSERT_EQ(warnings.size(), 2u) << warnings.size() << " warnings, the first " << warnings.front();
  EXPECT_EQ(warnings[0], "pad mappings gamecontrollerdb.txt: only the first 5000 mappings are read; line 5001 and "
                         "the 19999 after it are left out");
  EXPECT_THAT(warnings[1], HasSubstr("5000 lines are not pad mappings"));
}

TEST_F(MappingFileTest, AFileTooLargeOrNoFileIsNotReadAndSaysWhy) {
  ASSERT_TRUE(opened_) << SDL_GetError();
  const auto big = dir_.Path() / "big.txt";
  // One byte over the limit, the smallest size that is refused.
  std::ofstream(big) << std::string(kMostMappingBytes + 1, '#');
  EXPECT_THAT(OpenOn(big), testing::ElementsAre("pad mappings big.txt: not read (the file is 2097153 bytes, more "
                                                "than the 2097152 allowed)"));
  const auto fifo = dir_.Path() / "fifo.txt";
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
  // here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto fromFifo = OpenOn(fifo);
  ASSERT_EQ(fromFifo.size(), 1u);
  EXPECT_THAT(fromFifo[0], HasSubstr("pad mappings fifo.txt: not read (not a regular file"));
  // A missing file is the normal case of a player without one, so it gives no warning.
  EXPECT_THAT(OpenOn(dir_.Path() / "none.txt"), testing::IsEmpty());
}

}  // namespace
}  // namespace engine
