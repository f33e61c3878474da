// links: rb_engine_core
// The README and its reference pages in docs/ point at each other's sections:
// every link within the tree must name a file that is there and, after `#`, a
// heading that file has, so that a section moved or renamed cannot leave a
// link behind.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = RB_SOURCE_DIR;

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) fenced = !fenced;
    else if (!fenced) lines.push_back(line);
  }
  return lines;
}

// A heading's anchor as the usual Markdown renderers make it: lower case,
// punctuation dropped (but '-' and '_'), spaces as '-'.
std::string Anchor(std::string heading) {
  std::string out;
  for (unsigned char c : heading) {
    if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80) out += char(std::tolower(c));
    else if (c == ' ') out += '-';
  }
  return out;
}

std::set<std::string> Anchors(const fs::path& file) {
  std::set<std::string> anchors;
  for (const std::string& line : Lines(file)) {
    const std::size_t hashes = line.find_first_not_of('#');
    if (hashes == 0 || hashes == std::string::npos || line[hashes] != ' ') continue;
    anchors.insert(Anchor(line.substr(hashes + 1)));
  }
  return anchors;
}

struct Link {
  int line;
  std::string target;
};

// Every `](target)` outside code spans and fenced blocks.
std::vector<Link> Links(const fs::path& file) {
  std::vector<Link> links;
  int number = 0;
  for (const std::string& line : Lines(file)) {
    ++number;
    bool code = false;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      if (line[i] == '`') code = !code;
      if (code || line[i] != ']' || line[i + 1] != '(') continue;
      const std::size_t end = line.find(')', i + 2);
      if (end == std::string::npos) break;
      links.push_back({number, line.substr(i + 2, end - i - 2)});
      i = end;
    }
  }
  return links;
}

TEST(Docs, EveryLinkOfTheReadmeAndItsPagesNamesAFileAndAHeadingThatAreThere) {
  std::vector<fs::path> pages = {kRoot / "README.md"};
  for (const auto& entry : fs::directory_iterator(kRoot / "docs"))
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  ASSERT_GT(pages.size(), 1u) << "docs/ holds the README's reference pages";
  int checked = 0;
  for (const fs::path& page : pages) {
    for (const Link& link : Links(page)) {
      if (link.target.find("://") != std::string::npos) continue;
      SCOPED_TRACE(fs::relative(page, kRoot).string() + ":" + std::to_string(link.line) + ": " + link.target);
      const std::size_t hash = link.target.find('#');
      const std::string path = link.target.substr(0, hash);
      const fs::path file = path.empty() ? page : (page.parent_path() / path).lexically_normal();
      ASSERT_TRUE(fs::exists(file)) << "no such file";
      if (hash != std::string::npos) {
        EXPECT_EQ(Anchors(file).count(link.target.substr(hash + 1)), 1u) << "no such heading in " << file.filename();
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
