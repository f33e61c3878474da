#pragma once
// The game's vector pictures rendered away from the frame loop: rendering a
// size takes milliseconds, and a frame that did it stuttered. A thread of the
// renderer's own does the work with a PictureLibrary of its own, since librsvg
// handles are not to be shared between threads (the frame loop's library still
// answers whether a picture exists and what shape it has). Finished renders
// wait in the renderer until the frame loop takes them (TakeDone), at the start
// of a frame, as the icon decoder's results wait in the runtime's queue.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/media/texture.h"

namespace engine {

class PictureRenderer {
 public:
  struct Done {
    std::string name;
    int width = 0, height = 0;
    std::shared_ptr<const Texture> pixels;  // null when it could not be rendered
    bool opaque = false;                    // every pixel fully opaque
  };

  // The rendering thread runs in the background (thread_priority.h), this much
  // nicer than the frame loop.
  static constexpr int kNiceness = 0;

  explicit PictureRenderer(std::filesystem::path folder);
  // Waits for the render under way; queued ones are dropped.
  ~PictureRenderer();
  PictureRenderer(const PictureRenderer&) = delete;
  PictureRenderer& operator=(const PictureRenderer&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Renders NAME.svg at width × height, after the requests before it.
  void Request(std::string name, int width, int height);
  // What has been rendered since the last call, oldest first.
  std::vector<Done> TakeDone();
  // Blocks until a render is waiting to be taken or nothing is queued or under
  // way, at most `limit`; false on time-out.
  bool WaitForDone(std::chrono::milliseconds limit);
  // Requests queued or under way.
  std::size_t Busy() const;
  // The thread that renders; the default id until the first request.
  std::thread::id Thread() const;

 private:
  struct Job {
    std::string name;
    int width = 0, height = 0;
  };
  void Run();

  const std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<Job> jobs_;
  std::vector<Done> finished_;
  bool working_ = false;
  bool stopping_ = false;
  std::thread thread_;  // started with the first request
};

}  // namespace engine
