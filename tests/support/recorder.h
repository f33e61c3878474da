/*
 * Appends a "name.Call" entry per lifecycle call to a log the caller owns, so recorders sharing
 * one log show the order of calls across objects; Update is recorded only on request.
 */
#pragma once
// A behaviour that records its lifecycle calls into a shared log.
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "support/frame_stepper.h"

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
    // Without a label, an object named Boat logs "Boat.Awake".
    log_.push_back((label_.empty() ? Owner().Name() : label_) + "." + what);
  }
  // Must outlive the recorder, since OnDestroy still writes to it.
  Calls& log_;
  std::string label_;
};

}  // namespace testing_support
