#pragma once
// Which element a pointer press at a canvas point reaches. Elements are drawn
// parent before children and siblings in order, so the last drawn is on top.
// The press goes to the topmost element under the point that catches presses
// (a Button, a Slider, or an Image that is a raycast target, each active and
// enabled, on an element with a UiRect), skipping inactive subtrees and
// elements scaled to nothing. From there it goes up to the nearest Button or
// Slider; one that is not interactable swallows the press. So a panel's
// background keeps presses from the menu under it, and pressing a button's
// icon presses the button. A point off the canvas (in a letterbox border)
// reaches nothing, whatever is drawn out there.
//
// The window's pointer and the headless driver both ask HitTest(canvasPoint),
// so a scenario can press only what a player could press.
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Button;
class GameObject;
class Slider;

struct UiHit {
  GameObject* object = nullptr;  // the element that caught the press
  Button* button = nullptr;      // set when it reaches an interactable button
  Slider* slider = nullptr;      // set when it reaches an interactable slider
};

// Edges count as on the canvas.
bool OnCanvas(Vec2 canvasPoint);

// Among `roots` (drawn in that order) and their subtrees.
UiHit HitTest(const std::vector<GameObject*>& roots, Vec2 canvasPoint);
// In the current runtime: the active scene, then the objects that survive
// loads, which draw on top.
UiHit HitTest(Vec2 canvasPoint);

Button* ButtonAt(Vec2 canvasPoint);
Slider* SliderAt(Vec2 canvasPoint);
// Presses the button there; returns whether its actions ran.
bool ClickAt(Vec2 canvasPoint);

}  // namespace engine
