#pragma once
// A catalogue's plural rule: the C expression of its "Plural-Forms" header
// ("nplurals=3; plural=n==1 ? 0 : n%10>=2 && n%10<=4 ? 1 : 2;"), read once and
// evaluated for each count. Only what gettext allows: n, integers, parentheses,
// ! * / % + - < <= > >= == != && || and ?:.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class PluralForms {
 public:
  // English's rule: one form for 1, another for everything else.
  PluralForms();
  ~PluralForms();
  PluralForms(const PluralForms&);
  PluralForms& operator=(const PluralForms&);

  // Reads a header value; false with `error` saying what is wrong with it.
  static bool Parse(std::string_view header, PluralForms& out, std::string& error);

  int Count() const { return count_; }
  // The form for `n`, always within 0..Count()-1.
  int FormFor(unsigned long n) const;
  const std::string& Expression() const { return source_; }

  struct Node;

 private:
  int count_ = 2;
  std::string source_ = "n != 1";
  std::shared_ptr<const Node> root_;
};

}  // namespace engine
