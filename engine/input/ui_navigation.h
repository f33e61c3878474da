#pragma once
// Menus without a pointer: the arrow keys or the pad's d-pad and stick move a
// focus between the buttons and sliders a player could press now (the same
// set a scenario's "press" may reach: active, enabled, interactable and on
// top at their centre through the window's hit test), and confirm presses the
// focused button. Left and right move a focused slider by a tenth of its range
// instead of moving the focus. Back stays the back key, which the menus read
// themselves.
//
// The focus shows (the window draws a ring round it) once a navigation key is
// used and hides again when the pointer presses. A focus whose control can no
// longer be pressed (its panel slid away, a pop-up covers it) is dropped; the
// next key then focuses, without moving or pressing, the panel's first choice
// (a button marked Button::FirstFocus: Resume, Play, the safe answer of a
// dialog), else the control nearest to where it was, else the one nearest the
// middle of the screen. While the player's last input was a key or a pad
// button, that first focus is shown at once as a panel opens, with no key
// press for it.
//
// The game turns it off where the same keys play (a level being driven) and
// on again where panels wait for a choice.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/core/weak_ref.h"
#include "engine/input/input.h"

namespace engine {

class Button;
class GameObject;
class Runtime;
class Slider;

class UiNavigation : public System {
 public:
  static UiNavigation& Of(Runtime& rt);

  void SetEnabled(bool on) { enabled_ = on; }
  // As at the start: no focus, none before it, on. A replay's level starts
  // from here whatever the menus did with the focus.
  void Forget();
  bool Enabled() const { return enabled_; }
  // Where the player's choice lies now (a menu's top panel or pop-up): the
  // focus stays among its controls, so it never wanders onto a panel sliding
  // away. When none of them can be pressed (something the game does not
  // track covers it) every pressable control counts. nullptr: no scope.
  void SetScope(GameObject* scope) { scope_ = scope; }

  // The focused control's object while it can be pressed, else nullptr.
  GameObject* Focused() const;
  bool Visible() const { return visible_ && Focused(); }

  // One navigation key (Up, Down, Left, Right or Confirm; others do nothing).
  // Returns an error text for a scenario: navigation is off, or there is
  // nothing a player could press now.
  std::string Navigate(Key key);

  // What could take the focus now, in drawing order (within the scope of the
  // current runtime's navigation, if it has one).
  static std::vector<GameObject*> Targets();
  // Where a direction key moves the focus from `from` among `targets`:
  // the nearest the way it points, along the way counting once and off to
  // the side twice; nullptr when nothing lies that way.
  static GameObject* Neighbour(const std::vector<GameObject*>& targets, const GameObject* from, Key key);

  void EarlyUpdate() override;

  // Frames the set of controls a player could press must stay the same before
  // a focus shown at once lands on a panel that marks no first choice.
  static constexpr int kSettleFrames = 10;

 private:
  void Focus(GameObject* target);
  bool ShowFocusAtOnce();

  WeakRef<GameObject> focused_;
  WeakRef<GameObject> scope_;
  Vec2 lastAt_{};
  bool hadFocus_ = false;
  bool enabled_ = true;
  bool visible_ = false;
  std::vector<GameObject*> lastTargets_;
  int settled_ = 0;
};

}  // namespace engine
