#pragma once
// For test programs that open a real window. The X and OpenGL driver libraries
// keep allocations until exit (some from modules already unloaded, which no
// suppression can name), so the leak check is off in these programs only; the
// game's own memory is leak-checked by every other test. Include it once, in
// the test's own source.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
#endif
