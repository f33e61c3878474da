#pragma once
// The voice of the spoken menus for tests: it keeps every phrase said, in
// order, instead of saying it, and answers as a running speech service would
// (or as none, when told so).
#include <string>
#include <vector>

#include "engine/platform/speech.h"

namespace testing_support {

class RecordingSpeech : public engine::Speech {
 public:
  explicit RecordingSpeech(bool serviceRuns = true) : runs_(serviceRuns) {}

  bool Available() override { return runs_; }
  void Retry() override { ++retries; }
  std::string Problem() const override { return runs_ ? "" : "no speech service is running"; }
  void Say(const std::string& text) override {
    if (runs_) said.push_back(text);
  }

  std::vector<std::string> said;
  int retries = 0;

 private:
  bool runs_;
};

}  // namespace testing_support
