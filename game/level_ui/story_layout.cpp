/*
 * Places and sizes the story box and its text on each enable, taking Driving if the play display's
 * time image is active and Opening otherwise, which includes there being no PlayUI.
 */
#include "game/level_ui/story_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/core/play_state.h"
#include "game/level_ui/play_ui.h"

namespace game {

void StoryLayout::OnEnable() {
  const PlayUI* ui = PlayUI::Instance;
  driving_ = ui && IsActive(ui->TimeImage);
  const Layout& l = driving_ ? Driving : Opening;
  GetTransform().SetLocalPosition({l.at.x, l.at.y, 0});
  if (auto* rect = Owner().GetComponent<engine::UiRect>()) rect->SetSize(l.size);
  if (Words) {
    if (auto* rect = Words->Owner().GetComponent<engine::UiRect>()) rect->SetSize(l.textSize);
    Words->SetFontSize(l.fontSize);
  }
}

}  // namespace game
