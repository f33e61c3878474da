#pragma once
// Limits for downloads from addresses we do not control. A stalled or hostile
// server must never hold a request open for long or fill memory.
#include <cstddef>

namespace engine {

struct WebSettings {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  std::size_t maxBytes = 4 * 1024 * 1024;
  // A transfer slower than this many bytes a second for this long is abandoned.
  long lowSpeedBytesPerSec = 1;
  long lowSpeedTimeSec = 15;
  // Sent with every request when not empty; the application names itself.
  std::string userAgent;
};

}  // namespace engine
