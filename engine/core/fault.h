#pragma once
// A fault of the program itself, not of its input: a scene wired wrongly, a
// null where none may be, a tree change that would make a cycle, a physics
// shape no loader would have let through. Outside input never comes here: it
// gets a message naming the input and the fault, and a result the caller acts
// on.
//
// Strict (a debug build, or RB_STRICT_FAULTS=1 in the environment, as the
// tests run), a fault throws ProgrammingError at once. Otherwise it is logged
// as an error the first time its message is seen, and the caller refuses the
// step and goes on.
#include <stdexcept>
#include <string>

namespace engine {

struct ProgrammingError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

void ProgrammingFault(const std::string& what);

bool StrictFaults();
// For tests of the release behaviour.
void SetStrictFaults(bool strict);

}  // namespace engine
