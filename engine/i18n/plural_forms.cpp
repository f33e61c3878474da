/*
 * Works out which plural form a count takes, by the rule in a catalogue's Plural-Forms header.
 * PluralForms::Parse splits the header into its fields, and Parser turns the C-like expression
 * into a tree of nodes that FormFor evaluates for a count. A syntax error travels up through the
 * parser as a null node, with its text in Parser::error. The finished tree is const and shared, so
 * copying a PluralForms does not copy it.
 */
#include "engine/i18n/plural_forms.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

namespace engine {

struct PluralForms::Node {
  enum class Kind { Number, N, Not, Binary, Choice } kind = Kind::Number;
  std::string op;
  unsigned long value = 0;
  // Not uses a, Binary uses a and b, and Choice reads as a ? b : c. The parser does not build a
  // node with a missing child, so Eval follows them without a test.
  std::shared_ptr<const Node> a, b, c;

  // Everything is unsigned, as a count is: n - 1 for n = 0 wraps to the largest value. Comparisons
  // give 0 or 1.
  unsigned long Eval(unsigned long n) const {
    switch (kind) {
      case Kind::Number: return value;
      case Kind::N: return n;
      case Kind::Not: return !a->Eval(n);
      case Kind::Choice: return a->Eval(n) ? b->Eval(n) : c->Eval(n);
      case Kind::Binary: break;
    }
    const unsigned long x = a->Eval(n);
    // && and || come before b is evaluated, so the right side is worked out only when it matters,
    // as in C.
    if (op == "&&") return x && b->Eval(n);
    if (op == "||") return x || b->Eval(n);
    const unsigned long y = b->Eval(n);
    if (op == "*") return x * y;
    // A zero divisor gives 0, here and for %, where the plain C++ operation would be undefined.
    if (op == "/") return y ? x / y : 0;
    if (op == "%") return y ? x % y : 0;
    if (op == "+") return x + y;
    if (op == "-") return x - y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    if (op == ">=") return x >= y;
    if (op == "==") return x == y;
    return x != y;
  }
};

namespace {

using NodePtr = std::shared_ptr<const PluralForms::Node>;
using Node = PluralForms::Node;

// Recursive descent over the expression, one precedence level a function.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}
  std::string error;

  NodePtr Whole() {
    NodePtr e = Choice();
    Skip();
    // Text left over after a complete expression is an error: "n 1" fails at column 3.
    if (e && pos_ != s_.size()) return Fail("unexpected '" + std::string(1, s_[pos_]) + "'");
    return e;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
  int depth_ = 0;

  NodePtr Fail(std::string why) {
    // Only the first reason is kept, with a column counted from 1. The null result makes the
    // callers give up.
    if (error.empty()) error = why + " at column " + std::to_string(pos_ + 1);
    return nullptr;
  }
  void Skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Skips blanks and then takes `tok` if it stands next; if not, only the blanks have been passed.
  bool Eat(std::string_view tok) {
    Skip();
    if (s_.substr(pos_, tok.size()) != tok) return false;
    // "<" must not take the first half of "<=", nor "!" of "!=".
    if (tok.size() == 1 && pos_ + 1 < s_.size() && s_[pos_ + 1] == '=' && std::string_view("<>!=").find(tok[0]) != std::string_view::npos)
      return false;
    pos_ += tok.size();
    return true;
  }
  static NodePtr Bin(std::string op, NodePtr a, NodePtr b) {
    // A failed right operand makes the result null, which ends the loop of the level that called.
    if (!a || !b) return nullptr;
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Binary;
    n->op = std::move(op);
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  }
  NodePtr Choice() {
    // Parentheses and the branches of ?: come back here, so depth_ bounds the recursion and a long
    // header cannot exhaust the stack. It is not restored on failure, as the whole parse ends
    // then.
    if (++depth_ > 50) return Fail("expression nested too deeply");
    NodePtr cond = Or();
    if (cond && Eat("?")) {
      NodePtr yes = Choice();
      if (!yes) return nullptr;
      if (!Eat(":")) return Fail("expected ':'");
      // The last branch may be a choice itself, so "n==1 ? 0 : n==2 ? 1 : 2" needs no parentheses;
      // for n = 2 it gives 1.
      NodePtr no = Choice();
      if (!no) return nullptr;
      auto n = std::make_shared<Node>();
      n->kind = Node::Kind::Choice;
      n->a = cond;
      n->b = yes;
      n->c = no;
      --depth_;
      return n;
    }
    --depth_;
    return cond;
  }
  // Each level takes its operands from the next tighter one, so "n || n && 0" is read as n || (n
  // && 0).
  NodePtr Or() {
    NodePtr l = And();
    while (l && Eat("||")) l = Bin("||", l, And());
    return l;
  }
  NodePtr And() {
    NodePtr l = Equality();
    while (l && Eat("&&")) l = Bin("&&", l, Equality());
    return l;
  }
  NodePtr Equality() {
    NodePtr l = Relation();
    for (;;) {
      if (!l) return l;
      if (Eat("==")) l = Bin("==", l, Relation());
      else if (Eat("!=")) l = Bin("!=", l, Relation());
      else return l;
    }
  }
  NodePtr Relation() {
    NodePtr l = Sum();
    for (;;) {
      if (!l) return l;
      if (Eat("<=")) l = Bin("<=", l, Sum());
      else if (Eat(">=")) l = Bin(">=", l, Sum());
      else if (Eat("<")) l = Bin("<", l, Sum());
      else if (Eat(">")) l = Bin(">", l, Sum());
      else return l;
    }
  }
  // The tree so far becomes the left operand, so equal operators group from the left: n-2-1 is
  // (n-2)-1.
  NodePtr Sum() {
    NodePtr l = Product();
    for (;;) {
      if (!l) return l;
      if (Eat("+")) l = Bin("+", l, Product());
      else if (Eat("-")) l = Bin("-", l, Product());
      else return l;
    }
  }
  // Grouping from the left matters here too: n%100/10 for n = 123 is 23/10 = 2.
  NodePtr Product() {
    NodePtr l = Unary();
    for (;;) {
      if (!l) return l;
      if (Eat("*")) l = Bin("*", l, Unary());
      else if (Eat("/")) l = Bin("/", l, Unary());
      else if (Eat("%")) l = Bin("%", l, Unary());
      else return l;
    }
  }
  NodePtr Unary() {
    if (Eat("!")) {
      // Unary calls itself for a row of "!", without passing through Choice, so it must count the
      // depth as well.
      if (++depth_ > 50) return Fail("expression nested too deeply");
      NodePtr inner = Unary();
      --depth_;
      if (!inner) return nullptr;
      auto n = std::make_shared<Node>();
      n->kind = Node::Kind::Not;
      n->a = inner;
      return n;
    }
    Skip();
    if (pos_ >= s_.size()) return Fail("unexpected end");
    if (s_[pos_] == '(') {
      ++pos_;
      NodePtr e = Choice();
      if (!e) return nullptr;
      if (!Eat(")")) return Fail("expected ')'");
      return e;
    }
    if (s_[pos_] == 'n') {
      ++pos_;
      auto n = std::make_shared<Node>();
      n->kind = Node::Kind::N;
      return n;
    }
    if (std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      auto n = std::make_shared<Node>();
      // A digit is known to stand here, so from_chars can fail only on a number too large for
      // unsigned long.
      auto [end, ec] = std::from_chars(s_.data() + pos_, s_.data() + s_.size(), n->value);
      if (ec != std::errc()) return Fail("number out of range");
      pos_ = std::size_t(end - s_.data());
      return n;
    }
    return Fail("unexpected '" + std::string(1, s_[pos_]) + "'");
  }
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

// Parses the expression source_ starts out with, so that an object that has read no header can
// still answer FormFor.
PluralForms::PluralForms() {
  std::string unused;
  Parser p(source_);
  root_ = p.Whole();
}
PluralForms::~PluralForms() = default;
PluralForms::PluralForms(const PluralForms&) = default;
PluralForms& PluralForms::operator=(const PluralForms&) = default;

// Fills `out` only after both fields are read and the expression has parsed; on failure it stays
// as it was. Fields with other names are passed over, and a repeated one replaces the earlier.
bool PluralForms::Parse(std::string_view header, PluralForms& out, std::string& error) {
  std::string_view rest = Trim(header);
  std::optional<int> count;
  std::string expression;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    std::string_view part = Trim(rest.substr(0, semi));
    rest = semi == std::string_view::npos ? std::string_view() : Trim(rest.substr(semi + 1));
    if (part.empty()) continue;
    // Splits at the first '=', so "plural=n==1" keeps "n==1" whole as its value.
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) {
      error = "\"" + std::string(part) + "\" is not NAME=VALUE";
      return false;
    }
    const std::string_view name = Trim(part.substr(0, eq)), value = Trim(part.substr(eq + 1));
    if (name == "nplurals") {
      int v = 0;
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      // Comparing `end` refuses trailing characters, such as "2x", which from_chars alone would
      // accept as 2.
      if (ec != std::errc() || end != value.data() + value.size() || v < 1 || v > 6) {
        error = "nplurals \"" + std::string(value) + "\" is not a number from 1 to 6";
        return false;
      }
      count = v;
    } else if (name == "plural") {
      expression = std::string(value);
    }
  }
  if (!count || expression.empty()) {
    error = "needs both nplurals and plural";
    return false;
  }
  Parser p(expression);
  NodePtr root = p.Whole();
  if (!root) {
    error = "plural: " + p.error;
    return false;
  }
  out.count_ = *count;
  out.source_ = expression;
  out.root_ = root;
  return true;
}

int PluralForms::FormFor(unsigned long n) const {
  // With "n != 1", a count of 1 gives form 0, while 0 and 5 give form 1.
  const unsigned long form = root_ ? root_->Eval(n) : (n != 1);
  // A result beyond the declared forms falls back to form 0: with nplurals=2 and plural=n, a count
  // of 5 gives 0.
  return form < static_cast<unsigned long>(count_) ? int(form) : 0;
}

}  // namespace engine
