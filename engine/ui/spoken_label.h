#pragma once
// What a control is called when it is spoken (the narrator, game/core/narrator.h),
// where its own caption does not say it: a slider has none, and a button that
// shows only its value ("100 %") is named by the row it stands in, and an
// arrow ("<") by what it steps. The label is English, looked up in the
// player's language as a caption is. The state said after it is the control's
// own caption, or `state`, a text beside it (the quality an arrow steps), when
// given; both live in the same scene.
#include <string>

#include "engine/core/behaviour.h"

namespace engine {

class Text;

class SpokenLabel : public Behaviour {
 public:
  explicit SpokenLabel(std::string label, const Text* state = nullptr) : label_(std::move(label)), state_(state) {}
  const std::string& Label() const { return label_; }
  const Text* State() const { return state_; }

 private:
  std::string label_;
  const Text* state_;
};

}  // namespace engine
