#pragma once
// An element that stands on the other side of its parent when the language
// reads right to left: its place across is mirrored where canvas places are
// composed (ui_rect.h's PlacementOf), so drawing, the hit test, press and
// navigate all see it there, and its own position is never touched. For the
// controls whose order carries meaning, such as Back at the reading start.
#include "engine/core/behaviour.h"

namespace engine {

class UiMirror : public Behaviour {};

// Whether the running game's language reads right to left.
bool RightToLeftLayout();

}  // namespace engine
