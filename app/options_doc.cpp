// rescue-boat-options: the command line's table as the build needs it outside
// the program. "manual TEMPLATE VERSION OUT" writes the manual page, its
// @OPTIONS@ and @VERSION@ filled in; "readme" prints the README's table.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/command_line.h"

namespace {

void Fill(std::string& text, const std::string& key, const std::string& value) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "readme" && argc == 2) {
    std::fputs(app::ReadmeOptionTable().c_str(), stdout);
    return 0;
  }
  if (mode == "manual" && argc == 5) {
    std::ifstream in(argv[2]);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "rescue-boat-options: cannot read %s\n", argv[2]);
      return 1;
    }
    std::string page = text.str();
    Fill(page, "@OPTIONS@\n", app::ManualOptions());
    Fill(page, "@VERSION@", argv[3]);
    std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
    out << page;
    out.close();
    if (!out) {
      std::fprintf(stderr, "rescue-boat-options: cannot write %s\n", argv[4]);
      return 1;
    }
    return 0;
  }
  std::fputs("usage: rescue-boat-options readme | manual TEMPLATE VERSION OUT\n", stderr);
  return 2;
}
