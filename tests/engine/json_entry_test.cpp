// links: rb_engine_json
#include "engine/json/json_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// The 5 is the longest name allowed, and the text closes the message about too many entries, as in
// "more than the 2 a test can use".
constexpr JsonLimits kLimits{20, 5, "a test can use"};

// The fault a read throws, as "where: what", or "" when it reads.
std::string FaultOf(const std::function<void()>& read) {
  // Catches JsonFault alone, so an exception of another type escapes and fails the test instead of
  // passing for a fault.
  try {
    read();
  } catch (const JsonFault& f) {
    return f.where + ": " + f.what;
  }
  return "";
}

TEST(JsonEntry, RefusesWhatTheObjectDoesNotDeclareOrCannotHold) {
  struct Case {
    const char* text;
    std::function<void(const JsonEntry&)> read;
    const char* fault;
  };
  // 4294967299 is 2^32 + 3 and would pass as 3 if it were cut to 32 bits before the range check.
  // 1e39 is too large for a float. The true in {0, 2.5, true} shuts out the lower end, so 0 is
  // refused.
  const Case cases[] = {
      {R"({"a": 1, "typo": 2})", [](const JsonEntry&) {}, "obj: unknown key \"typo\""},
      {R"({})", [](const JsonEntry& e) { e.Int("a", 0, 9); }, "obj: missing \"a\""},
      {R"({"a": 4294967299})", [](const JsonEntry& e) { e.Int("a", 0, 9); },
       "obj: \"a\" must be a whole number from 0 to 9"},
      {R"({"a": 1.5})", [](const JsonEntry& e) { e.Int("a", 0, 9); }, "obj: \"a\" must be a whole number from 0 to 9"},
      {R"({"a": 1e39})", [](const JsonEntry& e) { e.Number("a", {-1000, 1000}); },
       "obj: \"a\" must be a number from -1000 to 1000"},
      {R"({"a": 0})", [](const JsonEntry& e) { e.Number("a", {0, 2.5, true}); },
       "obj: \"a\" must be a number above 0 and at most 2.5"},
      {R"({"a": "abcdef"})", [](const JsonEntry& e) { e.Name("a"); },
       "obj: \"a\" is 6 characters long, more than 5"},
      {R"({"a": ""})", [](const JsonEntry& e) { e.Name("a"); }, "obj: \"a\" must not be empty"},
      {R"({"a": [[1, 2], [3]]})", [](const JsonEntry& e) { e.Points("a", 4, {-9, 9}); },
       "obj: \"a\"[1] must be [x, z]"},
      {R"({"a": [1, 2, 3]})", [](const JsonEntry& e) { e.Array("a", 2); },
       "obj: \"a\" has 3 entries, more than the 2 a test can use"},
      {R"({"a": ["x", 7]})", [](const JsonEntry& e) { e.Names("a", 4); },
       "obj: \"a\"[1] must be a name of 1 to 5 characters"},
      {R"({"a": "yes"})", [](const JsonEntry& e) { e.Bool("a", false); }, "obj: \"a\" must be true or false"},
      {R"({"a": [1, 2, 3]})", [](const JsonEntry& e) { e.Point3("a", {-9, 9}); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Json j = Json::parse(c.text);
    // The entry is built inside the callable because the constructor can throw too: the unknown
    // key is found there, before any read. Each case declares just "a".
    EXPECT_EQ(FaultOf([&] { c.read(JsonEntry(j, "obj", {"a"}, kLimits)); }), c.fault);
  }
  EXPECT_EQ(FaultOf([] { JsonEntry(Json::array(), "list", {}, kLimits); }), "list: must be an object");
}

TEST(JsonEntry, ReadsDeclaredValuesAndFallsBackWhenTheyAreAbsent) {
  const Json j = Json::parse(R"({"n": 7, "p": [1.5, -2], "s": "boat"})");
  // "absent" is declared but missing from the text, which is no fault until it is read without a
  // fallback.
  const JsonEntry e(j, "obj", {"n", "p", "s", "absent"}, kLimits);
  EXPECT_EQ(e.Int("n", 0, 9), 7);
  EXPECT_EQ(e.Point("p", {-9, 9}), (Vec2{1.5f, -2}));
  EXPECT_EQ(e.String("s"), "boat");
  EXPECT_EQ(e.String("absent", std::string("none")), "none");
  EXPECT_EQ(e.Number("absent", {0, 1}, 0.25f), 0.25f);
  // An absent list reads as empty with no fallback given, unlike Int, which reports a missing key.
  EXPECT_TRUE(e.Names("absent", 3).empty());
}

}  // namespace
}  // namespace engine
