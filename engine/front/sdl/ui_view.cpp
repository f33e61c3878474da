#include "engine/front/sdl/ui_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/front/sdl/painter.h"
#include "engine/front/sdl/picture_cache.h"
#include "engine/front/sdl/text_cache.h"
#include "engine/front/sdl/texture_cache.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/picture_library.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/i18n/translator.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_opacity.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {

// Hover and pressed shades are laid over the finished face, and their alpha sets the strength: 56
// of 255 lightens by about a fifth, 70 darkens by a little over a quarter.
constexpr SDL_Color kHover{255, 255, 255, 56};
constexpr SDL_Color kPressed{0, 0, 0, 70};
// The keys' focus: a white ring with a dark edge, seen on light and dark faces
// and apart from the gold glow that marks a chosen setting.
constexpr SDL_Color kFocusRing{255, 255, 255, 255};
constexpr SDL_Color kFocusEdge{20, 30, 60, 200};
constexpr SDL_Color kDisabled{110, 110, 110, 110};
constexpr SDL_Color kTrack{40, 44, 52, 200};
constexpr SDL_Color kTrackFill{90, 170, 240, 255};
constexpr SDL_Color kKnob{245, 245, 245, 255};

// Finds the first behaviour of type T that is enabled and not destroyed, or null. A disabled one
// is passed over, so a later enabled one of the same type still counts.
template <class T>
const T* Live(const GameObject& obj) {
  for (auto& b : obj.Behaviours())
    if (auto* t = dynamic_cast<const T*>(b.get()); t && !b->IsDestroyed() && b->Enabled()) return t;
  return nullptr;
}

// Searches the whole active subtree below the object, not the object itself. DrawTree uses it to
// leave out the built-in slider look when the slider has images of its own.
bool ChildDrawsImage(const GameObject& obj) {
  for (const GameObject* c : obj.Children())
    if (c->ActiveInHierarchy() && (Live<Image>(*c) || ChildDrawsImage(*c))) return true;
  return false;
}

TextCache::Align Horizontal(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return TextCache::Align::Left;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: return TextCache::Align::Right;
    default: return TextCache::Align::Center;
  }
}

// -1 top, 0 middle, 1 bottom.
TextAlign Mirrored(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: return TextAlign::TopRight;
    case TextAlign::TopRight: return TextAlign::TopLeft;
    case TextAlign::Left: return TextAlign::Right;
    case TextAlign::Right: return TextAlign::Left;
    case TextAlign::BottomLeft: return TextAlign::BottomRight;
    case TextAlign::BottomRight: return TextAlign::BottomLeft;
    default: return a;
  }
}

// How small a text may be made to fit its box, of its own size.
constexpr float kTextFloor = 0.6f;

// -1 top, 0 middle, 1 bottom.
int Vertical(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return -1;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: return 1;
    default: return 0;
  }
}

}  // namespace

struct UiView::Context {
  Painter& painter;
  const CanvasMapping& mapping;
  TextCache& text;
  TextureCache& textures;
  PictureCache& pictures;
  PictureLibrary* library;
  const UiViewState& state;
  std::optional<SDL_FRect> focusBox{};
  // The opacity of the subtree being drawn (ui_opacity.h).
  float alpha = 1;

  SDL_Color Faded(SDL_Color c) const {
    c.a = Uint8(std::lround(float(c.a) * alpha));
    return c;
  }
};

void UiView::Draw(Runtime& runtime, Painter& painter, const CanvasMapping& mapping, TextCache& text,
                  TextureCache& textures, PictureCache& pictures, const UiViewState& state) {
  Context ctx{painter, mapping, text, textures, pictures, runtime.FindService<PictureLibrary>(), state};
  // The interface stays on the canvas; the world may fill the bars beside it.
  const SDL_Rect clip{int(std::floor(mapping.Left())), int(std::floor(mapping.Top())),
                      int(std::ceil(mapping.Width())), int(std::ceil(mapping.Height()))};
  painter.SetClip(&clip);
  for (Scene* scene : {runtime.GetScenes().Active(), &runtime.GetScenes().Persistent()})
    if (scene)
      for (GameObject* root : scene->Roots()) DrawTree(*root, {0, 0}, {1, 1}, 1.0f, ctx);
  // Over everything, so that a sibling drawn later cannot hide where the keys are.
  if (ctx.focusBox) {
    // At scale 1 the width is 4, so the white ring's rectangle starts 4 pixels outside the element
    // and the dark one's 8. The minimum of 2 keeps the ring visible in a small window.
    const float w = std::max(2.0f, 4.0f * mapping.Scale());
    const SDL_FRect b = *ctx.focusBox;
    painter.OutlineRect({b.x - 2 * w, b.y - 2 * w, b.w + 4 * w, b.h + 4 * w}, kFocusEdge, w * 0.75f);
    painter.OutlineRect({b.x - w, b.y - w, b.w + 2 * w, b.h + 2 * w}, kFocusRing, w);
  }
  // Lifts the clip again, or whatever is drawn next with this painter would be cut to the canvas.
  painter.SetClip(nullptr);
}

FittedText FitText(const Text& text, Vec2 rectSize, float px, float growth, TextCache& cache) {
  FittedText f;
  const Translator* translator = cache.GetTranslator();
  f.shown = ShownText(text, translator);
  // Rasterised at the element's own size and scaled with its parents, so a
  // popping panel does not make new textures every frame.
  f.designPx = std::max(4, int(std::lround(text.FontSize() * px * growth)));
  f.box = {int(std::lround(rectSize.x * px * growth)), int(std::lround(rectSize.y * px * growth))};
  f.floorPx = std::min(f.designPx, std::max(int(std::lround(f.designPx * kTextFloor)), 4));
  f.fontPx = f.designPx;
  if (f.box.x <= 0 || f.box.y <= 0 || f.shown.empty()) return f;
  // A text longer than its box (a translation, mostly) is made smaller, down
  // to a floor, rather than run over its box. A text being typed out is
  // fitted whole, so it keeps one size as it grows.
  const std::string whole = text.Revealed() >= 0 && text.GetMessage() && translator
                                ? translator->Translate(*text.GetMessage())
                                : f.shown;
  f.fontPx = cache.FittingSize(whole, f.designPx, f.floorPx, f.box);
  f.fits = cache.Fits(whole, f.fontPx, f.box);
  return f;
}

void UiView::DrawTree(GameObject& obj, Vec2 parentCenter, Vec2 parentScale, float parentGrowth, Context& ctx) {
  if (obj.IsDestroyed() || !obj.ActiveInHierarchy()) return;
  const UiPlacement place = PlacementOf(obj);
  const Vec2 center{parentCenter.x + parentScale.x * place.position.x,
                    parentCenter.y + parentScale.y * place.position.y};
  const Vec2 scale{parentScale.x * place.scale.x, parentScale.y * place.scale.y};
  // What the player's interface scale adds: text is rasterised that much
  // larger, so a grown group reads sharp rather than enlarged.
  const float growth = parentGrowth * place.growth;
  if (scale.x == 0 || scale.y == 0) return;
  const float parentAlpha = ctx.alpha;
  if (const UiOpacity* opacity = Live<UiOpacity>(obj)) ctx.alpha *= opacity->Value();
  if (ctx.alpha <= 0.002f) {
    ctx.alpha = parentAlpha;
    return;
  }
  if (const UiRect* rect = Live<UiRect>(obj)) DrawElement(obj, *rect, center, scale, growth, ctx);
  if (const ParticleEmitter* e = Live<ParticleEmitter>(obj); e && e->Settings().space == ParticleSettings::Space::Canvas)
    DrawParticles(*e, center, scale, ctx);
  for (GameObject* child : obj.Children()) DrawTree(*child, center, scale, growth, ctx);
  ctx.alpha = parentAlpha;
}

// One element's box, then what it carries, in this order: image, button
// shade, slider, text.
void UiView::DrawElement(const GameObject& obj, const UiRect& rect, Vec2 center, Vec2 scale, float growth,
                         Context& ctx) {
  const float px = ctx.mapping.Scale();
  const Vec2 size{std::abs(rect.Size().x * scale.x), std::abs(rect.Size().y * scale.y)};
  const SDL_FPoint topLeft = [&] {
    Vec2 w = ctx.mapping.CanvasToWindow({center.x - size.x * 0.5f, center.y + size.y * 0.5f});
    return SDL_FPoint{w.x, w.y};
  }();
  const SDL_FRect box{topLeft.x, topLeft.y, size.x * px, size.y * px};
  if (&obj == ctx.state.focused) ctx.focusBox = box;

  // A button whose face is a picture is shaded in that picture's shape, not
  // as a rectangle with square corners around a rounded face.
  Face face{nullptr, box};
  if (const Image* image = Live<Image>(obj)) face = DrawImage(*image, box, ctx);
  if (const Button* button = Live<Button>(obj)) DrawButtonShade(*button, face, box, ctx);
  if (const Slider* slider = Live<Slider>(obj); slider && !ChildDrawsImage(obj))
    DrawSlider(*slider, rect.Size().y, box, ctx);
  if (const Text* text = Live<Text>(obj); text && !text->GetText().empty() && text->FontSize() > 0)
    DrawText(*text, rect, box, scale, growth, ctx);
}

UiView::Face UiView::DrawImage(const Image& image, const SDL_FRect& box, Context& ctx) {
  Face face{nullptr, box};
  const SDL_Color tint = ctx.Faded(ToSdl(image.GetColor()));
  const std::shared_ptr<const Sprite>& sprite = image.GetSprite();
  SDL_Texture* texture = sprite && !sprite->Empty() ? ctx.textures.Get(sprite->GetTexture()) : nullptr;
  // A named picture keeps its own proportions, as large as fits the element.
  SDL_FRect fitted = box;
  SDL_Texture* picture = nullptr;
  bool opaquePicture = false;
  const PictureShape* shape = nullptr;
  if (!image.PictureName().empty() && ctx.library && ctx.library->Find(image.PictureName())) {
    const float aspect = float(ctx.library->Aspect(image.PictureName()));
    if (box.w > box.h * aspect) fitted = {box.x + (box.w - box.h * aspect) * 0.5f, box.y, box.h * aspect, box.h};
    else fitted = {box.x, box.y + (box.h - box.w / aspect) * 0.5f, box.w, box.w / aspect};
    picture = ctx.pictures.Get(*ctx.library, image.PictureName(), fitted.w, fitted.h, &opaquePicture, &shape);
  }
  const float fill = image.GetFillMethod() == FillMethod::None ? 1.0f : image.FillAmount();
  if (picture && fill >= 1.0f) face = {picture, fitted};
  if (picture) {
    // Drawn whole, however its sprite would have been cut.
    if (image.GetFillMethod() == FillMethod::Radial) ctx.painter.FillRadial(fitted, fill, tint, picture);
    else if (fill > 0) {
      int tw = 0, th = 0;
      SDL_QueryTexture(picture, nullptr, nullptr, &tw, &th);
      const SDL_Rect source{0, 0, std::max(1, int(std::lround(float(tw) * fill))), th};
      // An opaque picture needs no blending, and the painter knows it hides what is under it.
      ctx.painter.Texture(picture, &source, {fitted.x, fitted.y, fitted.w * fill, fitted.h}, tint, 0,
                          opaquePicture && tint.a == 255, fill >= 1 ? shape : nullptr);
    }
  } else if (image.GetFillMethod() == FillMethod::Radial) {
    SDL_FRect uv{0, 0, 1, 1};
    if (texture) {
      const PixelRect& r = sprite->Rect();
      const float tw = float(sprite->GetTexture()->Width()), th = float(sprite->GetTexture()->Height());
      uv = {float(r.x) / tw, float(r.y) / th, float(r.width) / tw, float(r.height) / th};
    }
    ctx.painter.FillRadial(box, fill, tint, texture, uv);
  } else if (texture) {
    const PixelRect& r = sprite->Rect();
    const SDL_Rect source{r.x, r.y, std::max(1, int(std::lround(float(r.width) * fill))), r.height};
    if (fill > 0) ctx.painter.Texture(texture, &source, {box.x, box.y, box.w * fill, box.h}, tint);
  } else {
    ctx.painter.FillRect({box.x, box.y, box.w * fill, box.h}, tint);
  }
  return face;
}

void UiView::DrawButtonShade(const Button& button, const Face& face, const SDL_FRect& box, Context& ctx) {
  const SDL_Color* shade = !button.Interactable()         ? &kDisabled
                           : &button == ctx.state.pressed ? &kPressed
                           : &button == ctx.state.hovered ? &kHover
                                                          : nullptr;
  if (shade && face.texture) ctx.painter.Texture(face.texture, nullptr, face.rect, ctx.Faded(*shade));
  else if (shade) ctx.painter.FillRect(box, ctx.Faded(*shade));
}

void UiView::DrawSlider(const Slider& slider, float height, const SDL_FRect& box, Context& ctx) {
  const float t = std::clamp(slider.NormalizedValue(), 0.0f, 1.0f);
  // A slider taller than kSliderLook canvas units (a phone's, a finger's
  // height) is drawn as one that tall: the height is there for the finger,
  // and a knob as tall as the press it takes would crowd its row.
  const float drawnH = height > kSliderLook ? box.h * kSliderLook / height : box.h;
  const float trackH = std::max(3.0f, drawnH * 0.3f);
  const SDL_FRect track{box.x, box.y + (box.h - trackH) * 0.5f, box.w, trackH};
  ctx.painter.FillRect(track, kTrack);
  ctx.painter.FillRect({track.x, track.y, track.w * t, track.h}, kTrackFill);
  ctx.painter.FillCircle({box.x + box.w * t, box.y + box.h * 0.5f}, drawnH * 0.5f, kKnob);
}

void UiView::DrawText(const Text& text, const UiRect& rect, const SDL_FRect& box, Vec2 scale, float growth,
                      Context& ctx) {
  const FittedText fitted = FitText(text, rect.Size(), ctx.mapping.Scale(), growth, ctx.text);
  const std::string& shown = fitted.shown;
  const int fontPx = fitted.fontPx;
  const int wrap = fitted.box.x;
  // Right-to-left text starts at the right of its box.
  const TextAlign align = ctx.text.RightToLeft() ? Mirrored(text.Alignment()) : text.Alignment();
  const TextCache::Align h = Horizontal(align);
  TextCache::Entry e = ctx.text.Get(shown, fontPx, ToSdl(text.GetColor()), wrap, h);
  if (!e.texture) return;
  const float w = float(e.width) * std::abs(scale.x) / growth, hgt = float(e.height) * std::abs(scale.y) / growth;
  float x = box.x + (box.w - w) * 0.5f;
  if (h == TextCache::Align::Left) x = box.x;
  if (h == TextCache::Align::Right) x = box.x + box.w - w;
  const int v = Vertical(align);
  const float y = v < 0 ? box.y : v > 0 ? box.y + box.h - hgt : box.y + (box.h - hgt) * 0.5f;
  SDL_Color tint{255, 255, 255, ToSdl(text.GetColor()).a};
  ctx.painter.Texture(e.texture, nullptr, {x, y, w, hgt}, tint);
}

void UiView::DrawParticles(const ParticleEmitter& emitter, Vec2 center, Vec2 scale, Context& ctx) {
  SDL_Texture* dot = ctx.library ? ctx.pictures.Get(*ctx.library, "particle", 32, 32) : nullptr;
  const float px = ctx.mapping.Scale();
  std::vector<Spot> dots;
  for (const Particle& p : emitter.Particles()) {
    const Vec2 w = ctx.mapping.CanvasToWindow({center.x + p.position.x * scale.x, center.y + p.position.y * scale.y});
    const float r = std::max(1.0f, emitter.SizeOf(p) * 0.5f * px * std::abs(scale.x));
    dots.push_back({{w.x, w.y}, r, ToSdl(emitter.ColorOf(p))});
  }
  ctx.painter.Spots(dot, dots);
}

}  // namespace engine
