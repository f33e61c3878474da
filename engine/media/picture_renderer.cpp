#include "engine/media/picture_renderer.h"

#include "engine/media/picture_library.h"
#include "engine/platform/thread_priority.h"

namespace engine {

PictureRenderer::PictureRenderer(std::filesystem::path folder) : folder_(std::move(folder)) {}

PictureRenderer::~PictureRenderer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void PictureRenderer::Request(std::string name, int width, int height) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(name), width, height});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

std::vector<PictureRenderer::Done> PictureRenderer::TakeDone() {
  std::lock_guard lock(mutex_);
  std::vector<Done> out;
  out.swap(finished_);
  return out;
}

bool PictureRenderer::WaitForDone(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return done_.wait_for(lock, limit, [this] { return !finished_.empty() || (jobs_.empty() && !working_); });
}

std::size_t PictureRenderer::Busy() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + (working_ ? 1 : 0);
}

std::thread::id PictureRenderer::Thread() const {
  std::lock_guard lock(mutex_);
  return thread_.get_id();
}

void PictureRenderer::Run() {
  // Missing and broken pictures are logged by the frame loop's library, which
  // is asked first; this one stays silent.
  PictureLibrary library(folder_, nullptr);
  // Renders are wanted soon, not now: a frame drawn with a picture at its
  // nearest size is better than a frame late because of it.
  RunThisThreadInBackground(kNiceness);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    working_ = true;
    lock.unlock();
    Done done{job.name, job.width, job.height, library.Render(job.name, job.width, job.height), false};
    if (done.pixels) {
      const auto& rgba = done.pixels->Pixels();
      done.opaque = true;
      for (std::size_t i = 3; i < rgba.size() && done.opaque; i += 4) done.opaque = rgba[i] == 255;
    }
    lock.lock();
    working_ = false;
    finished_.push_back(std::move(done));
    done_.notify_all();
  }
}

}  // namespace engine
