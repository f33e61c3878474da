#pragma once
// Structured events that the front ends report: the headless driver writes each
// one as a JSON line, tests collect them. Publishers give the type and fields; the
// runtime stamps frame number, real time and game time before subscribers see it.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

class EventBus {
 public:
  using Subscriber = std::function<void(const Json&)>;
  using Stamper = std::function<void(Json&)>;

  // Returns an id for Unsubscribe.
  int Subscribe(Subscriber fn);
  void Unsubscribe(int id);
  void SetStamper(Stamper fn) { stamper_ = std::move(fn); }

  void Emit(std::string type, Json fields = Json::object());

 private:
  struct Entry {
    int id;
    Subscriber fn;
  };
  std::vector<Entry> subscribers_;
  Stamper stamper_;
  int nextId_ = 1;
};

}  // namespace engine
