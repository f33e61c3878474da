/*
 * Names an overlap kind as text; a value outside the enum gives "?".
 */
#include "engine/physics/overlap_event.h"

namespace engine {

const char* ToString(OverlapEvent::Kind kind) {
  switch (kind) {
    case OverlapEvent::Enter: return "Enter";
    case OverlapEvent::Stay: return "Stay";
    case OverlapEvent::Exit: return "Exit";
  }
  return "?";
}

}  // namespace engine
