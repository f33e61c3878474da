/*
 * Times each rescue on PlayUI's countdown and shows the gap to the same rescue of the stored best
 * run. Start loads those times into best_; LateUpdate appends this run's to mine_, so equal
 * indexes mean the same rescue in order. A gap waits in pending_ until no fade covers it, then
 * Show displays it. At completion the finish gap is shown, and a new best without assists replaces
 * the stored splits.
 */
#include "game/level_ui/ghost_splits.h"

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/i18n/message.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "game/core/best_times.h"
#include "game/core/catalogue_items.h"
#include "game/core/game_manager.h"
#include "game/core/play_state.h"
#include "game/core/pref_keys.h"
#include "game/level_ui/play_ui.h"

namespace game {

namespace {

constexpr int kMostSplits = 64;

}  // namespace

std::string GhostSplits::SplitWords(int behindMs) { return SplitMessage(behindMs).English(); }

engine::Message GhostSplits::SplitMessage(int behindMs) {
  const engine::DecimalArg seconds{HundredthsText(std::abs(behindMs))};
  // A gap of zero takes the minus sign, matching Show, which colours it as ahead.
  return behindMs > 0 ? engine::Tr("+{1} Sec", seconds) : engine::Tr("-{1} Sec", seconds);
}

void GhostSplits::Start() {
  if (SplitText) SplitText->Owner().SetActive(false);
  const GameManager* gm = GameManager::Instance;
  auto* prefs = Rt().FindService<engine::Preferences>();
  if (!gm || !prefs || !gm->SelectedLevel || !gm->SelectedVehicle) return;
  const std::string& level = gm->SelectedLevel->Name;
  const std::string& boat = gm->SelectedVehicle->Name;
  const int bestMs = BestTimeMs(*prefs, level, boat);
  // The splits carry the best time they were made with; when that differs from the stored best
  // they belong to another run, and best_ stays empty.
  if (bestMs <= 0 || prefs->GetInt(PrefKeys::SplitKey(level, boat, "of"), 0) != bestMs) return;
  const int count = std::min(prefs->GetInt(PrefKeys::SplitKey(level, boat, "count"), 0), kMostSplits);
  for (int i = 1; i <= count; ++i) best_.push_back(prefs->GetInt(PrefKeys::SplitKey(level, boat, std::to_string(i)), 0));
}

void GhostSplits::Show(int behindMs) {
  if (!SplitText) return;
  SplitText->SetMessage(SplitMessage(behindMs));
  SplitText->SetColor(behindMs <= 0 ? kAhead : kBehind);
  SplitText->Owner().SetActive(true);
  shownAt_ = Rt().GetClock().RealTime();
}

bool GhostSplits::Covered() const {
  const PlayState* play = PlayState::Current();
  return play && play->FadeOn();
}

void GhostSplits::LateUpdate() {
  const PlayUI* ui = PlayUI::Instance;
  const GameManager* gm = GameManager::Instance;
  if (!ui || !gm) return;
  const bool assisted = ui->RunAssists().AnyOn();
  if (!LevelOver() && ui->TotalRescued > seenRescued_) {
    // Taking the whole new count makes a jump from 1 to 3 a single entry, which keeps mine_ in
    // step with best_.
    seenRescued_ = ui->TotalRescued;
    mine_.push_back(ui->CountdownElapsedMs());
    const std::size_t i = mine_.size() - 1;
    if (!assisted && i < best_.size()) pending_ = mine_[i] - best_[i];
  }
  // Completed: PlayUI has set the time used and the best it was run against.
  if (!finished_ && LevelOver() && ui->TimeUsedMs > 0) {
    // From here on the timed hide at the end is skipped, so the finish gap stays up.
    finished_ = true;
    // As the complete panel writes the gap: the difference of the two times shown.
    if (!assisted && ui->PreviousBestMs > 0) Show((ui->TimeUsedMs / 10 - ui->PreviousBestMs / 10) * 10);
    auto* prefs = Rt().FindService<engine::Preferences>();
    if (!assisted && ui->IsNewBest && prefs && gm->SelectedLevel && gm->SelectedVehicle) {
      // Flushed with the level's unlock, a moment later.
      const std::string& level = gm->SelectedLevel->Name;
      const std::string& boat = gm->SelectedVehicle->Name;
      // Start reads only up to this count, so higher numbered keys left by a run with more rescues
      // are ignored.
      const int count = std::min(int(mine_.size()), kMostSplits);
      for (int i = 0; i < count; ++i) prefs->SetInt(PrefKeys::SplitKey(level, boat, std::to_string(i + 1)), mine_[std::size_t(i)]);
      prefs->SetInt(PrefKeys::SplitKey(level, boat, "count"), count);
      prefs->SetInt(PrefKeys::SplitKey(level, boat, "of"), std::max(1, ui->TimeUsedMs));
    }
  }
  if (pending_ && !Covered()) {
    Show(*pending_);
    pending_.reset();
  }
  if (shownAt_ >= 0 && !finished_ && Rt().GetClock().RealTime() - shownAt_ > ShowSeconds) {
    shownAt_ = -1;
    if (SplitText) SplitText->Owner().SetActive(false);
  }
}

}  // namespace game
