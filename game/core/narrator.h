#pragma once
// Spoken menus, for players who cannot see them: with speech on (PrefKeys::SPEECH,
// off by default) the focused control is said with its state ("Music volume,
// 60 %"), the panel's title before it when the focus comes into another panel
// ("Settings. Music volume, 60 %"), the focused control again when its state
// changes ("Ghost: Off"), and each toast; each phrase cuts off the one before.
// What is said is what the player reads, in their language.
//
// It watches the menus' focus (engine/input/ui_navigation.h), so it speaks as
// the player moves with the keys or a pad, in the menu and on the play
// scene's panels alike. The voice is an engine::Speech: speech-dispatcher in
// the game, a recording double in tests. Without a speech service the game
// runs as before and the Assists page says so.
#include <memory>
#include <string>

#include "engine/core/system.h"
#include "engine/core/weak_ref.h"
#include "engine/platform/speech.h"

namespace engine {
class GameObject;
class Runtime;
class Translator;
}  // namespace engine

namespace game {

class Narrator : public engine::System {
 public:
  // Installed with the game's services; reads whether speech is on from the store.
  static Narrator& Install(engine::Runtime& rt, std::shared_ptr<engine::Speech> voice);
  static Narrator* Find(engine::Runtime& rt);

  Narrator(engine::Runtime& rt, std::shared_ptr<engine::Speech> voice);
  ~Narrator() override;

  bool On() const { return on_; }
  // Turns it on or off for this run (the Assists page stores the choice);
  // turning it on connects again if the service was missing.
  void SetOn(bool on);
  engine::Speech& Voice() { return *voice_; }

  // "Music volume, 60 %", "Play", "Game speed, 75 %".
  static std::string Describe(const engine::GameObject& control, const engine::Translator* translator);
  // The title of the panel `control` sits in, and that panel; empty and null
  // where none is found.
  static std::string PanelTitle(const engine::GameObject& control, const engine::Translator* translator,
                                const engine::GameObject** panel = nullptr);

  void LateUpdate() override;
  void OnDestroyed(engine::GameObject& obj) override;

 private:
  void Say(const std::string& text);

  engine::Runtime& rt_;
  std::shared_ptr<engine::Speech> voice_;
  int toasts_ = -1;
  bool on_ = false;
  const engine::GameObject* focus_ = nullptr;
  const engine::GameObject* panel_ = nullptr;
  std::string said_;
};

}  // namespace game
