#pragma once
// A library of the system opened the first time a feature asks for it, rather
// than by the program's loader at start: a headless run never draws a vector
// picture or goes online, and librsvg or libcurl with everything they pull in
// cost more to load than a whole level takes to play. Opened once and kept for
// the process's life (their own threads and caches never expect an unload).
#include <initializer_list>
#include <string>

namespace engine {

class SystemLibrary {
 public:
  // Opens the first of `names` (file names the loader looks up) that loads.
  explicit SystemLibrary(std::initializer_list<const char*> names);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // Empty while every symbol asked for was found; else the first fault, which
  // names the library or the symbol.
  const std::string& Error() const { return error_; }
  bool Usable() const { return error_.empty(); }

  // Points `fn` at the library's function `symbol` (null, with Error() set,
  // where it is missing). `fn`'s type comes from the library's own header.
  template <class F>
  void Bind(F*& fn, const char* symbol) {
    fn = reinterpret_cast<F*>(Find(symbol));
  }

 private:
  void* Find(const char* symbol);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
