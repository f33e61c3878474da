#pragma once
// Web requests on libcurl's multi interface. Nothing here blocks: Get() only
// queues the transfer and Poll(), called once a frame on the main thread, moves
// every transfer along and completes the finished ones.
//
// Only http and https addresses are fetched, also across redirects, so an address
// that came from a download can never make us read a local file.
#include <memory>
#include <string>
#include <vector>

#include "engine/net/web_request.h"
#include "engine/net/web_settings.h"

namespace engine {

class WebClient {
 public:
  explicit WebClient(WebSettings settings = {});
  // Requests still in flight complete with a "cancelled" error.
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // An address that is not http or https completes at once with an error.
  [[nodiscard]] std::shared_ptr<WebRequest> Get(std::string url);
  // With a tighter bound than the settings' maxBytes for this one response.
  [[nodiscard]] std::shared_ptr<WebRequest> Get(std::string url, std::size_t maxBytes);
  void Poll();

  // New settings apply to requests started afterwards.
  void SetSettings(const WebSettings& settings) { settings_ = settings; }
  const WebSettings& Settings() const { return settings_; }

  // Transfers still open, including ones whose owner dropped them before the
  // next Poll() noticed.
  std::size_t InFlight() const { return transfers_.size(); }

  struct Transfer;  // one open curl handle; defined in the .cpp

 private:

  void Finish(Transfer& transfer, int curlCode);
  void Remove(Transfer& transfer);

  WebSettings settings_;
  void* multi_ = nullptr;  // CURLM*, kept out of the header
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
