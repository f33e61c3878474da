#pragma once
// A player-visible text before its language is chosen: the English text (the
// catalogues' msgid) with numbered placeholders {1} {2} ..., which a language
// may put in any order, the values that fill them, and for a text whose form
// follows a count, the English plural and the count.
//
//   engine::Tr("Level {1}", std::to_string(id))
//   engine::TrPlural("{1} person saved", "{1} people saved", saved, std::to_string(saved))
//   engine::TrIn("pad", "Back")     // a context tells two "Back"s apart
//
// A plain literal given to Text::SetText is looked up by its English text
// as it stands, so a fixed label needs no call at all: only its msgid in
// assets/locale/rescue-boat.pot.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Message {
  std::string context;  // msgctxt; empty for none
  std::string id;       // the English text
  std::string plural;   // the English plural (msgid_plural); empty for none
  unsigned long count = 0;
  std::vector<std::string> args;
  // The args that are English texts themselves (given as engine::TextArg),
  // translated before they are filled in.
  std::vector<std::size_t> textArgs;
  // The args that are messages themselves (given as engine::MessageArg: a
  // time with its unit), each translated in turn: (arg, message) pairs.
  std::vector<Message> nested;
  std::vector<std::size_t> nestedArgs;
  // The args that are decimal numbers written with a full stop (given as
  // engine::DecimalArg), shown with the language's decimal point.
  std::vector<std::size_t> decimalArgs;

  // As an English reader sees it.
  std::string English() const;
  bool operator==(const Message&) const = default;
};

// `pattern` with {1}..{9} replaced by `args` (a placeholder without a value,
// or any other brace, stays as written).
std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& args);
// The placeholder numbers `pattern` uses, sorted, each once.
std::vector<int> PlaceholdersOf(std::string_view pattern);

// A value that is itself a text to translate: a name of an action, a level's
// caption (`engine::Tr("{1}: {2}", engine::TextArg(caption), key)`).
struct TextArg {
  std::string english;
  explicit TextArg(std::string e) : english(std::move(e)) {}
};

// A value that is a message of its own (`engine::MessageArg(engine::Tr("{1} s", "4.20"))`).
struct MessageArg {
  Message message;
  explicit MessageArg(Message m) : message(std::move(m)) {}
};

// A number with a fraction, written "143.01": a German reader sees "143,01"
// (`engine::Tr("Best {1} Sec", engine::DecimalArg(HundredthsText(ms)))`).
struct DecimalArg {
  std::string english;
  explicit DecimalArg(std::string e) : english(std::move(e)) {}
};

namespace message_detail {
inline void Add(Message& m, DecimalArg a) {
  m.decimalArgs.push_back(m.args.size());
  m.args.push_back(std::move(a.english));
}
inline void Add(Message& m, MessageArg a) {
  m.nestedArgs.push_back(m.args.size());
  m.args.push_back(a.message.English());
  m.nested.push_back(std::move(a.message));
}
inline void Add(Message& m, TextArg a) {
  m.textArgs.push_back(m.args.size());
  m.args.push_back(std::move(a.english));
}
template <typename T>
void Add(Message& m, T&& a) {
  m.args.emplace_back(std::forward<T>(a));
}
}  // namespace message_detail

template <typename... Args>
Message TrIn(std::string context, std::string id, Args&&... args) {
  Message m;
  m.context = std::move(context);
  m.id = std::move(id);
  (message_detail::Add(m, std::forward<Args>(args)), ...);
  return m;
}
template <typename... Args>
Message Tr(std::string id, Args&&... args) {
  return TrIn("", std::move(id), std::forward<Args>(args)...);
}
template <typename... Args>
Message TrPlural(std::string id, std::string plural, unsigned long count, Args&&... args) {
  Message m = TrIn("", std::move(id), std::forward<Args>(args)...);
  m.plural = std::move(plural);
  m.count = count;
  return m;
}

}  // namespace engine
