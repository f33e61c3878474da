#include "engine/front/sdl/text_layout.h"

#include <algorithm>

#include "engine/i18n/bidi.h"

namespace engine {

FontShelf::~FontShelf() {
  for (auto& [key, font] : open_) TTF_CloseFont(font);
}

TTF_Font* FontShelf::Get(Face face, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 4, 256);
  const auto key = std::make_pair(int(face), pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const std::filesystem::path& file = face == Face::Arabic     ? files_.arabic
                                      : face == Face::Japanese ? files_.japanese
                                                               : files_.latin;
  TTF_Font* font = nullptr;
  if (!file.empty())
    font = TTF_OpenFontIndex(file.c_str(), pixelSize, face == Face::Japanese ? files_.japaneseIndex : 0);
  if (!font && face != Face::Latin) font = Get(Face::Latin, pixelSize);
  else if (font) open_[key] = font;
  return font;
}

bool FontShelf::Shapes() {
  if (shapes_ < 0) {
    TTF_Font* f = Get(Face::Latin, 16);
    shapes_ = f && TTF_SetFontDirection(f, TTF_DIRECTION_RTL) == 0 && TTF_SetFontDirection(f, TTF_DIRECTION_LTR) == 0;
  }
  return shapes_ == 1;
}

bool NeedsLayout(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0xD6) {  // U+0590 and above: Hebrew, Arabic, Japanese and beyond
      for (char32_t cp : DecodeUtf8(text))
        if (ScriptOfChar(cp) == CharScript::Arabic || ScriptOfChar(cp) == CharScript::Hebrew ||
            ScriptOfChar(cp) == CharScript::Japanese)
          return true;
      return false;
    }
  return false;
}

namespace {

// `rtlRun`: the char stands in a right-to-left run.
Face FaceOf(FontShelf& fonts, char32_t c, Face main, int px, bool rtlRun) {
  switch (ScriptOfChar(c)) {
    case CharScript::Arabic: return Face::Arabic;
    case CharScript::Japanese: return Face::Japanese;
    case CharScript::Latin: return main == Face::Japanese ? Face::Japanese : Face::Latin;
    default: break;
  }
  // Spaces, digits and signs: the main face where it has them.
  if (main == Face::Arabic) {
    // Between Latin words, or in a number, they go with the Latin face.
    if (!rtlRun) return Face::Latin;
    TTF_Font* arabic = fonts.Get(Face::Arabic, px);
    return arabic && TTF_GlyphIsProvided32(arabic, Uint32(c)) ? Face::Arabic : Face::Latin;
  }
  return main;
}

const char* ScriptTag(std::u32string_view run) {
  for (char32_t c : run) {
    switch (ScriptOfChar(c)) {
      case CharScript::Arabic: return "Arab";
      case CharScript::Hebrew: return "Hebr";
      case CharScript::Japanese: return c >= 0x3040 && c <= 0x30FF ? (c < 0x30A0 ? "Hira" : "Kana") : "Hani";
      case CharScript::Latin: return "Latn";
      default: break;
    }
  }
  return "Zyyy";
}

void Prepare(TTF_Font* font, const LaidRun& run) {
  TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, run.script);
}

// One line's runs, measured, from left to right.
LaidLine LayOutLine(FontShelf& fonts, std::u32string_view line, int px, Face main, bool rtlBase) {
  LaidLine out;
  for (const BidiRun& b : VisualRuns(line, rtlBase)) {
    // Within a run of one direction, a new run wherever the font changes.
    std::vector<LaidRun> pieces;
    for (std::size_t i = b.begin; i < b.end;) {
      const Face face = FaceOf(fonts, line[i], main, px, b.RightToLeft());
      std::size_t j = i + 1;
      while (j < b.end && FaceOf(fonts, line[j], main, px, b.RightToLeft()) == face) ++j;
      LaidRun run;
      const std::u32string_view part = line.substr(i, j - i);
      run.text = EncodeUtf8(part);
      run.face = face;
      run.rightToLeft = b.RightToLeft();
      run.script = ScriptTag(part);
      if (TTF_Font* font = fonts.Get(face, px)) {
        Prepare(font, run);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) run.width = w;
      }
      pieces.push_back(std::move(run));
      i = j;
    }
    // A right-to-left run's pieces stand right to left too.
    if (b.RightToLeft()) std::reverse(pieces.begin(), pieces.end());
    for (LaidRun& r : pieces) out.runs.push_back(std::move(r));
  }
  for (LaidRun& r : out.runs) {
    r.x = out.width;
    out.width += r.width;
  }
  return out;
}

std::u32string_view TrimSpaces(std::u32string_view s) {
  while (!s.empty() && (s.back() == U' ' || s.back() == U'\u3000')) s.remove_suffix(1);
  while (!s.empty() && s.front() == U' ') s.remove_prefix(1);
  return s;
}

// Only the faces the text uses set the line's height.
void TakeLineMetrics(FontShelf& fonts, const std::u32string& all, int px, Face main, bool rtlBase,
                     TextLayout& layout) {
  for (Face f : {Face::Latin, main, Face::Arabic, Face::Japanese}) {
    bool used = f == main;
    for (char32_t c : all) used = used || FaceOf(fonts, c, main, px, rtlBase) == f;
    if (!used) continue;
    if (TTF_Font* font = fonts.Get(f, px)) {
      layout.ascent = std::max(layout.ascent, TTF_FontAscent(font));
      layout.lineSkip = std::max(layout.lineSkip, TTF_FontLineSkip(font));
    }
  }
}

// One paragraph's lines. Greedy: the longest start of what is left that fits,
// broken where the language allows; a piece with no place to break stands
// alone.
void WrapParagraph(FontShelf& fonts, std::u32string_view para, int px, int wrapWidth, Face main, bool rtlBase,
                   std::vector<LaidLine>& lines) {
  while (true) {
    LaidLine whole = LayOutLine(fonts, TrimSpaces(para), px, main, rtlBase);
    if (wrapWidth <= 0 || whole.width <= wrapWidth) {
      lines.push_back(std::move(whole));
      return;
    }
    // The places it may break, and the last of them whose first part fits
    // (widths grow with the part, so a binary search finds it).
    std::vector<std::size_t> breaks;
    for (std::size_t i = 1; i < para.size(); ++i)
      if (MayBreakBetween(para[i - 1], para[i])) breaks.push_back(i);
    std::size_t best = 0;
    LaidLine bestLine;
    std::size_t lo = 0, hi = breaks.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      LaidLine candidate = LayOutLine(fonts, TrimSpaces(para.substr(0, breaks[mid])), px, main, rtlBase);
      if (candidate.width <= wrapWidth) {
        best = breaks[mid];
        bestLine = std::move(candidate);
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (best == 0 && !breaks.empty()) {
      // Not even the first word fits: it stands alone, wider than asked.
      best = breaks[0];
      bestLine = LayOutLine(fonts, TrimSpaces(para.substr(0, best)), px, main, rtlBase);
    }
    if (best == 0) {
      lines.push_back(std::move(whole));
      return;
    }
    lines.push_back(std::move(bestLine));
    para = para.substr(best);
    while (!para.empty() && para.front() == U' ') para.remove_prefix(1);
    if (para.empty()) return;
  }
}

}  // namespace

TextLayout LayOutText(FontShelf& fonts, const std::string& text, int px, int wrapWidth, Face main, bool rtlBase) {
  TextLayout layout;
  const std::u32string all = DecodeUtf8(text);
  TakeLineMetrics(fonts, all, px, main, rtlBase, layout);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    WrapParagraph(fonts, std::u32string_view(all.data() + start, end - start), px, wrapWidth, main, rtlBase,
                  layout.lines);
    start = end + 1;
  }
  for (const LaidLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
  layout.height = int(layout.lines.size()) * layout.lineSkip;
  return layout;
}

SDL_Surface* RenderLayout(FontShelf& fonts, const TextLayout& layout, int px, SDL_Color colour, LineAlign align) {
  if (layout.width <= 0 || layout.height <= 0) return nullptr;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) return nullptr;
  // Clear in the text's own colour, so blended edges keep it instead of
  // darkening towards black.
  SDL_FillRect(target, nullptr, SDL_MapRGBA(target->format, colour.r, colour.g, colour.b, 0));
  const SDL_Color opaque{colour.r, colour.g, colour.b, 255};
  int y = 0;
  for (const LaidLine& line : layout.lines) {
    const int offset = align == LineAlign::Left    ? 0
                       : align == LineAlign::Right ? layout.width - line.width
                                                   : (layout.width - line.width) / 2;
    for (const LaidRun& run : line.runs) {
      TTF_Font* font = fonts.Get(run.face, px);
      if (!font || run.text.empty()) continue;
      Prepare(font, run);
      SDL_Surface* part = TTF_RenderUTF8_Blended(font, run.text.c_str(), opaque);
      if (!part) continue;
      SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_BLEND);
      SDL_Rect at{offset + run.x, y + layout.ascent - TTF_FontAscent(font), part->w, part->h};
      SDL_BlitSurface(part, nullptr, target, &at);
      SDL_FreeSurface(part);
    }
    y += layout.lineSkip;
  }
  return target;
}

}  // namespace engine
