#include "engine/input/input.h"

#include "engine/core/runtime.h"

namespace engine {

Input& GetInput() { return *Runtime::Current().FindService<Input>(); }

}  // namespace engine
