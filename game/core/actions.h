#pragma once
// The actions a player can rebind, the one table the Input service is given
// (InstallServices): what each drives, its default key and pad button, and
// whether it is wanted on foot, in the boat or both. Jump (on foot) and Brake
// (in the boat) are never wanted at once, so they share Space by default.
// Their names ("jump") key the stored controls and scenarios; their captions
// ("Jump") are what the Controls page shows.
#include <array>
#include <optional>
#include <string_view>

#include "engine/input/bindings.h"

namespace game {

struct Action {
  static constexpr engine::ActionId Ahead = 0, Astern = 1, Left = 2, Right = 3, Jump = 4, Sprint = 5, Brake = 6,
                                    Pause = 7;
};
inline constexpr int kActionCount = 8;
// In the order the Controls page lists them.
inline constexpr std::array<engine::ActionId, kActionCount> kActions{
    Action::Ahead, Action::Astern, Action::Left, Action::Right,
    Action::Jump,  Action::Sprint, Action::Brake, Action::Pause};

// The play modes an action is wanted in.
struct PlayMode {
  static constexpr std::uint8_t OnFoot = 1, InBoat = 2;
};

namespace actions_detail {

constexpr engine::BindingTable MakeBindingTable() {
  using engine::Control;
  using engine::PadButton;
  namespace keys = engine::keys;
  constexpr std::uint8_t both = PlayMode::OnFoot | PlayMode::InBoat;
  engine::BindingTable t;
  auto rule = [&t](engine::ActionId a, Control drives, int key, std::optional<PadButton> pad, std::uint8_t wantedIn) {
    t.rules[a] = {drives, key, pad, wantedIn};
  };
  // The stick, the d-pad and the triggers walk and drive: no button of their own.
  rule(Action::Ahead, Control::Ahead, keys::W, std::nullopt, both);
  rule(Action::Astern, Control::Astern, keys::S, std::nullopt, both);
  rule(Action::Left, Control::Left, keys::A, std::nullopt, both);
  rule(Action::Right, Control::Right, keys::D, std::nullopt, both);
  rule(Action::Jump, Control::Jump, keys::Space, PadButton::South, PlayMode::OnFoot);
  rule(Action::Sprint, Control::Sprint, keys::LeftShift, PadButton::West, PlayMode::OnFoot);
  rule(Action::Brake, Control::Brake, keys::Space, PadButton::East, PlayMode::InBoat);
  rule(Action::Pause, Control::Pause, keys::P, PadButton::Start, both);
  t.count = kActionCount;
  return t;
}

constexpr std::array<std::string_view, kActionCount> kNames{"ahead", "astern", "left",  "right",
                                                            "jump",  "sprint", "brake", "pause"};
constexpr std::array<std::string_view, kActionCount> kCaptions{"Ahead", "Astern", "Left",  "Right",
                                                               "Jump",  "Sprint", "Brake", "Pause"};

}  // namespace actions_detail

inline constexpr engine::BindingTable kBindingTable = actions_detail::MakeBindingTable();

inline engine::KeyBindings DefaultKeys() { return engine::DefaultKeys(kBindingTable); }
inline engine::PadBindings DefaultPad() { return engine::DefaultPad(kBindingTable); }

constexpr std::string_view ActionName(engine::ActionId a) { return actions_detail::kNames[a % kActionCount]; }
constexpr std::string_view ActionCaption(engine::ActionId a) { return actions_detail::kCaptions[a % kActionCount]; }

}  // namespace game
