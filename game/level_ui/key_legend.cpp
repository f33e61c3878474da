#include "game/level_ui/key_legend.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/i18n/translator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_mirror.h"
#include "engine/ui/ui_rect.h"

namespace game {

namespace {

// Widths on the canvas, from the legend's 16-unit type.
constexpr float kLegendFont = 16.0f, kCharWidth = 9.0f;
// Also the least width of a glyph, so a short label sits on a square.
constexpr float kGlyphHeight = 28.0f;
constexpr float kGap = 8.0f;
constexpr float kItemGap = 16.0f;

engine::Color Rgb(float r, float g, float b) { return {r, g, b, 1}; }

std::string Keys(const engine::KeyBindings& k, std::initializer_list<engine::ActionId> actions) {
  std::string out;
  bool letters = true;
  for (engine::ActionId a : actions) letters = letters && engine::KeyName(k.Of(a)).size() == 1;
  for (engine::ActionId a : actions) out += (out.empty() || letters ? "" : " ") + engine::KeyName(k.Of(a));
  return out;
}

Glyph PadButtonGlyph(std::optional<engine::PadButton> button, engine::PadLayout layout) {
  using engine::PadButton;
  if (!button) return {"glyph_key", ""};
  const PadButton b = *button;
  using engine::PadLayout;
  const std::string label(engine::Label(b, layout));
  const bool face = b == PadButton::South || b == PadButton::East || b == PadButton::West || b == PadButton::North;
  if (!face) return {"glyph_trigger", label};
  if (layout == PadLayout::PlayStation) {
    switch (b) {
      case PadButton::South: return {"glyph_cross", "", {1, 1, 1, 1}, label};
      case PadButton::East: return {"glyph_circle", "", {1, 1, 1, 1}, label};
      case PadButton::West: return {"glyph_square", "", {1, 1, 1, 1}, label};
      default: return {"glyph_triangle", "", {1, 1, 1, 1}, label};
    }
  }
  if (layout == PadLayout::Nintendo) return {"glyph_face", label, Rgb(0.55f, 0.56f, 0.6f)};
  // Xbox's letters keep their colours: A green, B red, X blue, Y yellow.
  switch (b) {
    case PadButton::South: return {"glyph_face", label, Rgb(0.35f, 0.8f, 0.3f)};
    case PadButton::East: return {"glyph_face", label, Rgb(0.95f, 0.3f, 0.28f)};
    case PadButton::West: return {"glyph_face", label, Rgb(0.25f, 0.55f, 1.0f)};
    default: return {"glyph_face", label, Rgb(1.0f, 0.78f, 0.15f)};
  }
}

}  // namespace

Glyph GlyphFor(LegendItem item, engine::InputDevice device, engine::PadLayout layout,
               const engine::KeyBindings& keys, const engine::PadBindings& pad) {
  if (device == engine::InputDevice::Keyboard) {
    switch (item) {
      case LegendItem::Walk: return {"glyph_key", Keys(keys, {Action::Ahead, Action::Left, Action::Astern, Action::Right})};
      case LegendItem::Drive: return {"glyph_key", Keys(keys, {Action::Ahead, Action::Astern})};
      case LegendItem::Steer: return {"glyph_key", Keys(keys, {Action::Left, Action::Right})};
      case LegendItem::Jump: return {"glyph_key", engine::KeyName(keys.Of(Action::Jump))};
      case LegendItem::Sprint: return {"glyph_key", engine::KeyName(keys.Of(Action::Sprint))};
      case LegendItem::Brake: return {"glyph_key", engine::KeyName(keys.Of(Action::Brake))};
      case LegendItem::Pause: return {"glyph_key", engine::KeyName(keys.Of(Action::Pause))};
    }
  }
  const char* triggers = layout == engine::PadLayout::PlayStation ? "R2 L2"
                         : layout == engine::PadLayout::Nintendo  ? "ZR ZL"
                                                                  : "RT LT";
  switch (item) {
    case LegendItem::Walk:
    case LegendItem::Steer: return {"glyph_stick", "", {1, 1, 1, 1}, "Stick"};
    case LegendItem::Drive: return {"glyph_trigger", triggers};
    case LegendItem::Jump: return PadButtonGlyph(pad.Of(Action::Jump), layout);
    case LegendItem::Sprint: return PadButtonGlyph(pad.Of(Action::Sprint), layout);
    case LegendItem::Brake: return PadButtonGlyph(pad.Of(Action::Brake), layout);
    case LegendItem::Pause: return PadButtonGlyph(pad.Of(Action::Pause), layout);
  }
  return {"glyph_key", ""};
}

engine::InputDevice DeviceInHand(const engine::Input& input) {
  return input.PadsConnected() > 0 ? input.LastDevice() : engine::InputDevice::Keyboard;
}

namespace {
// A Latin letter's width in letters of kCharWidth, by its kind in the
// legend's sans type: a German "schwimmen" is far wider than its count of
// letters, a "fill" narrower.
float LatinWidth(char c) {
  if (std::strchr(" ,.:;'!|ijl", c)) return 0.55f;
  if (std::strchr("frtI()-", c)) return 0.72f;
  if (std::strchr("mwMW", c)) return 1.55f;
  if (c >= 'A' && c <= 'Z') return 1.2f;
  return 1.08f;
}

}  // namespace

// By its letters; a wide (Japanese) character takes two, an Arabic letter's
// joined form most of one, an accented Latin one a whole one.
float LegendTextWidth(const std::string& caption, float fontSize) {
  float units = 0;
  for (std::size_t i = 0; i < caption.size();) {
    const unsigned char c = static_cast<unsigned char>(caption[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    units += n == 1 ? LatinWidth(caption[i]) : n == 3 && c >= 0xE3 ? 2.0f : c < 0xD0 ? 1.08f : 0.9f;
    i += n;
  }
  return units * kCharWidth * fontSize / kLegendFont;
}

const char* KeyLegend::CaptionNow(const LegendSlot& slot, const engine::AssistedAxes& latches) {
  switch (slot.item) {
    case LegendItem::Sprint: return latches.SprintLatched() ? "sprint: on" : slot.caption;
    case LegendItem::Brake: return latches.BrakeLatched() ? "brake: on" : slot.caption;
    case LegendItem::Drive:
      return latches.ThrottleLatched() > 0 ? "ahead: on" : latches.ThrottleLatched() < 0 ? "astern: on" : slot.caption;
    default: return slot.caption;
  }
}

namespace {

// An item as laid out: its glyph as wide as its words need, then its caption.
struct Measured {
  Glyph glyph;
  float glyphWidth, captionWidth;
};

Measured MeasureItem(Glyph g, const char* caption, const engine::Translator* tr) {
  // A key's name is drawn translated ("Space" in Arabic is a longer word), so its cap is sized for that.
  const float gw = g.text.empty() ? kGlyphHeight
                                  : std::max(kGlyphHeight, LegendTextWidth(tr ? tr->Translate(std::string_view(g.text))
                                                                           : g.text) + 14);
  const float cw = LegendTextWidth(tr ? tr->Translate(std::string_view(caption)) : std::string(caption));
  return {std::move(g), gw, cw};
}

// The glyph's face and its words, centred at `x` across the line.
void DressGlyph(const LegendSlot& s, const Measured& m, float x, engine::PadLayout layout,
                const std::function<const char*(engine::Vec2)>& faceFor) {
  if (s.glyph) {
    s.glyph->GetTransform().SetLocalPosition({x, 0, 0});
    if (auto* rect = s.glyph->GetComponent<engine::UiRect>()) rect->SetSize({m.glyphWidth, kGlyphHeight});
    if (auto* image = s.glyph->GetComponent<engine::Image>()) {
      const std::string picture = m.glyph.picture;
      const bool worded = picture == "glyph_key" || picture == "glyph_trigger";
      const bool wide = worded && m.glyphWidth > kGlyphHeight * 1.6f && faceFor;
      image->SetPictureName(wide ? faceFor({m.glyphWidth, kGlyphHeight}) : picture);
      // A borrowed face is drawn in greys: a keycap's light, a trigger's dark.
      const engine::Color face = picture == "glyph_key" ? engine::Color{0.93f, 0.95f, 0.98f, 1}
                                                        : engine::Color{0.36f, 0.39f, 0.45f, 1};
      image->SetColor(wide ? face : m.glyph.tint);
    }
  }
  if (s.glyphText) {
    s.glyphText->SetText(m.glyph.text);
    // Dark on keycaps and Xbox's coloured letters, light on the dark pad parts.
    const bool light = std::string(m.glyph.picture) == "glyph_trigger" || layout == engine::PadLayout::Nintendo;
    s.glyphText->SetColor(light && std::string(m.glyph.picture) != "glyph_key" ? engine::Color{1, 1, 1, 1}
                                                                                : engine::Color{0.1f, 0.12f, 0.18f, 1});
    if (auto* rect = s.glyphText->Owner().GetComponent<engine::UiRect>()) rect->SetSize({m.glyphWidth, kGlyphHeight});
  }
}

// The caption, its box centred at `x` across the line.
void PlaceCaption(const LegendSlot& s, const Measured& m, const char* caption, float x) {
  if (!s.captionText) return;
  s.captionText->SetText(caption);
  // Left-aligned in a little more room than it needs, so it never wraps.
  if (auto* rect = s.captionText->Owner().GetComponent<engine::UiRect>()) rect->SetSize({m.captionWidth + 30, 30});
  s.captionText->Owner().GetTransform().SetLocalPosition({x, 0, 0});
}

}  // namespace

void KeyLegend::Refresh() {
  const engine::Input* input = engine::Runtime::Current().FindService<engine::Input>();
  if (!input) return;
  const engine::InputDevice device = DeviceInHand(*input);
  const engine::Translator* tr = engine::Translator::Find(engine::Runtime::Current());
  const engine::AssistedAxes& latches = input->Assisted();
  const Shown now{device,
                  input->Layout(),
                  input->Keys(),
                  input->Bindings(),
                  tr ? tr->Revision() : 0u,
                  {latches.SprintLatched(), latches.BrakeLatched(), latches.ThrottleLatched()}};
  if (shown_ && *shown_ == now) return;
  shown_ = now;

  std::vector<Measured> items;
  std::vector<const char*> captions;
  float total = 0;
  for (const LegendSlot& s : Slots) {
    const char* caption = captions.emplace_back(CaptionNow(s, latches));
    items.push_back(MeasureItem(GlyphFor(s.item, now.device, now.layout, now.keys, now.pad), caption, tr));
    total += items.back().glyphWidth + kGap + items.back().captionWidth;
  }
  total += kItemGap * float(std::max<std::size_t>(items.size(), 1) - 1);
  if (Box)
    if (auto* rect = Box->GetComponent<engine::UiRect>()) rect->SetSize({total + 30, rect->Size().y});
  std::string words;
  for (std::size_t i = 0; i < Slots.size(); ++i)
    words += (words.empty() ? "" : "   ") + items[i].glyph.words + ": " + captions[i];
  if (Words) Words->SetText(words);
  // A right-to-left reader starts at the right: the items' order and each
  // cap-then-words pair are mirrored, and the words (aligned to their reading
  // start, so to the right there) end at their cap instead of running under the next.
  const float across = engine::RightToLeftLayout() ? -1.0f : 1.0f;
  float x = -total * 0.5f;
  for (std::size_t i = 0; i < Slots.size(); ++i) {
    const Measured& m = items[i];
    DressGlyph(Slots[i], m, across * (x + m.glyphWidth * 0.5f), now.layout, FaceFor);
    x += m.glyphWidth + kGap;
    PlaceCaption(Slots[i], m, captions[i], across * (x + (m.captionWidth + 30) * 0.5f));
    x += m.captionWidth + kItemGap;
  }
}

}  // namespace game
