/*
 * Turns the menu focus and the toasts into phrases for the voice. LateUpdate builds the focused
 * control's phrase with Describe and speaks only when the control or its phrase differs from the
 * last one, so a changed state is heard without a focus move. PanelTitle supplies the title put in
 * front when the panel changes. Toasts arrive through an event subscription and leave that memory
 * untouched. Both routes end in Say.
 */
#include "game/core/narrator.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/i18n/message.h"
#include "engine/i18n/translator.h"
#include "engine/input/ui_navigation.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/slider.h"
#include "engine/ui/spoken_label.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {

std::string Shown(const engine::Text* text, const engine::Translator* translator) {
  return text ? engine::ShownText(*text, translator) : std::string();
}

// A control's caption: its own text, or its child "Text" (the builders' buttons).
const engine::Text* CaptionOf(const engine::GameObject& control) {
  if (const auto* own = control.GetComponent<engine::Text>()) return own;
  const engine::GameObject* child = control.Find("Text");
  return child ? child->GetComponent<engine::Text>() : nullptr;
}

std::string Translated(const engine::Message& m, const engine::Translator* translator) {
  return translator ? translator->Translate(m) : m.English();
}

}  // namespace

Narrator& Narrator::Install(engine::Runtime& rt, std::shared_ptr<engine::Speech> voice) {
  return rt.AddService(std::make_unique<Narrator>(rt, std::move(voice)));
}

Narrator* Narrator::Find(engine::Runtime& rt) { return rt.FindService<Narrator>(); }

Narrator::Narrator(engine::Runtime& rt, std::shared_ptr<engine::Speech> voice) : rt_(rt), voice_(std::move(voice)) {
  // The store is read only here, so speech starts off when the Preferences service is not yet
  // installed at this point.
  if (const auto* prefs = rt.FindService<engine::Preferences>()) on_ = prefs->GetInt(PrefKeys::SPEECH, 0) != 0;
  toasts_ = rt.GetEvents().Subscribe([this](const engine::Json& e) {
    if (!on_ || !e.contains("type") || e["type"] != "toast" || !e.contains("text") || !e["text"].is_string()) return;
    const engine::Translator* translator = engine::Translator::Find(rt_);
    const std::string english = e["text"].get<std::string>();
    Say(translator ? translator->Translate(english) : english);
  });
}

// The toast handler captures this, so it has to leave the events before the object goes.
Narrator::~Narrator() { rt_.GetEvents().Unsubscribe(toasts_); }

void Narrator::SetOn(bool on) {
  // Reconnects only on the change from off to on. A repeated call with on skips this but still
  // clears the memory below, so the panel title and control are said again.
  if (on && !on_) voice_->Retry();
  on_ = on;
  // What has the focus now is said afresh.
  focus_ = panel_ = nullptr;
  said_.clear();
}

std::string Narrator::Describe(const engine::GameObject& control, const engine::Translator* translator) {
  const auto* label = control.GetComponent<engine::SpokenLabel>();
  std::string name = label ? (translator ? translator->Translate(label->Label()) : label->Label()) : std::string();
  std::string state;
  if (const auto* slider = control.GetComponent<engine::Slider>()) {
    // Rounded to whole percents: 0.596 gives 60. A smaller move that rounds to the same number
    // leaves the phrase equal, and LateUpdate stays quiet.
    const int percent = int(std::lround(slider->NormalizedValue() * 100));
    state = Translated(engine::Tr("{1} %", std::to_string(percent)), translator);
  } else if (label) {
    // With a label the name is already known, so the caption counts as the state unless the label
    // names a text of its own for that.
    state = Shown(label->State() ? label->State() : CaptionOf(control), translator);
  } else if (const engine::Text* caption = CaptionOf(control)) {
    name = Shown(caption, translator);
  } else {
    // A tile of several texts (a level's number, its status, its best time).
    std::vector<engine::Text*> texts;
    // Empty texts are skipped so that no stray comma is spoken: "3", "" and "1:20" become "3,
    // 1:20".
    control.GetComponentsInChildren(texts);
    for (const engine::Text* t : texts) {
      const std::string shown = Shown(t, translator);
      if (shown.empty()) continue;
      name += (name.empty() ? "" : ", ") + shown;
    }
  }
  if (name.empty()) return state;
  return state.empty() ? name : name + ", " + state;
}

std::string Narrator::PanelTitle(const engine::GameObject& control, const engine::Translator* translator,
                                 const engine::GameObject** panel) {
  // The search starts at the parent and climbs, so the nearest ancestor with an active, non-empty
  // title wins. The panel handed back is that ancestor, not the title object.
  for (const engine::GameObject* at = control.Parent(); at; at = at->Parent()) {
    for (const char* path : {"Title", "Dialog/Title", "TitleBanner/Title", "TopBar/Title"}) {
      const engine::GameObject* title = at->Find(path);
      const auto* text = title && title->ActiveInHierarchy() ? title->GetComponent<engine::Text>() : nullptr;
      if (!text || text->GetText().empty()) continue;
      if (panel) *panel = at;
      return Shown(text, translator);
    }
  }
  if (panel) *panel = nullptr;
  return "";
}

void Narrator::LateUpdate() {
  if (!on_) return;
  const engine::UiNavigation& navigation = engine::UiNavigation::Of(rt_);
  const engine::GameObject* focused = navigation.Visible() ? navigation.Focused() : nullptr;
  if (!focused) {
    // Only the focus is forgotten. The panel is kept, so coming back to a control in it says the
    // control without the title.
    focus_ = nullptr;
    return;
  }
  const engine::Translator* translator = engine::Translator::Find(rt_);
  const std::string phrase = Describe(*focused, translator);
  if (focused == focus_ && phrase == said_) return;
  const engine::GameObject* panel = nullptr;
  const std::string title = PanelTitle(*focused, translator, &panel);
  const bool newPanel = panel != panel_;
  focus_ = focused;
  panel_ = panel;
  said_ = phrase;
  // "Settings. Save", "Leave the rescue? Stay".
  const bool stops = !title.empty() && std::string_view(".?!").find(title.back()) != std::string_view::npos;
  Say(newPanel && !title.empty() ? title + (stops ? " " : ". ") + phrase : phrase);
}

// Both pointers are raw and compared by address only. Left uncleared, a new object at a freed
// address could pass for one already announced.
void Narrator::OnDestroyed(engine::GameObject& obj) {
  if (&obj == focus_) focus_ = nullptr;
  if (&obj == panel_) panel_ = nullptr;
}

void Narrator::Say(const std::string& text) {
  if (on_ && !text.empty()) voice_->Say(text);
}

}  // namespace game
