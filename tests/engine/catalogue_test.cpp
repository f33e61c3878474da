// The catalogue reader and the lookup: gettext's .po syntax, plural rules of
// the languages we have, placeholders a translation moves, faults named by
// file and line, and English whenever a translation is missing (logged once).
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/runtime.h"
#include "engine/i18n/catalogue.h"
#include "engine/i18n/catalogue_check.h"
#include "engine/i18n/languages.h"
#include "engine/i18n/plural_forms.h"
#include "engine/i18n/translator.h"
#include "engine/ui/text.h"
#include "support/event_recorder.h"
#include "support/temp_dir.h"

namespace {

using engine::Catalogue;

// Feeds small .po and .pot texts to the parser, the checker and the translator, and compares the
// forms, fault messages and shown strings that come out. The plural rule is tested on its own
// first, then as part of a parsed catalogue, and last through a translator that reads its
// catalogues from a temporary folder. Parse returns the catalogue and reports its faults through a
// vector passed in. The German text serves both the parser test and the translator rig, so an edit
// to it can break expectations in both.
constexpr const char* kArabicRule =
    "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5);";

// The numbers sit at the borders of the rules. In the Arabic one, 100 and 102 leave 0 and 2 when
// divided by 100, below both ranges, and end at form 5, while 103 leaves 3 and takes form 3. In
// the last rule 11 ends in 1 but n%100!=11 shuts it out, so it falls through to form 2.
TEST(PluralForms, TheRulesOfOurLanguagesPickTheirForms) {
  struct Case {
    const char* rule;
    std::vector<std::pair<unsigned long, int>> forms;
  } cases[] = {
      {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
      {"nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
      {kArabicRule, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}, {111, 4}}},
      {"nplurals=3; plural=n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2;",
       {{1, 0}, {11, 2}, {22, 1}, {25, 2}}},
  };
  for (const Case& c : cases) {
    engine::PluralForms p;
    std::string error;
    ASSERT_TRUE(engine::PluralForms::Parse(c.rule, p, error)) << c.rule << ": " << error;
    for (auto [n, form] : c.forms) EXPECT_EQ(p.FormFor(n), form) << c.rule << " n=" << n;
  }
}

TEST(PluralForms, ABrokenRuleIsRefusedWithWhereAndAFormOutOfRangeIsTheFirst) {
  for (const char* bad : {"nplurals=2; plural=(n != ;", "nplurals=x; plural=n;", "plural=n;", "nplurals=2; plural=n ? 1;",
                          "nplurals=2; plural=((((((((((((((((((((((((((((((((((((((((((((((((((((n))))))))))))))))))))))))))))))))))))))))))))))))))));"}) {
    engine::PluralForms p;
    std::string error;
    EXPECT_FALSE(engine::PluralForms::Parse(bad, p, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  engine::PluralForms p;
  std::string error;
  // The rule parses, because the fault shows only once a number is put in: n=1 gives 6 where
  // nplurals=2 allows 0 and 1.
  ASSERT_TRUE(engine::PluralForms::Parse("nplurals=2; plural=n+5;", p, error));
  EXPECT_EQ(p.FormFor(1), 0) << "a rule that names a form beyond nplurals falls back to the first";
}

constexpr const char* kGerman = R"po(# a translator's note
msgid ""
msgstr ""
"Language: de\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

#: somewhere
msgid "Play"
msgstr "Spielen"

msgctxt "pad"
msgid "Back"
msgstr "Zurück-Taste"

msgid "Back"
msgstr "Zurück"

msgid "Level {1} of {2}"
msgstr "{2} Level, Nummer {1}"

msgid "{1} person saved"
msgid_plural "{1} people saved"
msgstr[0] "{1} Person gerettet"
msgstr[1] "{1} Personen "
"gerettet"

#, fuzzy
msgid "Quit"
msgstr "Beenden?"

msgid "Stay"
msgstr ""
)po";

TEST(Catalogue, ReadsEntriesContextsPluralsAndContinuedStrings) {
  std::vector<std::string> errors;
  const Catalogue c = Catalogue::Parse(kGerman, "de.po", errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(c.Language(), "de");
  EXPECT_EQ(c.Find("", "Play")->forms[0], "Spielen");
  EXPECT_EQ(c.Find("", "Play")->line, 8);
  EXPECT_EQ(c.Find("pad", "Back")->forms[0], "Zurück-Taste");
  EXPECT_EQ(c.Find("", "Back")->forms[0], "Zurück");
  // Continued strings are joined with nothing between them; the space comes from the end of the
  // first.
  EXPECT_EQ(c.Find("", "{1} person saved")->forms[1], "{1} Personen gerettet");
  // Find still returns a fuzzy or empty entry, so finding one does not mean there is text to show;
  // Translated() decides that.
  EXPECT_FALSE(c.Find("", "Quit")->Translated()) << "fuzzy is no translation";
  EXPECT_FALSE(c.Find("", "Stay")->Translated());
}

TEST(Catalogue, EachFaultNamesTheFileAndLine) {
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"msgid \"a\"\nmsgstr \"b\n", "x.po:2: msgstr: expected a quoted string"},
      {"msgid \"a\"\nmsgstr \"b\"\nmsgid \"a\"\nmsgstr \"c\"\n", "x.po:3: msgid \"a\" given twice"},
      {"msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"c\"\n", "x.po:1: msgid \"a\" has no msgstr"},
      {"msgstr \"c\"\n", "x.po:1: msgstr without a msgid before it"},
      {"msgid \"a\"\nmsgstr \"\\q\"\n", "x.po:2: msgstr: an unknown escape \\q"},
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr \"b\"\n", "x.po:3: msgid \"a\" has a msgid_plural and needs msgstr[N]"},
      {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n ?;\\n\"\n", "x.po:1: Plural-Forms: plural:"},
      {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"\n", "x.po:1: msgid \"a\" has 1 plural forms, the header says 2"},
      {"msgd \"a\"\n", "x.po:1: unknown keyword \"msgd\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    Catalogue::Parse(c.text, "x.po", errors);
    ASSERT_FALSE(errors.empty()) << c.text;
    // Compares only as much as the expected text holds, so the Plural-Forms case can leave out the
    // rule parser's own words after "plural:".
    EXPECT_EQ(errors.front().substr(0, std::string(c.fault).size()), c.fault) << errors.front();
  }
}

TEST(CatalogueCheck, AMissingKeyOrAMovedPlaceholderIsNamedWithFileLineAndKey) {
  std::vector<std::string> errors;
  const Catalogue pot = Catalogue::Parse(
      "msgid \"Play\"\nmsgstr \"\"\n\nmsgid \"Best {1}\"\nmsgstr \"\"\n\nmsgid \"Gone\"\nmsgstr \"\"\n\n"
      "msgid \"{1} saved\"\nmsgid_plural \"{1} saved all\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n",
      "rescue-boat.pot", errors);
  const Catalogue po = Catalogue::Parse(
      "msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n"
      "msgid \"Play\"\nmsgstr \"\"\n\nmsgid \"Best {1}\"\nmsgstr \"Bestzeit {2}\"\n\n"
      "msgid \"{1} saved\"\nmsgid_plural \"{1} saved all\"\nmsgstr[0] \"einer gerettet\"\nmsgstr[1] \"{1} gerettet\"\n\n"
      "msgid \"Extra\"\nmsgstr \"Mehr\"\n",
      "de.po", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  const engine::CatalogueReport r = engine::CheckCatalogue(pot, po);
  // Asserted first because the lines below index into the faults. Their order is part of the
  // check: the template's entries in turn, then what only the translation has.
  ASSERT_EQ(r.faults.size(), 3u);
  EXPECT_EQ(r.faults[0], "de.po:7: msgid \"Best {1}\": the translation has placeholders {2}, the English {1}");
  EXPECT_EQ(r.faults[1].substr(0, 48), "de.po: msgid \"Gone\" is missing (rescue-boat.pot:");
  EXPECT_EQ(r.faults[2].substr(0, 38), "de.po:15: msgid \"Extra\" is not in the ");
  ASSERT_EQ(r.untranslated.size(), 1u) << "a plural's one form may leave its number out; an empty one is untranslated";
  EXPECT_EQ(r.untranslated[0], "de.po:4: msgid \"Play\"");
}

// Country, encoding and letter case do not count, so de_AT.UTF-8 gives "de" and AR_EG gives "ar".
// A language the game lacks, such as French here, is passed over for the next in the list.
TEST(Languages, TheFirstPreferredLanguageTheGameHasIsTaken) {
  EXPECT_EQ(engine::FirstAvailable({"fr_FR", "de_AT.UTF-8", "ja"}), "de");
  EXPECT_EQ(engine::FirstAvailable({"es-419"}), "es");
  EXPECT_EQ(engine::FirstAvailable({"C", "POSIX"}), std::nullopt);
  EXPECT_EQ(engine::FirstAvailable({"qps"}), std::nullopt) << "the pseudo-language is for --language only";
  EXPECT_EQ(engine::FirstAvailable({"AR_EG"}), "ar");
}

// Members are destroyed in reverse order, so the translator goes before the runtime whose log it
// points to. Keep it last.
struct TranslatorRig {
  testing_support::TempDir dir;
  engine::Runtime rt;
  testing_support::EventRecorder events;
  std::unique_ptr<engine::Translator> tr;
  TranslatorRig() {
    events.Listen(rt.GetEvents());
    // Both streams are temporaries that close at the end of their statements, so the files are
    // complete before the translator gets the folder.
    std::ofstream(dir.Path() / "rescue-boat.pot")
        << "msgid \"Play\"\nmsgstr \"\"\n\nmsgid \"Stay\"\nmsgstr \"\"\n\nmsgid \"Level {1} of {2}\"\nmsgstr \"\"\n";
    std::ofstream(dir.Path() / "de.po") << kGerman;
    tr = std::make_unique<engine::Translator>(dir.Path(), &rt.GetLog());
  }
};

TEST(Translator, TranslatesFillsMovedPlaceholdersAndFallsBackToEnglishLoggingOnce) {
  TranslatorRig r;
  engine::Translator& tr = *r.tr;
  EXPECT_EQ(tr.Translate("Play"), "Play");
  ASSERT_TRUE(tr.SetLanguage("de"));
  EXPECT_EQ(tr.Translate("Play"), "Spielen");
  EXPECT_EQ(tr.Translate(engine::Tr("Level {1} of {2}", "3", "15")), "15 Level, Nummer 3");
  EXPECT_EQ(tr.Translate(engine::TrIn("pad", "Back")), "Zurück-Taste");
  // The count goes in twice: the number picks the form through n != 1, the string fills {1}.
  EXPECT_EQ(tr.Translate(engine::TrPlural("{1} person saved", "{1} people saved", 1, "1")), "1 Person gerettet");
  EXPECT_EQ(tr.Translate(engine::TrPlural("{1} person saved", "{1} people saved", 4, "4")), "4 Personen gerettet");
  EXPECT_EQ(tr.Translate("12:05"), "12:05") << "what the template lacks is no text to translate";
  // Values that are texts or messages themselves are translated in turn.
  const engine::Message nested = engine::Tr("Level {1} of {2}", engine::TextArg("Play"),
                                            engine::MessageArg(engine::TrIn("pad", "Back")));
  EXPECT_EQ(nested.English(), "Level Play of Back");
  EXPECT_EQ(tr.Translate(nested), "Zurück-Taste Level, Nummer Spielen");
  // A decimal number takes the language's point; any other value stays as given.
  const engine::Message times = engine::Tr("Level {1} of {2}", engine::DecimalArg("143.01"), "2.5");
  EXPECT_EQ(times.English(), "Level 143.01 of 2.5");
  EXPECT_EQ(tr.Translate(times), "2.5 Level, Nummer 143,01");
  EXPECT_EQ(engine::Translator().Translate(times), "Level 143.01 of 2.5");
  // "Stay" is in the template but empty in de.po, so unlike "12:05" it counts as missing. The
  // second call is there to show that the log entry is not repeated.
  EXPECT_EQ(tr.Translate("Stay"), "Stay");
  EXPECT_EQ(tr.Translate("Stay"), "Stay");
  const auto logs = r.events.LogTexts();
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(), [](const std::string& l) { return l.find("\"Stay\"") != std::string::npos; }), 1)
      << "a missing translation is logged once";
  // A refused language leaves the current one in force, whether the code is unknown or only its
  // file is absent.
  EXPECT_FALSE(tr.SetLanguage("xx"));
  EXPECT_EQ(tr.Language().code, std::string("de"));
  EXPECT_FALSE(tr.SetLanguage("es")) << "no es.po in this folder";
  EXPECT_EQ(tr.Translate("Play"), "Spielen");
}

// Two of the four letters of "Play" are half of it; half of the seven in "Spielen" is 3.5, and
// four are shown. The share carries over, not the English letter count.
TEST(Translator, ATypedTextShowsTheSameShareOfItsTranslation) {
  TranslatorRig r;
  ASSERT_TRUE(r.tr->SetLanguage("de"));
  engine::Text t;
  t.SetText("Play");
  t.Reveal(2);
  EXPECT_EQ(t.GetText(), "Pl") << "the state keeps the English part";
  EXPECT_EQ(engine::ShownText(t, r.tr.get()), "Spie");
  t.Reveal(-1);
  EXPECT_EQ(engine::ShownText(t, r.tr.get()), "Spielen");
  t.SetMessage(engine::Tr("Level {1} of {2}", "3", "15"));
  EXPECT_EQ(t.GetText(), "Level 3 of 15");
  EXPECT_EQ(engine::ShownText(t, r.tr.get()), "15 Level, Nummer 3");
}

}  // namespace
