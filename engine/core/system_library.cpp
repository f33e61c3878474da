/*
 * Opens the first loadable name with dlopen and looks up functions in it, keeping the first fault
 * as text.
 */
#include "engine/core/system_library.h"

#include <dlfcn.h>

namespace engine {

SystemLibrary::SystemLibrary(std::initializer_list<const char*> names) {
  std::string tried;
  for (const char* name : names) {
    // RTLD_NOW makes a library with unresolved symbols fail here, while the next name can still be
    // tried.
    handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    const char* why = ::dlerror();
    tried += std::string(tried.empty() ? "" : "; ") + (why ? why : name);
  }
  error_ = "cannot load " + std::string(names.size() ? *names.begin() : "a library") + " (" + tried + ")";
}

void* SystemLibrary::Find(const char* symbol) {
  if (!handle_) return nullptr;
  void* address = ::dlsym(handle_, symbol);
  if (!address && error_.empty()) error_ = std::string("the loaded library has no ") + symbol;
  return address;
}

}  // namespace engine
