#include "engine/core/event_bus.h"

#include <algorithm>

namespace engine {

int EventBus::Subscribe(Subscriber fn) {
  subscribers_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}

void EventBus::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const Entry& e) { return e.id == id; });
}

void EventBus::Emit(std::string type, Json fields) {
  if (subscribers_.empty()) return;
  // The stamp and the type go in last, so no publisher's field can hide them.
  Json event = fields.is_object() ? std::move(fields) : Json::object();
  if (stamper_) stamper_(event);
  event["type"] = std::move(type);
  // A subscriber may subscribe or unsubscribe others while we deliver.
  auto snapshot = subscribers_;
  for (auto& s : snapshot) s.fn(event);
}

}  // namespace engine
