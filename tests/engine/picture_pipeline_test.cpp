// links: rb_front_sdl
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/core/runtime.h"
#include "engine/front/sdl/picture_cache.h"
#include "engine/media/picture_library.h"
#include "engine/media/vector_picture.h"

namespace engine {
namespace {

const std::string kFixtures = std::string(RB_FIXTURES_DIR) + "/pictures";

struct Rgba {
  int r, g, b, a;
};
Rgba At(const Texture& t, int x, int y) {
  const auto* p = t.Pixels().data() + (std::size_t(y) * std::size_t(t.Width()) + std::size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(VectorPictureTest, RendersTheWholeDocumentAtTheSizeAskedWithStraightAlpha) {
  std::string error;
  auto pic = VectorPicture::Load(kFixtures + "/two_tone.svg", error);
  ASSERT_TRUE(pic) << error;
  EXPECT_DOUBLE_EQ(pic->Width() / pic->Height(), 2.0);
  // Stretched to a square: the document's proportions are the caller's business.
  auto t = pic->Render(40, 40);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->Width(), 40);
  ASSERT_EQ(t->Height(), 40);
  const Rgba red = At(*t, 5, 20), blue = At(*t, 35, 20);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.a, 255);
  EXPECT_EQ(blue.b, 255) << "half-transparent blue comes out as blue, not premultiplied";
  EXPECT_NEAR(blue.a, 128, 1);
  EXPECT_FALSE(pic->Render(0, 10));
  EXPECT_FALSE(pic->Render(VectorPicture::kMaxSide + 1, 10));
}

TEST(PictureLibraryTest, AMissingBrokenOrBadlyNamedPictureIsLoggedOnceNamingTheFile) {
  Runtime rt;
  std::vector<std::string> errors;
  rt.GetEvents().Subscribe([&](const Json& e) {
    if (e.value("type", "") == "log" && e.value("level", "") == "error") errors.push_back(e.value("text", ""));
  });
  PictureLibrary library(kFixtures, &rt.GetLog());
  EXPECT_TRUE(library.Find("two_tone"));
  const struct {
    const char* name;
    const char* named;
  } cases[] = {{"no_such", "no_such.svg"}, {"broken", "broken.svg"}, {"../pictures/two_tone", "not a plain word"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    errors.clear();
    EXPECT_FALSE(library.Find(c.name));
    EXPECT_FALSE(library.Render(c.name, 10, 10));
    ASSERT_EQ(errors.size(), 1u) << "once, however often it is asked for";
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
  }
}

TEST(PictureLibraryTest, ReadingAheadParsesEachPictureOfTheFolderOnceAndLeavesFaultsToFind) {
  Runtime rt;
  std::vector<std::string> errors;
  rt.GetEvents().Subscribe([&](const Json& e) {
    if (e.value("type", "") == "log" && e.value("level", "") == "error") errors.push_back(e.value("text", ""));
  });
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "read_ahead_pictures";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const char* name : {"two_tone", "dot", "broken"})
    std::filesystem::copy_file(kFixtures + "/" + name + ".svg", folder / (std::string(name) + ".svg"));
  // Not pictures the game could ask for: passed over.
  std::filesystem::copy_file(kFixtures + "/dot.svg", folder / "not a name.svg");
  std::filesystem::copy_file(kFixtures + "/dot.svg", folder / "dot.txt");

  PictureLibrary library(folder, &rt.GetLog());
  ASSERT_TRUE(library.Find("dot"));
  int calls = 1;
  while (library.ReadAhead()) ++calls;
  EXPECT_EQ(calls, 2) << "broken, then two_tone: dot was read already";
  EXPECT_FALSE(library.ReadAhead());
  EXPECT_TRUE(errors.empty()) << "reading ahead reports nothing: " << errors.front();

  // What was read ahead is kept; the files are not read again.
  std::filesystem::remove(folder / "two_tone.svg");
  EXPECT_TRUE(library.Find("two_tone"));
  EXPECT_FALSE(library.Find("broken"));
  ASSERT_EQ(errors.size(), 1u) << "the broken picture is reported once it is asked for";
  EXPECT_NE(errors[0].find("broken.svg"), std::string::npos) << errors[0];
  std::filesystem::remove_all(folder);
}

class PictureCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  PictureLibrary library_{kFixtures, nullptr};
};

TEST_F(PictureCacheTest, RendersOncePerSizeStep) {
  PictureCache cache(renderer_, PictureCache::kDefaultBudget, 0);
  const float step = float(PictureCache::StepUp(100));
  SDL_Texture* a = cache.Get(library_, "two_tone", step, step / 2);
  ASSERT_NE(a, nullptr);
  // An easing zoom asks for a slightly different size every frame.
  for (float s = step * 0.93f; s <= step; s += 0.5f) EXPECT_EQ(cache.Get(library_, "two_tone", s, s / 2), a);
  EXPECT_EQ(cache.Renders(), 1u);
  EXPECT_NE(cache.Get(library_, "two_tone", 200, 100), a);
  EXPECT_EQ(cache.Renders(), 2u);
  EXPECT_EQ(cache.Get(library_, "missing", 10, 10), nullptr);
  for (float px : {1.0f, 7.3f, 100.0f, 333.0f}) {
    const int step = PictureCache::StepUp(px);
    EXPECT_GE(step, int(px));
    EXPECT_LE(float(step), px * 1.1f + 1);
    EXPECT_EQ(PictureCache::StepUp(float(step)), step) << "a step is its own step";
  }
}

TEST_F(PictureCacheTest, StaysWithinItsBudgetButKeepsWhatThisFrameDraws) {
  constexpr std::size_t kBudget = 100 * 100 * 4 * 3;
  PictureCache cache(renderer_, kBudget, 0);
  std::vector<SDL_Texture*> drawn;
  for (int frame = 0; frame < 10; ++frame) {
    // Each frame draws one new size, about 40 KB.
    drawn.push_back(cache.Get(library_, "two_tone", float(96 + frame * 12), float(96 + frame * 12)));
    cache.EndFrame();
    EXPECT_LE(cache.Bytes(), kBudget) << "frame " << frame;
  }
  EXPECT_LT(cache.Count(), 10u);
  // One frame that needs more than the budget gets it all, until it is over.
  for (int i = 0; i < 5; ++i) ASSERT_NE(cache.Get(library_, "two_tone", float(300 + i * 40), 100), nullptr);
  EXPECT_GT(cache.Bytes(), kBudget);
  cache.EndFrame();
  cache.EndFrame();
  EXPECT_LE(cache.Bytes(), kBudget);
  EXPECT_GE(cache.PeakBytes(), cache.Bytes());
}

TEST_F(PictureCacheTest, AFrameRendersOneNewSizeAndDrawsTheRestFromTheNearestCachedOne) {
  PictureCache cache(renderer_);
  SDL_Texture* small = cache.Get(library_, "two_tone", 64, 64);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(cache.Get(library_, "two_tone", 64, 32), small) << "one new size a frame";
  cache.EndFrame();
  SDL_Texture* other = cache.Get(library_, "two_tone", 64, 32);
  EXPECT_NE(other, small);
  EXPECT_NE(cache.Get(library_, "dot", 64, 64), nullptr) << "a picture seen for the first time is rendered";
  EXPECT_EQ(cache.Renders(), 3u);
  cache.EndFrame();
  // A zoom step later both want a bigger size: one is rendered now, the other
  // shows its nearest cached size this frame and gets its own next frame.
  SDL_Texture* grown = cache.Get(library_, "two_tone", 80, 80);
  EXPECT_NE(grown, small);
  EXPECT_EQ(cache.Get(library_, "two_tone", 80, 40), other) << "nearest: 64 x 32, of the same shape";
  EXPECT_EQ(cache.Get(library_, "two_tone", 80, 40), other) << "the same within the frame";
  EXPECT_EQ(cache.Renders(), 4u);
  cache.EndFrame();
  SDL_Texture* wide = cache.Get(library_, "two_tone", 80, 40);
  EXPECT_NE(wide, grown);
  EXPECT_NE(wide, other);
  EXPECT_EQ(cache.Renders(), 5u);
  EXPECT_EQ(cache.Get(library_, "missing", 10, 10), nullptr) << "a missing picture has no size to stand in";
}

// Live, as the window plays: a size not cached is ordered and the frame goes
// on; the render runs on the renderer's thread and comes in at a later frame's
// start. Waited (screenshots) the frame waits, but the render still runs there.
TEST_F(PictureCacheTest, ARenderAskedForDuringAFrameNeverRunsOnTheFrameLoopsThread) {
  PictureCache cache(renderer_);
  cache.SetWaitForRenders(false);
  const long rendersHere = VectorPicture::RendersOnThisThread();
  cache.BeginFrame();
  EXPECT_EQ(cache.Get(library_, "two_tone", 64, 64), nullptr) << "nothing to stand in yet: the frame goes on";
  EXPECT_EQ(cache.Starved(), 1);
  EXPECT_EQ(cache.Ordered(), 1u);
  ASSERT_TRUE(cache.WaitForOrdered(10000));
  cache.EndFrame();
  cache.BeginFrame();
  SDL_Texture* small = cache.Get(library_, "two_tone", 64, 64);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(cache.Starved(), 0);
  EXPECT_EQ(cache.Get(library_, "two_tone", 128, 128), small) << "the nearest size stands in";
  ASSERT_TRUE(cache.WaitForOrdered(10000));
  cache.EndFrame();
  cache.BeginFrame();
  EXPECT_NE(cache.Get(library_, "two_tone", 128, 128), small);
  EXPECT_EQ(cache.Renders(), 2u);

  cache.SetWaitForRenders(true);
  EXPECT_NE(cache.Get(library_, "two_tone", 300, 300), nullptr) << "waited: there at once";
  EXPECT_GE(cache.Renders(), 3u);
  EXPECT_NE(cache.RenderThread(), std::thread::id());
  EXPECT_NE(cache.RenderThread(), std::this_thread::get_id());
  EXPECT_EQ(VectorPicture::RendersOnThisThread(), rendersHere) << "the frame loop's thread rendered nothing";
}

// A camera easing its zoom over seven octaves and back, two pictures on show:
// the cache never holds more than its budget, the pictures are drawn all the
// way (from a smaller size where a size does not fit), and the sweep renders
// no more sizes than it draws (a size step it comes to, going in or out), and
// one ahead at each turn at most.
TEST_F(PictureCacheTest, AZoomSweepKeepsTheCacheWithinItsBudget) {
  constexpr std::size_t kBudget = 160 * 160 * 4 * 3;
  PictureCache cache(renderer_, kBudget);
  cache.SetWaitForRenders(false);
  std::size_t stepsCome = 0;
  int lastStep = 0;
  constexpr int kFrames = 240;
  for (int frame = 0; frame < kFrames; ++frame) {
    const float t = frame < kFrames / 2 ? float(frame) / (kFrames / 2) : float(kFrames - frame) / (kFrames / 2);
    const float side = 4.0f * std::exp2(7.0f * t);
    if (PictureCache::StepUp(side) != lastStep) ++stepsCome, lastStep = PictureCache::StepUp(side);
    cache.BeginFrame();
    SDL_Texture* a = cache.Get(library_, "two_tone", side, side);
    SDL_Texture* b = cache.Get(library_, "dot", side, side * 0.5f);
    if (frame > 0) {
      EXPECT_NE(a, nullptr) << "frame " << frame;
      EXPECT_NE(b, nullptr) << "frame " << frame;
    }
    // The renderer keeps up between frames.
    ASSERT_TRUE(cache.WaitForOrdered(10000));
    cache.EndFrame();
    ASSERT_LE(cache.Bytes(), kBudget) << "frame " << frame;
  }
  EXPECT_LE(cache.PeakBytes(), kBudget);
  EXPECT_LE(cache.Renders(), 2 * (stepsCome + 2));
}

}  // namespace
}  // namespace engine
