/*
 * Sends each message to the event bus, and before that to standard error if the console is on.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/event_bus.h"

namespace engine {

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  // The explicit length is needed because a string_view need not end in a null.
  if (console_) std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
  bus_.Emit("log", {{"level", ToString(level)}, {"text", std::string(text)}});
}

}  // namespace engine
