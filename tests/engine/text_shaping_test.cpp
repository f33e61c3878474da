// links: rb_game rb_front_sdl
// Arabic and Japanese drawn through the window's text path come out as
// HarfBuzz shapes them: the runs in reading order with their direction, each
// run as many glyphs and as wide as HarfBuzz makes it with that font,
// direction and script (an Arabic word joined, with its lam-alef ligature),
// and Japanese in a Japanese face. A build whose SDL_ttf does not shape fails.
// HarfBuzz is opened from the system here, as the reference.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdint>

#include "engine/core/system_library.h"
#include "engine/front/sdl/font_finder.h"
#include "engine/front/sdl/text_cache.h"
#include "engine/front/sdl/text_layout.h"
#include "engine/i18n/bidi.h"

namespace {

// The few HarfBuzz calls needed, with their C types.
struct HarfBuzz {
  struct GlyphInfo {
    std::uint32_t codepoint, mask, cluster, var1, var2;
  };
  struct GlyphPosition {
    std::int32_t xAdvance, yAdvance, xOffset, yOffset, var;
  };
  engine::SystemLibrary lib{"libharfbuzz.so.0"};
  void* (*blobFromFile)(const char*) = nullptr;
  void* (*faceCreate)(void*, unsigned) = nullptr;
  void* (*fontCreate)(void*) = nullptr;
  void (*fontSetScale)(void*, int, int) = nullptr;
  void* (*bufferCreate)() = nullptr;
  void (*bufferAddUtf8)(void*, const char*, int, unsigned, int) = nullptr;
  void (*bufferSetDirection)(void*, int) = nullptr;
  std::uint32_t (*scriptFromString)(const char*, int) = nullptr;
  void (*bufferSetScript)(void*, std::uint32_t) = nullptr;
  void (*shape)(void*, void*, const void*, unsigned) = nullptr;
  GlyphInfo* (*infos)(void*, unsigned*) = nullptr;
  GlyphPosition* (*positions)(void*, unsigned*) = nullptr;
  void (*bufferDestroy)(void*) = nullptr;
  void (*fontDestroy)(void*) = nullptr;
  void (*faceDestroy)(void*) = nullptr;
  void (*blobDestroy)(void*) = nullptr;

  HarfBuzz() {
    lib.Bind(blobFromFile, "hb_blob_create_from_file");
    lib.Bind(faceCreate, "hb_face_create");
    lib.Bind(fontCreate, "hb_font_create");
    lib.Bind(fontSetScale, "hb_font_set_scale");
    lib.Bind(bufferCreate, "hb_buffer_create");
    lib.Bind(bufferAddUtf8, "hb_buffer_add_utf8");
    lib.Bind(bufferSetDirection, "hb_buffer_set_direction");
    lib.Bind(scriptFromString, "hb_script_from_string");
    lib.Bind(bufferSetScript, "hb_buffer_set_script");
    lib.Bind(shape, "hb_shape");
    lib.Bind(infos, "hb_buffer_get_glyph_infos");
    lib.Bind(positions, "hb_buffer_get_glyph_positions");
    lib.Bind(bufferDestroy, "hb_buffer_destroy");
    lib.Bind(fontDestroy, "hb_font_destroy");
    lib.Bind(faceDestroy, "hb_face_destroy");
    lib.Bind(blobDestroy, "hb_blob_destroy");
  }

  struct Shaped {
    std::vector<std::uint32_t> glyphs;  // glyph ids, in drawing order
    std::vector<std::uint32_t> clusters;
    int width = 0;                      // pixels
  };
  Shaped Shape(const std::filesystem::path& file, unsigned index, int px, const std::string& text, bool rtl,
               const char* script) {
    Shaped out;
    void* blob = blobFromFile(file.c_str());
    void* face = faceCreate(blob, index);
    void* font = fontCreate(face);
    fontSetScale(font, px * 64, px * 64);
    void* buffer = bufferCreate();
    bufferAddUtf8(buffer, text.c_str(), int(text.size()), 0, int(text.size()));
    bufferSetDirection(buffer, rtl ? 5 : 4);  // HB_DIRECTION_RTL, HB_DIRECTION_LTR
    bufferSetScript(buffer, scriptFromString(script, 4));
    shape(font, buffer, nullptr, 0);
    unsigned n = 0, m = 0;
    const GlyphInfo* info = infos(buffer, &n);
    const GlyphPosition* pos = positions(buffer, &m);
    long advance = 0;
    for (unsigned i = 0; i < n; ++i) {
      out.glyphs.push_back(info[i].codepoint);
      out.clusters.push_back(info[i].cluster);
      advance += pos[i].xAdvance;
    }
    out.width = int((advance + 32) / 64);
    bufferDestroy(buffer);
    fontDestroy(font);
    faceDestroy(face);
    blobDestroy(blob);
    return out;
  }
};

struct Rig {
  engine::TextCache cache{nullptr, Find("DejaVuSans.ttf")};
  HarfBuzz hb;
  static std::filesystem::path Find(const char* name) {
    std::string error;
    return engine::FindFont(name, engine::FontSearchFolders(), error);
  }
  Rig() {
    EXPECT_TRUE(cache.Open()) << cache.Error();
    EXPECT_TRUE(hb.lib.Usable()) << hb.lib.Error();
  }
};

constexpr int kPx = 32;

TEST(TextShaping, AnArabicLineWithANumberAndALatinNameStandsInReadingOrderAndIsShapedAsHarfBuzzShapesIt) {
  Rig r;
  engine::FontShelf& shelf = r.cache.Shelf();
  ASSERT_FALSE(shelf.Files().arabic.empty()) << "Noto Sans Arabic (fonts-noto-core) is not installed";
  ASSERT_TRUE(shelf.Shapes()) << "SDL_ttf was built without HarfBuzz: Arabic would be drawn unjoined";
  // "Level 3: Surf Scout, peace" read right to left.
  const std::string sample = "المرحلة 3: Surf Scout لا سلام";
  const engine::TextLayout layout = engine::LayOutText(shelf, sample, kPx, 0, engine::Face::Arabic, true);
  ASSERT_EQ(layout.lines.size(), 1u);
  std::vector<std::string> order;
  for (const engine::LaidRun& run : layout.lines[0].runs)
    order.push_back(std::string(run.rightToLeft ? "<" : ">") + run.text);
  // On screen from the left: the last words first, the Latin name and the
  // number each left to right, the first word at the right.
  const std::vector<std::string> expected = {"< لا سلام", ">Surf Scout", "<: ", ">3", "<المرحلة "};
  ASSERT_EQ(order.size(), expected.size()) << testing::PrintToString(order);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(order[i], expected[i]) << i;
  for (const engine::LaidRun& run : layout.lines[0].runs) {
    if (run.face != engine::Face::Arabic || run.text.find("سلام") == std::string::npos) continue;
    const HarfBuzz::Shaped joined = r.hb.Shape(shelf.Files().arabic, 0, kPx, run.text, true, "Arab");
    const std::size_t letters = engine::DecodeUtf8(run.text).size();
    EXPECT_LT(joined.glyphs.size(), letters) << "lam-alef is one glyph when shaped";
    // Each letter alone takes its isolated form: wider than the joined word.
    int isolated = 0;
    for (char32_t c : engine::DecodeUtf8(run.text))
      isolated += r.hb.Shape(shelf.Files().arabic, 0, kPx, engine::EncodeUtf8(std::u32string(1, c)), true, "Arab").width;
    ASSERT_NE(isolated, joined.width);
    EXPECT_NEAR(run.width, joined.width, 2) << "the game's run is as wide as HarfBuzz's joined shape";
    // HarfBuzz lays a right-to-left run out from its last letter: the
    // clusters fall along the glyphs.
    ASSERT_GE(joined.clusters.size(), 2u);
    EXPECT_GT(joined.clusters.front(), joined.clusters.back());
    // The pixels: SDL_ttf draws the run as wide as it measured it.
    TTF_Font* font = shelf.Get(engine::Face::Arabic, kPx);
    TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(font, "Arab");
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, run.text.c_str(), {255, 255, 255, 255});
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->w, joined.width, 2);
    SDL_FreeSurface(drawn);
  }
}

TEST(TextShaping, JapaneseIsDrawnInAJapaneseFaceGlyphForCharacterAndBreaksWhereJapaneseBreaks) {
  Rig r;
  engine::FontShelf& shelf = r.cache.Shelf();
  ASSERT_FALSE(shelf.Files().japanese.empty()) << "no Japanese font (fonts-noto-cjk) is installed";
  TTF_Font* font = shelf.Get(engine::Face::Japanese, kPx);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(TTF_FontFaceFamilyName(font), "Noto Sans CJK JP") << "Han characters in their Japanese forms";
  const std::string sample = "救助に向かっています。";
  const engine::TextLayout layout = engine::LayOutText(shelf, sample, kPx, 0, engine::Face::Japanese, false);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].runs.size(), 1u);
  const engine::LaidRun& run = layout.lines[0].runs[0];
  EXPECT_FALSE(run.rightToLeft);
  const HarfBuzz::Shaped shaped =
      r.hb.Shape(shelf.Files().japanese, unsigned(shelf.Files().japaneseIndex), kPx, run.text, false, run.script);
  EXPECT_EQ(shaped.glyphs.size(), engine::DecodeUtf8(sample).size());
  for (std::size_t i = 1; i < shaped.clusters.size(); ++i) EXPECT_LT(shaped.clusters[i - 1], shaped.clusters[i]);
  EXPECT_NEAR(run.width, shaped.width, 2);
  // Wrapped narrow, no line begins with 。 or a small kana, and no line is
  // wider than asked.
  const engine::TextLayout narrow = engine::LayOutText(shelf, sample, kPx, kPx * 4, engine::Face::Japanese, false);
  ASSERT_GT(narrow.lines.size(), 2u);
  for (const engine::LaidLine& line : narrow.lines) {
    ASSERT_FALSE(line.runs.empty());
    const std::u32string text = engine::DecodeUtf8(line.runs.front().text);
    EXPECT_NE(text.front(), U'。');
    EXPECT_NE(text.front(), U'っ');
    EXPECT_LE(line.width, kPx * 4);
  }
}

TEST(Bidi, RunsOfMixedTextAreOrderedAsTheyAreRead) {
  struct Case {
    std::u32string line;
    bool rtl;
    std::u32string visual;
  } cases[] = {
      {U"abc", false, U"abc"},
      {U"אבג", true, U"גבא"},
      {U"אב 12 ג", true, U"ג 12 בא"},
      {U"אב Surf Scout ג", true, U"ג Surf Scout בא"},
      // A number after Hebrew or Arabic goes with it (W2, N1), as in every
      // bidi renderer: "Level 3 בא" on screen.
      {U"Level אב 3", false, U"Level 3 בא"},
      // The brackets are reversed with their run; HarfBuzz draws a bracket of
      // a right-to-left run mirrored, so they still open and close the word.
      {U"(אב)", true, U")בא("},
      // A separator between digits belongs to the number (W4).
      {U"0/1", true, U"0/1"},
      {U"א 03:16", true, U"03:16 א"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::VisualOrder(c.line, c.rtl), c.visual) << engine::EncodeUtf8(c.line);
}

// In Arabic a text reads right to left where it holds a letter; signs and
// numbers alone keep their order, so the rescue counter's "+1" and a split's
// "-3.13" read as they do everywhere.
TEST(Bidi, ATextOfSignsAndNumbersAloneReadsAsWritten) {
  const struct {
    std::u32string text;
    bool rtlLanguage, readsRightToLeft;
    std::u32string visual;
  } cases[] = {
      {U"+1", true, false, U"+1"},
      {U"-3.13", true, false, U"-3.13"},
      {U"04:53", true, false, U"04:53"},
      {U"<", true, false, U"<"},
      {U"\u0645 22", true, true, U"22 \u0645"},
      {U"WASD", true, true, U"WASD"},
      {U"\u0645", false, false, U"\u0645"},
  };
  for (const auto& c : cases) {
    const bool rtl = engine::ReadsRightToLeft(c.text, c.rtlLanguage);
    EXPECT_EQ(rtl, c.readsRightToLeft) << engine::EncodeUtf8(c.text);
    EXPECT_EQ(engine::VisualOrder(c.text, rtl), c.visual) << engine::EncodeUtf8(c.text);
  }
}

}  // namespace
