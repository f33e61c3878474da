#pragma once
// Texts typed one character at a time: the level's description and the level-2
// story. Characters are whole UTF-8 sequences, so that an accented letter
// never shows half typed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

std::vector<std::string> SplitCharacters(std::string_view text);

// Appends the characters of `text` to the text that `target` returns, one
// every `interval` seconds of game time (the first at once). `target` is asked
// for each character; while it returns null the time still passes.
engine::Routine<> TypeText(std::function<engine::Text*()> target, std::string text, double interval);

}  // namespace game
