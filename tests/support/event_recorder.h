#pragma once
// Every event a bus sends, kept for the test to inspect. The events are shared
// with the subscription, so the recorder and the runtime may go in either order
// (a runtime's teardown still reports: a last flush).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event_bus.h"

namespace testing_support {

class EventRecorder {
 public:
  EventRecorder() = default;
  explicit EventRecorder(engine::EventBus& bus) { Listen(bus); }

  // Keeps what `bus` sends from now on, beside what is kept already.
  void Listen(engine::EventBus& bus) {
    bus.Subscribe([events = events_](const engine::Json& e) { events->push_back(e); });
  }

  const std::vector<engine::Json>& All() const { return *events_; }
  std::vector<engine::Json> Of(const std::string& type) const {
    std::vector<engine::Json> out;
    for (const engine::Json& e : *events_)
      if (e["type"] == type) out.push_back(e);
    return out;
  }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> out;
    for (const engine::Json& e : Of("log")) out.push_back(e["text"]);
    return out;
  }
  void Clear() { events_->clear(); }

 private:
  std::shared_ptr<std::vector<engine::Json>> events_ = std::make_shared<std::vector<engine::Json>>();
};

}  // namespace testing_support
