#pragma once
// Pictures read and decoded away from the frame loop, so no frame ever waits for
// a decode. A request is worked on by a thread of the worker's own; its result
// is handed back through the runtime's MainThreadQueue, so a PictureRequest is
// only ever filled in on the main thread, at the start of a frame:
//   auto picture = GetPictures().LoadFile(path, limits, maxFileBytes);
//   co_await AwaitPicture(picture);
//   if (const auto& decoded = picture->Result()) ...
// Dropping the last shared_ptr to a request that has not started cancels it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

#include "engine/core/main_thread_queue.h"
#include "engine/core/routine.h"
#include "engine/media/picture_decoder.h"

namespace engine {

class PictureRequest {
 public:
  bool Done() const { return done_; }
  // Once Done: the picture, or the fault naming the file.
  const DecodedPicture& Result() const { return result_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  friend class PictureWorker;
  explicit PictureRequest(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
  bool done_ = false;
  DecodedPicture result_;
};

class PictureWorker {
 public:
  using Decoder = std::function<DecodedPicture(std::span<const std::uint8_t>, std::string_view, PictureLimits)>;

  // Results go to `results`, which must outlive the worker. The decoder is
  // DecodePicture unless a test puts another in its place.
  explicit PictureWorker(MainThreadQueue& results, Decoder decoder = {});
  // Waits for the request under way; requests still queued are dropped.
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  // Reads the file and decodes it within `limits`. A file larger than
  // maxFileBytes is refused unread.
  [[nodiscard]] std::shared_ptr<PictureRequest> LoadFile(std::filesystem::path path, PictureLimits limits,
                                                         std::size_t maxFileBytes);

  // Blocks until every request made so far has been handed to the queue (or
  // dropped), at most `limit`; false on time-out. For tests and tools.
  bool WaitIdle(std::chrono::milliseconds limit);

 private:
  struct Job {
    std::weak_ptr<PictureRequest> request;
    std::filesystem::path path;
    PictureLimits limits;
    std::size_t maxFileBytes = 0;
  };
  void Run();
  DecodedPicture Work(const Job& job) const;

  MainThreadQueue& results_;
  Decoder decoder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // started with the first request
};

// The picture worker of the current runtime, added on first use.
PictureWorker& GetPictures();

// co_await AwaitPicture(request) inside a routine: resumes once it is done.
inline WaitUntil AwaitPicture(std::shared_ptr<PictureRequest> request) {
  return WaitUntil{[request] { return request->Done(); }};
}

}  // namespace engine
