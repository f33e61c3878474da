/*
 * Fills an outcome panel once, in the first late update that finds its owner active in the
 * hierarchy with a positive x scale, then counts the reward up. Fill takes the level from
 * GameManager, the rescue total from PlayUI and the reward from the text of the Reward label, so
 * these must be final by the time the panel shows. It leaves the target, the words and the start
 * time in members, and LateUpdate runs Count from them until Count puts countFrom_ back to -1.
 */
#include "game/level_ui/outcome_card.h"
#include "engine/i18n/message.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/level_ui/play_ui.h"

namespace game {

namespace {

// Real time keeps the count moving after PlayUI::SetLevelComplete has set the time scale to 0.
double RealNow() { return engine::Runtime::Current().GetClock().RealTime(); }

bool Showing(const engine::GameObject& panel) {
  return panel.ActiveInHierarchy() && panel.GetTransform().LocalScale().x > 0;
}

}  // namespace

void OutcomeCard::LateUpdate() {
  if (!filled_ && Showing(Owner())) Fill();
  // A negative countFrom_ means no count is running.
  if (countFrom_ >= 0) Count();
}

void OutcomeCard::Fill() {
  // Set even when there is no manager or level, so the card is never filled a second time.
  filled_ = true;
  const GameManager* gm = GameManager::Instance;
  const LevelItem* level = gm ? gm->SelectedLevel.get() : nullptr;
  // Ids start at 1: id 3 reads Looks[2]. With no level the id is 0, which finds no look, as does
  // an id past the end.
  const int id = level ? level->Id : 0;
  const LevelLook* look = id >= 1 && std::size_t(id) <= Looks.size() ? &Looks[std::size_t(id - 1)] : nullptr;
  if (LevelText)
    LevelText->SetMessage(look && !look->caption.empty()
                              ? engine::Tr("Level {1}  ·  {2}", std::to_string(id), engine::TextArg(look->caption))
                              : engine::Tr("Level {1}", std::to_string(id)));
  if (Emblem && look) Emblem->SetPictureName(look->picture);

  const int wanted = level ? level->NoOfPassengersToPick : 0;
  const int saved = PlayUI::Instance ? PlayUI::Instance->TotalRescued : 0;
  // Capped by the figures there are: 7 saved with 5 figures shows 5, while the text below still
  // says 7.
  const int shown = std::clamp(std::max(saved, 0), 0, int(SavedFigures.size()));
  // The ones shown stand in a row centred where the builder put the row,
  // as far apart as it put the first two.
  const engine::GameObject* first = SavedFigures.empty() ? nullptr : SavedFigures[0].Get();
  const engine::GameObject* second = SavedFigures.size() < 2 ? nullptr : SavedFigures[1].Get();
  // Measured before the loop moves any figure. With fewer than two it stays 0, and the loop then
  // leaves positions alone.
  const float spacing = first && second ? second->GetTransform().LocalPosition().x - first->GetTransform().LocalPosition().x : 0;
  for (std::size_t i = 0; i < SavedFigures.size(); ++i) {
    SetActive(SavedFigures[i], int(i) < shown);
    if (engine::GameObject* figure = SavedFigures[i].Get(); figure && int(i) < shown && spacing != 0) {
      engine::Vec3 p = figure->GetTransform().LocalPosition();
      // With a spacing of 40, three figures stand at -40, 0 and 40, and two at -20 and 20.
      p.x = spacing * (float(i) - float(shown - 1) * 0.5f);
      figure->GetTransform().SetLocalPosition(p);
    }
  }
  if (SavedText) {
    // A boat pick-up adds two people at once, so the total can pass the number wanted.
    const bool all = saved >= wanted;
    SavedText->SetMessage(all ? engine::TrPlural("{1} person saved", "{1} people saved", (unsigned long)std::max(saved, 0),
                                                 std::to_string(saved))
                              : engine::Tr("{1} of {2} saved", std::to_string(saved), std::to_string(wanted)));
  }

  if (Reward && CountUp) {
    // "300 xp": the number, then what follows it.
    const std::string& line = Reward->GetText();
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    // "300 xp" gives 300 and the suffix " xp". A line with no leading digit gives 0, and the
    // reward then shows without a count.
    target_ = digits > 0 ? std::atoi(line.substr(0, digits).c_str()) : 0;
    suffix_ = line.substr(digits);
    countMessage_ = Reward->GetMessage();
    if (target_ > 0 && CountSeconds > 0) {
      countFrom_ = RealNow();
      Reward->SetEnabled(false);
      CountUp->SetEnabled(true);
      Count();
    } else {
      CountUp->SetEnabled(false);
    }
  }
  if (!ShowSound.empty())
    if (SoundManager* sound = SoundManager::Instance) sound->PlayEffect(ShowSound);
}

void OutcomeCard::Count() {
  const double t = std::clamp((RealNow() - countFrom_) / CountSeconds, 0.0, 1.0);
  // Quick at first, settling on the sum: an ease-out of the count.
  const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
  // With a target of 300, half the time gives 1 - 0.125 = 0.875, and 262.5 rounds to 263.
  const std::string count = std::to_string(int(std::lround(eased * target_)));
  // The sum counts up in the reward's own words ("{1} xp").
  if (countMessage_ && !countMessage_->args.empty()) {
    engine::Message m = *countMessage_;
    m.args[0] = count;
    CountUp->SetMessage(std::move(m));
  } else {
    CountUp->SetText(count + suffix_);
  }
  // The last pass has t clamped to 1, so the full sum is written before the two labels change
  // places.
  if (t < 1) return;
  countFrom_ = -1;
  CountUp->SetEnabled(false);
  Reward->SetEnabled(true);
}

}  // namespace game
