#pragma once
// The captions of the sounds that carry information (sound_captions.h), shown
// while the level plays when the player has asked for them (CaptionsOn): one
// line each, newest at the top, with an arrow on the side a world sound comes
// from, each kept for as long as its sound plays and at least MinSeconds of
// real time. The same caption again (the hold gauge's quarters) renews its line
// rather than filling the strip. Each one shown is reported as a "caption"
// event {text, side}.
//
// The builder puts the strip where it covers no control and no target: along
// the left edge between the top row and the on-screen controls.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/audio/sound_captions.h"
#include "game/core/object_ref.h"

namespace engine {
class Text;
}

namespace game {

class CaptionStrip : public engine::Behaviour {
 public:
  // The lines, top down: each a backdrop with its text and the pointers for
  // a sound heard from the left or the right.
  ObjRefs Lines;
  std::vector<engine::Text*> Texts;
  ObjRefs LeftArrows, RightArrows;
  double MinSeconds = 2.5;

  void Show(const SoundCaption& caption);
  // What each line says now, top down, in English with its side as an arrow
  // ("◀ Danger nearby"), for tests.
  std::vector<std::string> Shown() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Line {
    engine::Message text;
    CaptionSide side;
    double until;
  };
  void Refresh();

  std::vector<Line> shown_;
  bool listening_ = false;
};


}  // namespace game
