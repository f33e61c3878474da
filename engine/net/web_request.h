#pragma once
// One GET started by WebClient::Get. The client fills it in from Poll() on the
// main thread; the owner reads it once Done(). Dropping the last shared_ptr before
// it is done cancels the transfer.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class WebRequest {
 public:
  bool Done() const { return done_; }
  // Empty on success; otherwise names the address and the fault. An HTTP status
  // of 400 or more counts as a fault.
  const std::string& Error() const { return error_; }
  // The HTTP status of the final response, 0 when none arrived.
  long Status() const { return status_; }
  // What the server sent; empty when the transfer itself failed.
  const std::vector<std::uint8_t>& Body() const { return body_; }
  std::string BodyText() const { return {body_.begin(), body_.end()}; }
  const std::string& Url() const { return url_; }

 private:
  friend class WebClient;
  explicit WebRequest(std::string url) : url_(std::move(url)) {}

  std::string url_;
  bool done_ = false;
  long status_ = 0;
  std::string error_;
  std::vector<std::uint8_t> body_;
};

}  // namespace engine
