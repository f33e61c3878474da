// links: rb_engine_media
#include "engine/media/picture_vetting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/media/picture_library.h"
#include "engine/media/vector_picture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using testing::HasSubstr;

// Builds small SVG texts in memory, runs them through VetPicture and compares the returned fault
// text, where an empty string means the picture passes. Svg wraps a body in a root element and
// NestedUse produces a short file whose references expand fourfold per level, so most cases are
// one line in a table. The last test goes the longer way: it writes pictures to a temporary
// folder, loads them through PictureLibrary in a forked child and hands the number of wrongly
// reported ones back as the child's exit code.
std::string Vet(const std::string& svg) {
  return VetPicture(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
}

// The body goes in unescaped, so a case can pass markup, a style sheet or an entity reference as
// it stands. The xlink namespace is declared because NestedUse writes xlink:href.
std::string Svg(const std::string& body) {
  return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
         "height='100'>" + body + "</svg>";
}

// Four <use> of the level below at each of `levels` levels: 4^levels copies of
// one rectangle in a file of a few kB.
std::string NestedUse(int levels) {
  // Level 0 is the rectangle itself, and level i refers only to level i - 1, so each level adds
  // one short group while the expansion grows four times: 5 levels give 4^5 = 1024 rectangles, 11
  // levels give 4^11 = 4194304.
  std::string defs = "<defs><rect id='u0' width='1' height='1'/>";
  for (int i = 1; i <= levels; ++i) {
    const std::string below = "#u" + std::to_string(i - 1);
    defs += "<g id='u" + std::to_string(i) + "'>";
    for (int k = 0; k < 4; ++k) defs += "<use xlink:href='" + below + "' x='" + std::to_string(k) + "'/>";
    defs += "</g>";
  }
  // The groups sit inside defs, which draws nothing by itself; this one reference to the top level
  // sets off the whole expansion. It uses plain href where the inner ones use xlink:href, so both
  // spellings have to be followed.
  return Svg(defs + "</defs><use href='#u" + std::to_string(levels) + "'/>");
}

TEST(PictureVettingTest, ThePicturesTheGameShipsPass) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(RB_ASSETS_DIR) + "/pictures")) {
    if (entry.path().extension() != ".svg") continue;
    // Binary mode hands the vetting the same bytes as the file holds.
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(Vet(svg), "") << entry.path().filename();
    ++seen;
  }
  // A folder without SVG files would let the loop pass without checking anything, so a minimum
  // number is required.
  EXPECT_GT(seen, 20);
}

// What each bound refuses, with the value just inside it beside.
TEST(PictureVettingTest, EachBoundIsNamed) {
  // The expected sizes follow from the units: 2000in at 96 pixels an inch is 192000. Relative
  // sizes multiply down the tree: starting from 16, 500% gives 80, 5000% gives 4000 and a second
  // 5000% gives 200000, already over 100000 before the innermost tspan counts.
  struct Case {
    const char* name;
    std::string svg;
    std::string fault;  // empty: passes
  } cases[] = {
      {"nested use 4^5", NestedUse(5), ""},
      {"nested use 4^11", NestedUse(11), "more than 20000 elements once its references are expanded"},
      {"a paint server named 30000 times",
       Svg("<defs><linearGradient id='g'><stop offset='0'/></linearGradient></defs>" +
           [] {
             std::string s;
             // The 10001 rectangles alone stay below 20000, so this is refused only if what each
             // fill reference names is counted too: one extra element per rectangle already makes
             // 20002.
             for (int i = 0; i < 10001; ++i) s += "<rect fill='url(#g)' width='1' height='1'/>";
             return s;
           }()),
       "more than 20000 elements"},
      {"a use of itself", Svg("<g id='a'><use href='#a'/></g>"), "its references form a loop"},
      {"two uses of each other", Svg("<g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g>"),
       "its references form a loop"},
      {"font-size 1e9", Svg("<text x='10' y='50' font-size='1000000000'>Hello</text>"),
       "a font size of 1e+09 (with the sizes it is relative to) is more than the 100000 allowed"},
      {"font-size 100000", Svg("<text x='10' y='50' font-size='100000'>Hello</text>"), ""},
      {"font-size in inches", Svg("<text font-size='2000in'>Hello</text>"), "a font size of 192000"},
      {"font-size in a style", Svg("<text style='fill:red; font-size : 3e6px'>Hello</text>"), "a font size of 3e+06"},
      {"font shorthand", Svg("<text style='font: bold 5e6px/2 serif'>Hello</text>"), "a font size of 5e+06"},
      {"font-size written as a character reference", Svg("<text font-size='&#49;e9'>Hello</text>"),
       "a font size of 1e+09"},
      {"percentages compounding",
       Svg("<text font-size='500%'><tspan font-size='5000%'><tspan font-size='5000%'><tspan "
           "font-size='5000%'>Hello</tspan></tspan></tspan></text>"),
       "a font size of 200000"},
      {"ems compounding within the bound", Svg("<g font-size='10em'><text font-size='10em'>Hi</text></g>"), ""},
      {"a style sheet's absolute size", Svg("<style>text { font-size: 1e9px }</style><text>Hi</text>"),
       "a font size of 1e+09"},
      {"a style sheet's growing relative size", Svg("<style><![CDATA[tspan{font-size:200%}]]></style><text>Hi</text>"),
       "its style sheet sets a font size of 200%, larger than the parent's"},
      {"a style sheet's shrinking relative size", Svg("<style>tspan{font-size:80%}</style><text>Hi</text>"), ""},
      {"an entity declaration",
       "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a '<rect/><rect/>'>]>" + Svg("&a;"),
       "it declares entities"},
      {"a tag that never ends", "<svg width='1' height='1'><rect width='1'", "it cannot be checked: a tag that does not end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = Vet(c.svg);
    // A passing case needs an exact comparison, since HasSubstr with an empty string matches any
    // fault.
    if (c.fault.empty()) {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_THAT(fault, HasSubstr(c.fault));
    }
  }
}

TEST(PictureVettingTest, ALargeFileIsRefusedOnItsSize) {
  PictureBounds bounds;
  // The padding alone is as long as the limit, so the markup around it pushes the file over. With
  // a single path in it, size is the only bound it can break.
  const std::string svg = Svg("<path d='M0 0" + std::string(bounds.maxFileBytes, ' ') + "'/>");
  EXPECT_EQ(VetPicture(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()),
                       bounds),
            "the file is " + std::to_string(svg.size()) + " bytes, more than the 1048576 allowed");
}

// The hostile pictures in an assets folder, through the game's own library:
// each is named and reads as absent (its users draw a plain shape), and none
// takes the process down. Before the bounds the font size aborted in librsvg,
// the nested <use> took seconds, and the 16.7 MB path file 17 s and 880 MB.
TEST(PictureVettingTest, HostilePicturesInAnAssetsFolderAreNamedAndDrawnAsPlainShapes) {
  testing_support::TempDir dir;
  auto write = [&](const std::string& name, const std::string& svg) {
    std::ofstream(dir.Path() / (name + ".svg"), std::ios::binary) << svg;
  };
  write("huge_font", Svg("<text x='10' y='50' font-size='1000000000'>Hello</text>"));
  write("nested_use", NestedUse(11));
  {
    // The block closes the stream, and so writes out its buffer, before the child opens the file.
    std::ofstream out(dir.Path() / "huge_paths.svg", std::ios::binary);
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
    const std::string path = "<path d='M0 0 L100 100 L0 100 Z M1 1 L99 99 L1 99 Z' fill='#123'/>\n";
    // Whole path elements are written until the total reaches 16.7 million bytes, so the file
    // stays well formed and its size is what gets it refused.
    for (std::size_t written = 0; written < 16'700'000; written += path.size()) out << path;
    out << "</svg>";
  }
  const struct {
    const char* name;
    const char* fault;
  } cases[] = {
      {"huge_font", "a font size of 1e+09"},
      {"nested_use", "more than 20000 elements once its references are expanded"},
      {"huge_paths", "bytes, more than the 1048576 allowed"},
  };
  // In a child, so that a panic inside librsvg would show as this test's
  // failure rather than end the test program.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The runtime and the library are created after the fork, so they belong to the child alone
    // and the parent's memory is untouched by whatever happens to them.
    Runtime rt;
    std::vector<std::string> errors;
    rt.GetEvents().Subscribe([&](const Json& e) {
      if (e.value("type", "") == "log" && e.value("level", "") == "error") errors.push_back(e.value("text", ""));
    });
    PictureLibrary library(dir.Path(), &rt.GetLog());
    int bad = 0;
    for (const auto& c : cases) {
      errors.clear();
      const bool found = library.Find(c.name) != nullptr;
      const bool rendered = library.Render(c.name, 64, 64) != nullptr;  // asked for even when not found
      const bool absent = !found && !rendered;
      // Find and Render have both asked for the picture by now, so exactly one error also shows
      // that the second request did not report it again.
      const bool named = errors.size() == 1 &&
                         errors[0].find(std::string("pictures/") + c.name + ".svg: ") != std::string::npos &&
                         errors[0].find(c.fault) != std::string::npos &&
                         errors[0].find("drawing a plain shape instead") != std::string::npos;
      if (!absent || !named) {
        std::fprintf(stderr, "%s: absent %d, errors: %s\n", c.name, absent, errors.empty() ? "" : errors[0].c_str());
        ++bad;
      }
    }
    // _exit skips destructors and stream flushing. That keeps the child from deleting the
    // temporary folder the parent still owns, but the messages have to be flushed by hand.
    std::fflush(stderr);
    ::_exit(bad);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  // The exit code is the count of pictures that were drawn or not reported as expected; the
  // child's stderr tells which.
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace engine
