#pragma once
// A web server on a loopback port of its own, serving from a thread of its own
// until it goes. The port is bound at construction, so addresses can go into
// the routes; the routes are added before Start. A handler that stalls waits for
// the test to release it (or for its limit), so the server can always stop.
//
// Keep one to a test or a suite, never to a static that lives until exit: its
// threads may still be reading a request a client left behind while the HTTP
// library's own statics are destroyed around them.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testing_support {

class LoopbackServer {
 public:
  LoopbackServer() {
    // Without it, a reply sent in two writes on a kept-alive connection waits
    // out the client's delayed acknowledgement: 40 ms a request.
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
  }
  ~LoopbackServer() {
    ReleaseStalled();
    if (!thread_.joinable()) return;
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& Routes() { return server_; }
  void Start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }

  // In a handler: returns once the test releases the stalled handlers, or after `limit`.
  void Stall(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    const int generation = generation_;
    released_.wait_for(lock, limit, [&] { return generation_ != generation; });
  }
  void ReleaseStalled() {
    {
      std::lock_guard lock(mutex_);
      ++generation_;
    }
    released_.notify_all();
  }

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable released_;
  int generation_ = 0;
};

}  // namespace testing_support
