#include "game/level_ui/tutorial_words.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/i18n/message.h"
#include "engine/i18n/translator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace game {

namespace {

// The hint's picture as the card shows it: a keycap as wide as its words, a
// pad's button or stick in its square.
constexpr float kIconSide = 104, kKeyHeight = 74, kKeyFont = 34;
constexpr engine::Color kKeyFace{0.93f, 0.95f, 0.98f, 1}, kTriggerFace{0.36f, 0.39f, 0.45f, 1};
constexpr engine::Color kDarkLabel{0.1f, 0.12f, 0.18f, 1}, kLightLabel{1, 1, 1, 1};

LegendItem ItemOf(TutorialTopic topic) {
  switch (topic) {
    case TutorialTopic::Walk: return LegendItem::Walk;
    case TutorialTopic::Sprint: return LegendItem::Sprint;
    case TutorialTopic::Jump: return LegendItem::Jump;
  }
  return LegendItem::Walk;
}

// Key names and pad labels are texts of their own (the Controls page's), so a
// language writes them its way inside the sentence.
engine::Message DesktopWords(TutorialTopic topic, engine::InputDevice device, const Glyph& glyph,
                             const engine::KeyBindings& keys) {
  const bool pad = device == engine::InputDevice::Pad;
  auto key = [&](engine::ActionId a) { return engine::TextArg(engine::KeyName(keys.Of(a))); };
  auto named = [&](engine::ActionId a) { return pad ? engine::TextArg(glyph.words) : key(a); };
  switch (topic) {
    // The four keys kept together on one line (no-break spaces).
    case TutorialTopic::Walk:
      return pad ? engine::Tr("Push the stick to walk and swim")
                 : engine::Tr("Walk and swim with {1} {2} {3} {4} or the arrows", key(Action::Ahead), key(Action::Left),
                              key(Action::Astern), key(Action::Right));
    case TutorialTopic::Sprint: return engine::Tr("Hold {1} to run faster", named(Action::Sprint));
    case TutorialTopic::Jump: return engine::Tr("Press {1} to leap over obstacles", named(Action::Jump));
  }
  return engine::Tr("");
}

}  // namespace

const char* TutorialWords::TouchWords(TutorialTopic topic) {
  switch (topic) {
    case TutorialTopic::Walk: return "Drag the joystick to walk and swim";
    case TutorialTopic::Sprint: return "Hold Sprint to run faster";
    case TutorialTopic::Jump: return "Tap Jump to leap over obstacles";
  }
  return "";
}

void TutorialWords::Refresh() {
  if (!Desktop) return;
  const engine::Input* input = engine::Runtime::Current().FindService<engine::Input>();
  if (!input) return;
  const Shown now{DeviceInHand(*input), input->Layout(), input->Keys(), input->Bindings()};
  if (shown_ && *shown_ == now) return;
  shown_ = now;
  const engine::Translator* tr = engine::Translator::Find(engine::Runtime::Current());
  for (const TutorialHint& h : Hints) {
    const Glyph glyph = GlyphFor(ItemOf(h.topic), now.device, now.layout, now.keys, now.pad);
    if (h.words) h.words->SetMessage(DesktopWords(h.topic, now.device, glyph, now.keys));
    if (h.extra) h.extra->SetActive(false);
    if (!h.icon) continue;
    const std::string picture = glyph.picture;
    const bool worded = picture == "glyph_key" || picture == "glyph_trigger";
    // As wide as the key's name reads in the player's language ("Leertaste", not "Space").
    const std::string shownText = tr ? tr->Translate(std::string_view(glyph.text)) : glyph.text;
    const float width = worded ? std::max(kIconSide, LegendTextWidth(shownText, kKeyFont) + 30) : kIconSide;
    const engine::Vec2 size{width, worded ? kKeyHeight : kIconSide};
    if (auto* rect = h.icon->Owner().GetComponent<engine::UiRect>()) rect->SetSize(size);
    // A keycap or trigger wider than its square wears the scene's rounded face of that width.
    const bool wide = worded && width > kIconSide && FaceFor;
    h.icon->SetPictureName(wide ? FaceFor(size) : picture);
    h.icon->SetColor(wide ? (picture == "glyph_key" ? kKeyFace : kTriggerFace) : glyph.tint);
    if (h.iconText) {
      h.iconText->SetText(glyph.text);
      const bool light = picture == "glyph_trigger" || (now.layout == engine::PadLayout::Nintendo && picture != "glyph_key");
      h.iconText->SetColor(light ? kLightLabel : kDarkLabel);
      if (auto* rect = h.iconText->Owner().GetComponent<engine::UiRect>()) rect->SetSize(size);
    }
  }
}

}  // namespace game
