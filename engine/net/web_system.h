#pragma once
// The web client as a frame-loop service: requests advance once per frame on the
// main thread, and routines await them.
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/system.h"
#include "engine/net/web_client.h"

namespace engine {

class WebSystem : public System {
 public:
  explicit WebSystem(WebSettings settings = {}) : client_(settings) {}
  WebClient& Client() { return client_; }
  void Update() override { client_.Poll(); }

 private:
  WebClient client_;
};

// The web system of the current runtime.
WebSystem& GetWeb();

// co_await AwaitRequest(request) inside a routine: resumes once it has completed.
inline WaitUntil AwaitRequest(std::shared_ptr<WebRequest> request) {
  return WaitUntil{[request] { return request->Done(); }};
}

}  // namespace engine
