/*
 * Turns JSON text into checked C++ values. ParseJsonOnce builds the tree and looks for repeated
 * keys; a JsonEntry then wraps one object of that tree, and its constructor refuses unlisted keys
 * before any value is read. The keyed readers all go through Raw, so an absent key fails in one
 * place, while those with a fallback ask Has first. An entry stops at its first fault by throwing
 * a JsonFault that carries where_.
 */
#include "engine/json/json_entry.h"

#include <unordered_set>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>

namespace engine {
namespace {

// The default stream format keeps six significant digits and drops trailing zeros: 0.25 stays
// 0.25, where std::to_string would give 0.250000.
std::string Figure(double d) {
  std::ostringstream out;
  out << d;
  return out.str();
}

}  // namespace

std::string JsonQuoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

nlohmann::json ParseJsonOnce(std::string_view text, std::optional<JsonDuplicateKey>& duplicate) {
  using Json = nlohmann::json;
  duplicate.reset();
  // One frame per open object or list: where its next member or element goes,
  // and an object's keys so far.
  struct Frame {
    bool list = false;
    std::size_t index = 0;
    std::string key;
    std::unordered_set<std::string> keys;
  };
  std::vector<Frame> open;
  // A list's index names the element being read, so it moves on only once that element is
  // complete. Inside an object nothing is counted, as the key marks the place.
  auto elementDone = [&] {
    if (!open.empty() && open.back().list) ++open.back().index;
  };
  Json::parser_callback_t callback = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        open.push_back(Frame{event == Json::parse_event_t::array_start, 0, {}, {}});
        break;
      case Json::parse_event_t::key: {
        Frame& object = open.back();
        object.key = parsed.get<std::string>();
        // insert returns false for a key this object already had. In {"a":[{},{"b":1,"b":2}]} the
        // second b arrives with three frames open; the outer two give the path a, 1 and the
        // innermost gives the key b.
        if (!object.keys.insert(object.key).second && !duplicate) {
          JsonDuplicateKey d;
          for (std::size_t i = 0; i + 1 < open.size(); ++i) {
            if (open[i].list) {
              d.path.emplace_back(open[i].index);
            } else {
              d.path.emplace_back(open[i].key);
            }
          }
          d.key = object.key;
          duplicate = std::move(d);
        }
        break;
      }
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // Popped before counting, so that a finished object or list counts as one element of the
        // list around it.
        open.pop_back();
        elementDone();
        break;
      case Json::parse_event_t::value:
        elementDone();
        break;
    }
    return true;
  };
  Json root = Json::parse(text.begin(), text.end(), callback, false);
  // A syntax error outranks a repeated key: without a tree, the caller gets only the discarded
  // value.
  if (root.is_discarded()) duplicate.reset();
  return root;
}

std::string JsonRange::Text() const {
  return aboveLow ? "above " + Figure(low) + " and at most " + Figure(high)
                  : "from " + Figure(low) + " to " + Figure(high);
}

// Keeps a reference to j, so the tree must outlive the entry. Fail throws, so the key loop runs
// only on an object, where it.key() is valid.
JsonEntry::JsonEntry(const Json& j, std::string where, std::initializer_list<const char*> keys, JsonLimits limits)
    : j_(j), where_(std::move(where)), limits_(limits) {
  if (!j_.is_object()) Fail("must be an object");
  for (auto it = j_.begin(); it != j_.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      Fail("unknown key " + JsonQuoted(it.key()));
}

const JsonEntry::Json& JsonEntry::Raw(const char* key) const {
  if (!Has(key)) Fail("missing " + JsonQuoted(key));
  return j_.at(key);
}

std::string JsonEntry::String(const char* key, std::size_t maxLength) const {
  const Json& v = Raw(key);
  if (!v.is_string()) Fail(JsonQuoted(key) + " must be a text");
  std::string s = v.get<std::string>();
  if (s.size() > maxLength)
    Fail(JsonQuoted(key) + " is " + std::to_string(s.size()) + " characters long, more than " +
         std::to_string(maxLength));
  return s;
}

std::string JsonEntry::Name(const char* key) const {
  std::string s = String(key, limits_.nameLength);
  if (s.empty()) Fail(JsonQuoted(key) + " must not be empty");
  return s;
}

// The parser stores whole numbers from 0 up as unsigned and negative ones as signed, hence two
// branches. A text or a fraction, even 3.0, leaves n empty and gets the same message as a number
// out of range.
int JsonEntry::Int(const char* key, int low, int high) const {
  const Json& v = Raw(key);
  std::optional<std::int64_t> n;
  if (v.is_number_unsigned()) {
    // Compared while still unsigned: 18446744073709551615 cast to a signed value first would turn
    // into -1.
    if (v.get<std::uint64_t>() <= std::uint64_t(high)) n = std::int64_t(v.get<std::uint64_t>());
  } else if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
  }
  if (!n || *n < low || *n > high)
    Fail(JsonQuoted(key) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return int(*n);
}

// The fallback covers an absent key only; a key present with null or 0 is a fault.
bool JsonEntry::Bool(const char* key, bool fallback) const {
  if (!Has(key)) return fallback;
  const Json& v = Raw(key);
  if (!v.is_boolean()) Fail(JsonQuoted(key) + " must be true or false");
  return v.get<bool>();
}

const JsonEntry::Json& JsonEntry::Array(const char* key, int maxEntries) const {
  const Json& v = Raw(key);
  if (!v.is_array()) Fail(JsonQuoted(key) + " must be a list");
  if (v.size() > std::size_t(maxEntries))
    Fail(JsonQuoted(key) + " has " + std::to_string(v.size()) + " entries, more than the " +
         std::to_string(maxEntries) + " " + std::string(limits_.user));
  return v;
}

std::vector<Vec2> JsonEntry::Points(const char* key, int maxEntries, JsonRange range) const {
  std::vector<Vec2> out;
  const Json& list = Array(key, maxEntries);
  for (std::size_t i = 0; i < list.size(); ++i)
    out.push_back(PointOf(list[i], JsonQuoted(key) + "[" + std::to_string(i) + "]", range));
  return out;
}

// The key is optional here, unlike in Points, where Array fails when it is absent.
std::vector<std::string> JsonEntry::Names(const char* key, int maxEntries) const {
  std::vector<std::string> out;
  if (!Has(key)) return out;
  const Json& list = Array(key, maxEntries);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || list[i].get<std::string>().empty() ||
        list[i].get<std::string>().size() > limits_.nameLength)
      Fail(JsonQuoted(key) + "[" + std::to_string(i) + "] must be a name of 1 to " +
           std::to_string(limits_.nameLength) + " characters");
    out.push_back(list[i].get<std::string>());
  }
  return out;
}

// Takes a ready-made label because list elements have no key: Points passes "path"[2] and PointOf
// adds x or z, so the message names the exact number.
float JsonEntry::NumberOf(const Json& v, const std::string& what, JsonRange range) const {
  if (!v.is_number() || !range.Holds(v.get<double>())) Fail(what + " must be a number " + range.Text());
  return float(v.get<double>());
}

Vec2 JsonEntry::PointOf(const Json& v, const std::string& what, JsonRange range) const {
  if (!v.is_array() || v.size() != 2) Fail(what + " must be [x, z]");
  return {NumberOf(v[0], what + " x", range), NumberOf(v[1], what + " z", range)};
}

Vec3 JsonEntry::Point3Of(const Json& v, const std::string& what, JsonRange range) const {
  if (!v.is_array() || v.size() != 3) Fail(what + " must be [x, y, z]");
  return {NumberOf(v[0], what + " x", range), NumberOf(v[1], what + " y", range),
          NumberOf(v[2], what + " z", range)};
}

}  // namespace engine
