#include "game/core/game_manager.h"

#include <algorithm>
#include <limits>

#include "game/core/data_provider.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"

namespace game {

bool GameManager::ApplicationIsQuitting = false;

engine::WeakRef<GameManager>& GameManager::Registered() {
  static engine::WeakRef<GameManager> registered;
  return registered;
}

bool GameManager::HasInstance() { return bool(Registered()); }

GameManager* GameManager::Instance() {
  if (!Registered()) {
    GameManager* found = Rt().FindObjectOfType<GameManager>();
    if (!found) return nullptr;
    Registered() = found;
    Rt().GetScenes().DontDestroyOnLoad(found->Owner());
  }
  return Registered().Get();
}

void GameManager::Awake() {
  GameLog().Info("Awake Called");
  if (!Registered()) {
    Registered() = this;
    Rt().GetScenes().DontDestroyOnLoad(Owner());
  } else if (Registered().Get() != this) {
    Rt().Destroy(Owner());
  }
}

void GameManager::OnEnable() { GameLog().Info("OnEnable Called"); }

void GameManager::Start() {
  GameLog().Info("Start Called");
  engine::GetPlatform().SetSleepTimeout(engine::Platform::kNeverSleep);
  IsGamePaused = false;
  IsGameEnded = false;
  IsVideoRewardEarned = false;
  UpdatedVehicleIndex = 0;
  IsGameFirstLoop = true;
  IsRewardedVideoAvailable = false;
  SelectedLevel = nullptr;
  SelectedVehicle = nullptr;
  LevelsDataList = DataProvider::GetLevelsDataList();
  VehiclesDataList = DataProvider::GetVehiclesDataList();
  SetSavedStates();
}

void GameManager::SetSavedStates() {
  engine::Preferences& prefs = Prefs();
  Currency = prefs.GetInt(PrefKeys::FREE_CASH, 0);
  UpdatedVehicleIndex = prefs.GetInt(PrefKeys::UPDATED_VEHICLE, 0);
  for (auto& boat : VehiclesDataList)
    if (prefs.GetInt(PrefKeys::LockKey(boat->Name), PrefKeys::LOCKED_WHEN_ABSENT) == PrefKeys::UNLOCKED)
      boat->IsLocked = false;
  for (auto& level : LevelsDataList)
    if (prefs.GetInt(PrefKeys::LockKey(level->Name), PrefKeys::LOCKED_WHEN_ABSENT) == PrefKeys::UNLOCKED)
      level->IsLocked = false;
}

void GameManager::SetData() {
  LevelsDataList = DataProvider::GetLevelsDataList();
  VehiclesDataList = DataProvider::GetVehiclesDataList();
}

void GameManager::UpdateCurrencyStatus(int value) {
  // A stored balance is outside input and may sit near the limit: a reward on
  // top of it stops at the limit instead of wrapping round to a debt.
  const long long sum = static_cast<long long>(Currency) + value;
  Currency = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
  Prefs().SetInt(PrefKeys::FREE_CASH, Currency);
  IsVideoRewardEarned = true;
  Prefs().Flush();
}

void GameManager::UpdateVehicleIndex(int value) {
  UpdatedVehicleIndex = value;
  Prefs().SetInt(PrefKeys::UPDATED_VEHICLE, value);
  Prefs().Flush();
}

void GameManager::UnlockEverything() {
  engine::Preferences& prefs = Prefs();
  auto unlock = [&](auto& list) {
    for (auto& item : list) {
      std::string key = PrefKeys::LockKey(item->Name);
      prefs.SetInt(key, PrefKeys::UNLOCKED);
      if (prefs.GetInt(key, PrefKeys::LOCKED_WHEN_ABSENT) == PrefKeys::UNLOCKED) item->IsLocked = false;
    }
  };
  unlock(VehiclesDataList);
  unlock(LevelsDataList);
}

void GameManager::LogDebug(const std::string& message) {
  if (ShowDebugLogs) GameLog().Info("GameManager >> " + message);
}

void GameManager::LogErrorDebug(const std::string& message) {
  if (ShowDebugLogs) GameLog().Error("GameManager >> " + message);
}

void GameManager::OnApplicationQuit() {
  GameLog().Info("OnApplicationQuit Called");
  ApplicationIsQuitting = true;
}

void GameManager::OnDestroy() {
  GameLog().Info("OnApplicationQuit Called");
  ApplicationIsQuitting = true;
}

}  // namespace game

namespace game {

void GameManager::Describe(engine::Json& state) const {
  engine::Json unlockedLevels = engine::Json::array(), unlockedBoats = engine::Json::array();
  for (auto& l : LevelsDataList)
    if (!l->IsLocked) unlockedLevels.push_back(l->Id);
  for (auto& b : VehiclesDataList)
    if (!b->IsLocked) unlockedBoats.push_back(b->Id);
  // "game" is the event's game time; the manager's fields go under a name of their own.
  state["gameManager"] = {{"Currency", Currency},
                   {"UpdatedVehicleIndex", UpdatedVehicleIndex},
                   {"SelectedLevel", SelectedLevel ? SelectedLevel->Id : 0},
                   {"SelectedVehicle", SelectedVehicle ? SelectedVehicle->Id : 0},
                   {"UnlockedLevels", unlockedLevels},
                   {"UnlockedBoats", unlockedBoats},
                   {"IsGameEnded", IsGameEnded},
                   {"IsNextLevelCicked", IsNextLevelCicked}};
}

}  // namespace game
