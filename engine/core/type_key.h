#pragma once
// One address per type, for look-ups by type that compare a pointer: a
// comparison of type_info may compare the mangled names character by
// character, and the service and component look-ups made every frame were a
// twentieth of a headless run for it. The whole program links statically, so
// each type has exactly one key.
namespace engine {

using TypeKey = const void*;

namespace detail {
template <class T>
inline constexpr char kTypeKeyOf = 0;
}  // namespace detail

template <class T>
constexpr TypeKey TypeKeyOf() {
  return &detail::kTypeKeyOf<T>;
}

}  // namespace engine
