#pragma once
// Test helpers: a behaviour that records its lifecycle calls into a shared log,
// and a runtime stepped at a fixed frame rate.
#include <string>
#include <vector>

#include "engine/core/runtime.h"

namespace testing_support {

using Calls = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(Calls& log, std::string label = "") : log_(log), label_(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (recordUpdate) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool recordUpdate = false;

 private:
  void Note(const char* what) {
    log_.push_back((label_.empty() ? Owner().Name() : label_) + "." + what);
  }
  Calls& log_;
  std::string label_;
};

// Runs frames of 1/fps seconds of real time.
inline void RunFrames(engine::Runtime& rt, int frames, double fps = 60) {
  for (int i = 0; i < frames; ++i) rt.Frame(1.0 / fps);
}

inline void RunSeconds(engine::Runtime& rt, double seconds, double fps = 60) {
  RunFrames(rt, int(seconds * fps + 0.5), fps);
}

}  // namespace testing_support
