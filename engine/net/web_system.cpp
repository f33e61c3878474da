/*
 * Fetches the current runtime's WebSystem, which must already be registered there.
 */
#include "engine/net/web_system.h"

#include "engine/core/runtime.h"

namespace engine {

WebSystem& GetWeb() { return *Runtime::Current().FindService<WebSystem>(); }

}  // namespace engine
