#pragma once
// Scenario files for the headless driver: one command per line, arguments split
// on blanks, "#" starts a comment. The driver knows
//   wait SECONDS | frames N | click PATH | key back | slider PATH VALUE |
//   state PATH | quit | kill
// and the game may add its own commands (autopilot on|off, ...).
#include <istream>
#include <string>
#include <vector>

namespace engine {

struct ScenarioLine {
  int number = 0;
  std::string command;
  std::vector<std::string> args;
  std::string text;  // the line as written, for messages
};

// Splits the text into lines; blank and comment-only lines are dropped.
std::vector<ScenarioLine> ParseScenario(std::istream& in);

// Object paths may hold blanks ("Swimming_ Particles & Sounds"): the arguments
// from `first` up to `end` (exclusive; default the last one) joined by one blank.
std::string JoinArgs(const std::vector<std::string>& args, std::size_t first, std::size_t end = std::string::npos);

// Strict number parsing for arguments: the whole text must be the number.
bool ParseDouble(const std::string& text, double& out);
bool ParseInt(const std::string& text, long long& out);

}  // namespace engine
