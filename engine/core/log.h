#pragma once
// The platform log. Every line becomes a "log" event (level, text) and, when a
// console is attached, a line on standard error.
#include <string>
#include <string_view>

namespace engine {

class EventBus;

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  explicit Log(EventBus& bus) : bus_(bus) {}
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);
  void SetConsole(bool on) { console_ = on; }

 private:
  EventBus& bus_;
  bool console_ = false;
};

const char* ToString(LogLevel level);

}  // namespace engine
