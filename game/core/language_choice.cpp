/*
 * Chooses the language the Translator service shows and keeps the player's choice in the
 * preferences store. InstallLanguage has to run first: it adds the Translator that
 * ApplySystemLanguage and ChooseLanguage require, and the RunLanguage flag that LanguageChosen
 * reads. ApplySystemLanguage checks neither that flag nor the store, so a caller tests
 * LanguageChosen before it.
 */
#include "game/core/language_choice.h"

#include "engine/core/runtime.h"
#include "engine/i18n/translator.h"
#include "engine/prefs/preferences.h"
#include "game/core/pref_keys.h"

namespace game {

namespace {
// Set when --language chose for the run, so that neither the store nor the
// system overrides it.
struct RunLanguage {
  bool fixed = false;
};
}  // namespace

void InstallLanguage(engine::Runtime& rt, const std::filesystem::path& folder, const std::string& forRun) {
  auto& tr = rt.AddService(std::make_unique<engine::Translator>(folder, &rt.GetLog()));
  auto& run = rt.AddService(std::make_unique<RunLanguage>());
  if (!forRun.empty()) {
    // Stays false when the Translator refuses the code, so a refused one does not count as chosen
    // for the run.
    run.fixed = tr.SetLanguage(forRun);
    return;
  }
  if (auto stored = StoredLanguage(rt)) tr.SetLanguage(*stored);
}

bool LanguageChosen(engine::Runtime& rt) {
  const RunLanguage* run = rt.FindService<RunLanguage>();
  const engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  return (run && run->fixed) || (prefs && prefs->HasKey(PrefKeys::DESKTOP_LANGUAGE));
}

void ApplySystemLanguage(engine::Runtime& rt, const std::vector<std::string>& preferred) {
  std::optional<std::string> code = engine::FirstAvailable(preferred);
  if (!code) {
    rt.GetLog().Info("language en: the system prefers none the game has");
    return;
  }
  if (*code == engine::kEnglish) return;
  if (engine::Translator::Require(rt).SetLanguage(*code))
    rt.GetLog().Info("language " + *code + ", the first of the system's preferred languages the game has");
}

void ChooseLanguage(engine::Runtime& rt, const std::string& code) {
  const engine::LanguageInfo* info = engine::FindLanguage(code);
  // A code that is unknown here, or refused by SetLanguage below, returns before the store is
  // touched, so the key only receives the id of a language that was applied.
  if (!info) return;
  if (!engine::Translator::Require(rt).SetLanguage(code)) return;
  if (auto* prefs = rt.FindService<engine::Preferences>()) {
    prefs->SetInt(PrefKeys::DESKTOP_LANGUAGE, info->storedId);
    prefs->Flush();
  }
}

std::optional<std::string> StoredLanguage(engine::Runtime& rt) {
  const engine::Preferences* prefs = rt.FindService<engine::Preferences>();
  // HasKey comes first so that an absent key means no choice instead of being read as id 0.
  if (!prefs || !prefs->HasKey(PrefKeys::DESKTOP_LANGUAGE)) return std::nullopt;
  const int id = prefs->GetInt(PrefKeys::DESKTOP_LANGUAGE, 0);
  if (const engine::LanguageInfo* info = engine::LanguageByStoredId(id)) return std::string(info->code);
  rt.GetLog().Warning(std::string(PrefKeys::DESKTOP_LANGUAGE) + " holds " + std::to_string(id) +
                      ", which names no language the game has; the system's stands");
  return std::nullopt;
}

std::string CurrentLanguage(const engine::Runtime& rt) {
  const engine::Translator* tr = engine::Translator::Find(rt);
  return tr ? tr->Language().code : std::string(engine::kEnglish);
}

}  // namespace game
