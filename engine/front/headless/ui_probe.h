#pragma once
// What the headless driver does to the widgets of the loaded scenes: press a
// button, set a slider or find where to hold an on-screen control as a player
// would, report an object's state as a "state" event. Each returns an error
// text naming the object, or empty.
//
// An object is named by its path of names from a root ("Canvas/Pause/Resume"),
// or by its bare name when no other object of the loaded scenes has it.
//
// A press goes where a player's would: to whatever the window's hit test finds
// at the widget's centre on the canvas. A widget hidden at scale 0, covered by a
// panel, a pop-up or an ad, or off the canvas is refused, naming what the press
// would reach instead.
#include <string>

#include "engine/core/math.h"

namespace engine {
class GameObject;
class Runtime;
}

namespace engine::ui_probe {

// The object at `name`, or nullptr with `error` set (unknown, or a bare name
// that several objects share).
GameObject* Resolve(Runtime& rt, const std::string& name, std::string& error);

std::string Click(Runtime& rt, const std::string& name);
// Presses the one button a player could press now whose operation is
// `operation` ("OnBackClicked 2"); none or several is an error.
std::string PressOperation(Runtime& rt, const std::string& operation);
std::string SetSlider(Runtime& rt, const std::string& name, float value);
// The canvas point at which to hold the one on-screen hold button a player
// could hold now that does `action` (Ahead, Astern, Left, Right, Brake, Jump,
// Sprint); none or several is an error.
std::string HoldPoint(Runtime& rt, const std::string& action, Vec2& at);
std::string ReportState(Runtime& rt, const std::string& name);

}  // namespace engine::ui_probe
