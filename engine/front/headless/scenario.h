#pragma once
// Scenario files for the headless driver: one command per line, arguments split
// on blanks, "#" starts a comment. The driver knows
//   wait SECONDS | wait-network SECONDS | frames N | click PATH |
//   press OPERATION [ARG] | hold CONTROL SECONDS | key back |
//   slider PATH VALUE | state PATH | quit | kill |
//   pad connect [LAYOUT] | pad disconnect | pad BUTTON|AXIS VALUE |
//   focus lost|gained | navigate up|down|left|right|confirm|back
// and the game may add its own commands (autopilot on|off, ...).
#include <istream>
#include <string>
#include <string_view>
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

// Object paths may hold blanks ("Canvas/Main Panel"): the arguments
// from `first` up to `end` (exclusive; default the last one) joined by one blank.
std::string JoinArgs(const std::vector<std::string>& args, std::size_t first, std::size_t end = std::string::npos);

// Strict number parsing for arguments: the whole text must be the number.
bool ParseDouble(const std::string& text, double& out);
bool ParseInt(const std::string& text, long long& out);

// Text from a scenario or a command line as a message may show it: at most a
// short prefix, with NUL and other control bytes written as \xNN, so that a
// message is never cut short or flooded by what it quotes.
std::string ForMessage(std::string_view text, std::size_t maxChars = 60);
// The same in single quotes. File names get a longer prefix (kPathChars).
inline constexpr std::size_t kPathChars = 300;
std::string Quoted(std::string_view text, std::size_t maxChars = 60);

}  // namespace engine
