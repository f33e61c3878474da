// links: rb_engine_media
// Pictures are decoded on the worker's thread and handed back only through the
// main-thread queue. Built under the thread sanitizer too.
#include "engine/media/picture_worker.h"

#include "engine/media/picture_renderer.h"
#include "engine/media/vector_picture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "support/png_bytes.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// Holds every decode until opened, so a test decides when the worker finishes.
class Gate {
 public:
  // The flag changes under the mutex so a waiter can't test it and then miss the notification. It
  // is never reset, so every decode after the first opening passes straight through.
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  // False when nobody opened it in time, so a broken test fails instead of hanging.
  bool Pass() {
    std::unique_lock lock(mutex_);
    // The predicate is checked before sleeping, so a gate opened early costs no wait, and a
    // spurious wake-up goes back to sleep. On timeout the result is the flag's current value.
    return changed_.wait_for(lock, 5s, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// The decoder captures this fixture, and its members are touched from the worker's thread. Each
// test therefore keeps its worker as a local, which is destroyed before the queue, mutex and
// counter here.
class PictureWorkerTest : public ::testing::Test {
 protected:
  std::filesystem::path Write(const std::string& name, const testing_support::PngData& bytes) {
    const auto path = dir_.Path() / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a worker can be given the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  // One 8-bit RGBA pixel: the row data is filter byte 0 followed by 1, 2, 3, 4, and those four
  // bytes are what the decoded texture must hold.
  static testing_support::PngData Icon() { return testing_support::MakePng({1, 1, 8, 6, 0, {0, 1, 2, 3, 4}, {}}); }

  // Counts decodes and notes the thread they ran on; waits at the gate first.
  engine::PictureWorker::Decoder Recording(Gate* gate = nullptr) {
    return [this, gate](std::span<const std::uint8_t> bytes, std::string_view name, engine::PictureLimits limits) {
      // Counted before the gate, so a decode still held there is already included.
      decodes_++;
      {
        // The lock ends before the gate wait, so DecodeThread() never blocks behind a held decode.
        std::lock_guard lock(mutex_);
        decodeThread_ = std::this_thread::get_id();
      }
      if (gate && !gate->Pass()) return engine::DecodedPicture{std::nullopt, "gate never opened"};
      return engine::DecodePicture(bytes, name, limits);
    };
  }
  std::thread::id DecodeThread() {
    std::lock_guard lock(mutex_);
    return decodeThread_;
  }

  testing_support::TempDir dir_;
  engine::MainThreadQueue queue_;
  std::atomic<int> decodes_{0};
  std::mutex mutex_;
  std::thread::id decodeThread_;
};

TEST_F(PictureWorkerTest, DecodesOnItsOwnThreadAndHandsBackThroughTheQueue) {
  engine::PictureWorker worker(queue_, Recording());
  auto request = worker.LoadFile(Write("icon.png", Icon()), {}, 1024);
  // Idle means the worker has finished, yet the result still sits in the queue; the request
  // changes only at Drain().
  ASSERT_TRUE(worker.WaitIdle(5s));
  EXPECT_FALSE(request->Done()) << "only the main thread fills a request in";
  queue_.Drain();
  ASSERT_TRUE(request->Done());
  ASSERT_TRUE(request->Result()) << request->Result().error;
  EXPECT_EQ(request->Result().texture->Pixels(), (testing_support::PngData{1, 2, 3, 4}));
  EXPECT_EQ(request->Result().texture->Name(), (dir_.Path() / "icon.png").string());
  EXPECT_EQ(decodes_, 1);
  EXPECT_NE(DecodeThread(), std::this_thread::get_id());
}

TEST_F(PictureWorkerTest, FaultsNameTheFile) {
  struct Case {
    const char* name;
    std::filesystem::path path;
    std::size_t maxFileBytes;
    std::string fault;
    int decodes;
  };
  // The Write calls run while the table is built, so those files exist before any load;
  // missing.png is never written. A count of 0 decodes means the fault was found before the
  // decoder was called.
  const std::vector<Case> cases = {
      {"missing", dir_.Path() / "missing.png", 1024, "cannot read picture " + (dir_.Path() / "missing.png").string(), 0},
      {"larger than allowed", Write("big.png", Icon()), 10,
       "cannot read picture " + (dir_.Path() / "big.png").string() + ": the file is " +
           std::to_string(Icon().size()) + " bytes, more than the 10 allowed",
       0},
      {"not a picture", Write("page.png", {'<', 'h', 't', 'm', 'l', '>'}), 1024,
       "cannot decode picture " + (dir_.Path() / "page.png").string() + ": not a PNG picture", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share the fixture's counter, so it starts again from zero for each one.
    decodes_ = 0;
    engine::PictureWorker worker(queue_, Recording());
    auto request = worker.LoadFile(c.path, {}, c.maxFileBytes);
    ASSERT_TRUE(worker.WaitIdle(5s));
    queue_.Drain();
    ASSERT_TRUE(request->Done());
    EXPECT_FALSE(request->Result());
    EXPECT_THAT(request->Result().error, HasSubstr(c.fault));
    EXPECT_EQ(decodes_, c.decodes);
  }
}

TEST_F(PictureWorkerTest, RequestDroppedBeforeItsTurnIsNeverDecoded) {
  // Declared before the worker so that it outlives the decoder holding its address.
  Gate gate;
  engine::PictureWorker worker(queue_, Recording(&gate));
  const auto path = Write("icon.png", Icon());
  auto first = worker.LoadFile(path, {}, 1024);
  auto second = worker.LoadFile(path, {}, 1024);
  // The gate is still closed, so the worker can't have got past the first picture. Opening it
  // before this reset would let the second decode start, and the count could reach 2.
  second.reset();
  gate.Open();
  ASSERT_TRUE(worker.WaitIdle(5s));
  queue_.Drain();
  EXPECT_TRUE(first->Done());
  EXPECT_EQ(decodes_, 1);
}

// The vector pictures' renderer: renders on its own thread with its own
// library, hands back what it did only through TakeDone, and drops what is
// still queued when it goes.
TEST(PictureRendererTest, RendersOnItsOwnThreadAndHandsBackThroughTakeDone) {
  // The count is per thread, so an unchanged value at the end shows that no picture was rendered
  // on the test's thread.
  const long rendersHere = engine::VectorPicture::RendersOnThisThread();
  std::vector<engine::PictureRenderer::Done> done;
  {
    engine::PictureRenderer renderer(std::string(RB_FIXTURES_DIR) + "/pictures");
    renderer.Request("two_tone", 40, 20);
    renderer.Request("dot", 16, 16);
    renderer.Request("missing", 16, 16);
    // One wake-up may deliver fewer than three results, so they are gathered until all have come.
    // The missing picture must report back too, or the wait would time out.
    while (done.size() < 3) {
      ASSERT_TRUE(renderer.WaitForDone(10s));
      for (auto& d : renderer.TakeDone()) done.push_back(std::move(d));
    }
    EXPECT_NE(renderer.Thread(), std::this_thread::get_id());
    EXPECT_EQ(renderer.Busy(), 0u);
    // Widths 64 to 83 give twenty distinct requests that nobody collects; the block ends right
    // after, so the renderer is destroyed with work pending.
    for (int i = 0; i < 20; ++i) renderer.Request("two_tone", 64 + i, 64);
  }
  ASSERT_EQ(done.size(), 3u);
  // Results are expected in the order of the requests, so index 2 is the missing picture.
  EXPECT_EQ(done[0].name, "two_tone");
  ASSERT_TRUE(done[0].pixels);
  EXPECT_EQ(done[0].pixels->Width(), 40);
  EXPECT_EQ(done[0].pixels->Height(), 20);
  ASSERT_TRUE(done[1].pixels);
  EXPECT_FALSE(done[2].pixels) << "a missing picture comes back empty";
  EXPECT_EQ(engine::VectorPicture::RendersOnThisThread(), rendersHere);
}

}  // namespace
