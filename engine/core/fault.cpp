/*
 * Throws a programming fault or logs it once, depending on a process-wide strict setting that is
 * worked out on first use and can be replaced later.
 */
#include "engine/core/fault.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

bool StrictAtStart() {
#ifndef NDEBUG
  return true;
#else
  const char* env = std::getenv("RB_STRICT_FAULTS");
  return env && std::string(env) == "1";
#endif
}

bool& Strict() {
  static bool strict = StrictAtStart();
  return strict;
}

}  // namespace

bool StrictFaults() { return Strict(); }

void SetStrictFaults(bool strict) { Strict() = strict; }

void ProgrammingFault(const std::string& what) {
  if (Strict()) throw ProgrammingError(what);
  static std::mutex mutex;
  static std::set<std::string> seen;
  {
    std::lock_guard lock(mutex);
    // The lock ends with this block, before logging, so a log subscriber that raises a fault
    // itself does not deadlock here.
    if (!seen.insert(what).second) return;
  }
  if (Runtime::HasCurrent()) Runtime::Current().GetLog().Error("program fault: " + what);
  else std::fprintf(stderr, "program fault: %s\n", what.c_str());
}

}  // namespace engine
