#pragma once
// Which language the texts are shown in, chosen at start in this order: the
// run's own (--language), the one the player chose in the settings (kept under
// "desktop.language"), the first of the system's preferred languages that the
// game has (the window asks; headless runs never do), else English.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace game {

// Installs the Translator with the catalogues of `folder` (assets/locale) and
// applies the run's language, else the stored one.
void InstallLanguage(engine::Runtime& rt, const std::filesystem::path& folder, const std::string& forRun);
// Whether the run or the player has chosen one (then the system is not asked).
bool LanguageChosen(engine::Runtime& rt);
// Takes the first of `preferred` the game has; logs which (or that none is).
void ApplySystemLanguage(engine::Runtime& rt, const std::vector<std::string>& preferred);
// The player's choice: shown from the next frame and stored (flushed).
void ChooseLanguage(engine::Runtime& rt, const std::string& code);
// The stored choice; none when nothing, or nothing the game has, is stored
// (the latter logged, naming the key).
std::optional<std::string> StoredLanguage(engine::Runtime& rt);
std::string CurrentLanguage(const engine::Runtime& rt);

}  // namespace game
