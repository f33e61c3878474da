#pragma once
// Where the interface hides the world: the canvas boxes (ui_anchor.h's
// CanvasBox, centre origin, y up) of every element the window draws over the
// world view this frame. An element counts when the interface view would put
// something on the canvas for it: an Image with any colour left in its tint and
// fill, or a Text with words at a size. Inactive subtrees, elements at scale 0
// and anything off the canvas count for nothing, as they draw nothing; what
// is drawn wholly inside another counted box adds nothing and is left out.
//
// `except` names subtrees to pass over (a scene's full-screen fades, which
// cover everything by design for their second).
#include <vector>

#include "engine/ui/ui_anchor.h"

namespace engine {

class GameObject;
class Runtime;

std::vector<CanvasBox> InterfaceCovers(Runtime& runtime, const std::vector<const GameObject*>& except = {});

// Whether `point` (canvas units) lies in any of `boxes`, `margin` units in
// from their edges counting as outside (a thing half under a button's rim is
// still seen).
bool UnderAny(const std::vector<CanvasBox>& boxes, Vec2 point, float margin = 0);

}  // namespace engine
