#pragma once
// What the headless driver does to the widgets at a path of object names: press a
// button, set a slider, report an object's state as a "state" event. Each returns
// an error text naming the path, or empty.
#include <string>

namespace engine {
class Runtime;
}

namespace engine::ui_probe {

std::string Click(Runtime& rt, const std::string& path);
std::string SetSlider(Runtime& rt, const std::string& path, float value);
std::string ReportState(Runtime& rt, const std::string& path);

}  // namespace engine::ui_probe
