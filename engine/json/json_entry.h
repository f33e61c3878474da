#pragma once
// Strict reading of a JSON data file, one object at a time. Each object names
// the keys it may hold, so a mistyped key is a fault rather than a silently
// ignored setting, and each value is checked for its kind and range before it
// is narrowed. A fault is thrown as a JsonFault naming where it is and what is
// wrong; the reader that catches it writes the message.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

struct JsonFault {
  std::string where;
  std::string what;
};

// A text as the messages quote it: "Rock1".
std::string JsonQuoted(std::string_view s);

// A key given twice in one object: the object's place (member keys and list
// positions from the top) and the key.
struct JsonDuplicateKey {
  std::vector<std::variant<std::string, std::size_t>> path;
  std::string key;
};

// Parses outside text without throwing (a discarded value on a syntax error)
// and reports the first key that one object gives twice, which the parser
// would otherwise settle silently in favour of the last.
nlohmann::json ParseJsonOnce(std::string_view text, std::optional<JsonDuplicateKey>& duplicate);

// The values a number may take, both ends included unless `aboveLow`.
struct JsonRange {
  double low, high;
  bool aboveLow = false;

  bool Holds(double d) const { return (aboveLow ? d > low : d >= low) && d <= high; }
  // "from -1000 to 1000": limits as a file would write them, not 1000.000000.
  std::string Text() const;
};

// What a file's texts and lists may hold, and who the lists are for ("a level
// can use" in the messages).
struct JsonLimits {
  std::size_t textLength;
  std::size_t nameLength;
  std::string_view user;
};

class JsonEntry {
 public:
  using Json = nlohmann::json;

  JsonEntry(const Json& j, std::string where, std::initializer_list<const char*> keys, JsonLimits limits);

  const std::string& Where() const { return where_; }
  [[noreturn]] void Fail(const std::string& what) const { throw JsonFault{where_, what}; }
  bool Has(const char* key) const { return j_.contains(key); }
  const Json& Raw(const char* key) const;

  // At most the limits' text length unless told otherwise.
  std::string String(const char* key) const { return String(key, limits_.textLength); }
  std::string String(const char* key, std::size_t maxLength) const;
  std::string String(const char* key, std::string fallback) const { return Has(key) ? String(key) : fallback; }
  // A text of 1 to the limits' name length.
  std::string Name(const char* key = "name") const;
  // Whole numbers come as 64-bit values; each is checked before it is
  // narrowed, so 4294967299 is not read as 3.
  int Int(const char* key, int low, int high) const;
  float Number(const char* key, JsonRange range) const { return NumberOf(Raw(key), JsonQuoted(key), range); }
  float Number(const char* key, JsonRange range, float fallback) const {
    return Has(key) ? Number(key, range) : fallback;
  }
  bool Bool(const char* key, bool fallback) const;
  Vec2 Point(const char* key, JsonRange range) const { return PointOf(Raw(key), JsonQuoted(key), range); }
  Vec2 Point(const char* key, JsonRange range, Vec2 fallback) const {
    return Has(key) ? Point(key, range) : fallback;
  }
  Vec3 Point3(const char* key, JsonRange range) const { return Point3Of(Raw(key), JsonQuoted(key), range); }
  // The list under `key`, refused before any of it is read when it is longer
  // than its user can use.
  const Json& Array(const char* key, int maxEntries) const;
  std::vector<Vec2> Points(const char* key, int maxEntries, JsonRange range) const;
  // Absent is empty; each a text of 1 to the limits' name length.
  std::vector<std::string> Names(const char* key, int maxEntries) const;

  // Checked as the double the file holds, before it becomes a float: 1e39
  // is finite as one and infinite as the other.
  float NumberOf(const Json& v, const std::string& what, JsonRange range) const;
  Vec2 PointOf(const Json& v, const std::string& what, JsonRange range) const;
  Vec3 Point3Of(const Json& v, const std::string& what, JsonRange range) const;

 private:
  const Json& j_;
  std::string where_;
  JsonLimits limits_;
};

}  // namespace engine
