/*
 * Keeps the newest sound captions and draws them on a fixed set of line objects. Enabling
 * registers a listener with SoundManager, which hands each caption to Show; Update drops the lines
 * whose time has passed. Both change shown_ and then call Refresh, the one place that copies it to
 * the widgets.
 */
#include "game/level_ui/caption_strip.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/audio/sound_manager.h"
#include "game/core/assists.h"
#include "game/core/services.h"

namespace game {

namespace {

std::string English(const engine::Message& text, CaptionSide side) {
  if (side == CaptionSide::Left) return "\u25C0 " + text.English();
  if (side == CaptionSide::Right) return text.English() + " \u25B6";
  return text.English();
}

}  // namespace

void CaptionStrip::OnEnable() {
  SoundManager* sound = SoundManager::Instance;
  if (!sound || !CaptionsOn(Rt())) return;
  sound->SetCaptionListener([this](const SoundCaption& caption) { Show(caption); });
  listening_ = true;
  Refresh();
}

void CaptionStrip::OnDisable() {
  // The listener captures this strip, so it has to be cleared when the strip goes off; one that
  // never registered leaves the listener alone.
  if (!listening_) return;
  listening_ = false;
  if (SoundManager* sound = SoundManager::Instance) sound->SetCaptionListener({});
}

void CaptionStrip::Show(const SoundCaption& caption) {
  const double until = Rt().GetClock().RealTime() + std::max(caption.seconds, MinSeconds);
  // Erasing first and inserting at the front moves a repeat to the top with a fresh end time. With
  // three lines, a fourth caption pushes out the bottom one even if it had time left.
  std::erase_if(shown_, [&](const Line& l) { return l.text == caption.text && l.side == caption.side; });
  shown_.insert(shown_.begin(), {caption.text, caption.side, until});
  if (shown_.size() > Lines.size()) shown_.resize(Lines.size());
  Rt().GetEvents().Emit("caption", {{"text", caption.text.English()}, {"side", std::string(ToString(caption.side))}});
  Refresh();
}

void CaptionStrip::Update() {
  if (shown_.empty()) return;
  const double now = Rt().GetClock().RealTime();
  const std::size_t before = shown_.size();
  std::erase_if(shown_, [now](const Line& l) { return l.until <= now; });
  if (shown_.size() != before) Refresh();
}

void CaptionStrip::Refresh() {
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const bool on = i < shown_.size();
    SetActive(Lines[i], on);
    if (!on) continue;
    if (i < Texts.size() && Texts[i]) Texts[i]->SetMessage(shown_[i].text);
    if (i < LeftArrows.size()) SetActive(LeftArrows[i], shown_[i].side == CaptionSide::Left);
    if (i < RightArrows.size()) SetActive(RightArrows[i], shown_[i].side == CaptionSide::Right);
  }
}

std::vector<std::string> CaptionStrip::Shown() const {
  std::vector<std::string> out;
  for (const Line& l : shown_) out.push_back(English(l.text, l.side));
  return out;
}

}  // namespace game
