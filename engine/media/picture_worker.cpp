/*
 * Reads and decodes picture files on one background thread, started by the first request. LoadFile
 * queues a job and hands back a request object; Run takes jobs in order, and the result goes
 * through the main thread's queue, whose posted function fills the request in. The mutex guards
 * the job list, the flags and the start of the thread.
 */
#include "engine/media/picture_worker.h"

#include <string>
#include <system_error>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/file_system.h"

namespace engine {

namespace {

DecodedPicture Refuse(const std::filesystem::path& path, const std::string& fault) {
  return {std::nullopt, "cannot read picture " + path.string() + ": " + fault};
}

}  // namespace

PictureWorker::PictureWorker(MainThreadQueue& results, Decoder decoder)
    : results_(results), decoder_(decoder ? std::move(decoder) : Decoder(&DecodePicture)) {}

PictureWorker::~PictureWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Joined without the lock, because Run takes it again after a decode under way and would
  // otherwise never finish.
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<PictureRequest> PictureWorker::LoadFile(std::filesystem::path path, PictureLimits limits,
                                                        std::size_t maxFileBytes) {
  std::shared_ptr<PictureRequest> request(new PictureRequest(path));
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({request, std::move(path), limits, maxFileBytes});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
  return request;
}

bool PictureWorker::WaitIdle(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Idle says only that decoding has ended: results may still wait in the queue, with their
  // requests not yet filled.
  return idle_.wait_for(lock, limit, [this] { return jobs_.empty() && !busy_; });
}

void PictureWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    // A request nobody holds any more is not worth a decode.
    if (!job.request.expired()) {
      auto result = std::make_shared<DecodedPicture>(Work(job));
      // Captures no pointer to the worker and holds the request weakly, so it may run after the
      // worker is gone, and a request dropped meanwhile discards the result.
      results_.Post([request = job.request, result] {
        if (auto r = request.lock()) {
          r->result_ = std::move(*result);
          r->done_ = true;
        }
      });
    }
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

DecodedPicture PictureWorker::Work(const Job& job) const {
  auto bytes = ReadFileBytes(job.path, job.maxFileBytes);
  if (!bytes) return Refuse(job.path, bytes.reason);
  return decoder_(*bytes.value, job.path.string(), job.limits);
}

PictureWorker& GetPictures() {
  Runtime& rt = Runtime::Current();
  if (auto* worker = rt.FindService<PictureWorker>()) return *worker;
  return rt.AddService(std::make_unique<PictureWorker>(rt.GetMainThread()));
}

}  // namespace engine
