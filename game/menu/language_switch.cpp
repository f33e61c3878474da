/*
 * Steps the game through the offered languages in list order, wrapping after the last, then
 * rereads the current language to write the caption.
 */
#include "game/menu/language_switch.h"

#include "engine/core/runtime.h"
#include "engine/i18n/languages.h"
#include "engine/ui/text.h"
#include "game/core/language_choice.h"
#include "game/menu/click_sound.h"

namespace game {

void LanguageSwitch::OnLanguageClick() {
  PlayClick();
  engine::Runtime& rt = engine::Runtime::Current();
  const std::string now = CurrentLanguage(rt);
  std::vector<const engine::LanguageInfo*> offered;
  for (const engine::LanguageInfo& l : engine::Languages())
    if (l.offered) offered.push_back(&l);
  // Stays 0 when the current language is not offered, so a press takes the first. With three
  // offered, (2 + 1) % 3 leads from the last to 0.
  std::size_t next = 0;
  for (std::size_t i = 0; i < offered.size(); ++i)
    if (now == offered[i]->code) next = (i + 1) % offered.size();
  ChooseLanguage(rt, offered[next]->code);
  Show();
}

void LanguageSwitch::OnEnable() { Show(); }

void LanguageSwitch::Show() {
  if (!Caption) return;
  Caption->SetText(engine::LanguageOf(CurrentLanguage(engine::Runtime::Current())).nativeName);
  Caption->SetVerbatim(true);
}

}  // namespace game
