/*
 * Keeps the game's progress: the catalogue lists, the cash, the chosen boat and the locks. Start
 * builds fresh records and lays the saved state over them. From then on a change goes into the
 * fields and the preferences together, and purchases, rewards and finished levels are written in
 * full before a single flush. Callers can pass extra preference writes to be stored with that same
 * flush.
 */
#include "game/core/game_manager.h"

#include <algorithm>
#include <limits>

#include "game/core/data_provider.h"
#include "game/core/pref_keys.h"
#include "game/core/services.h"

namespace game {

bool GameManager::ApplicationIsQuitting = false;

void GameManager::Awake() {
  GameLog().Info("Awake Called");
  Instance.Claim(*this);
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
  // The lists must be filled before SetSavedStates, which clears IsLocked on the records it finds
  // in them.
  LevelsDataList = DataProvider::GetLevelsDataList();
  VehiclesDataList = DataProvider::GetVehiclesDataList();
  SetSavedStates();
}

void GameManager::SetSavedStates() {
  engine::Preferences& prefs = Prefs();
  Currency = prefs.GetInt(PrefKeys::FREE_CASH, 0);
  UpdatedVehicleIndex = prefs.GetInt(PrefKeys::UPDATED_VEHICLE, 0);
  // Saved state can only open a lock. A missing key or any other value leaves the record as the
  // catalogue ships it, so a boat that starts unlocked needs no key.
  for (auto& boat : VehiclesDataList)
    if (prefs.GetInt(PrefKeys::LockKey(boat->Name), PrefKeys::LOCKED_WHEN_ABSENT) == PrefKeys::UNLOCKED)
      boat->IsLocked = false;
  for (auto& level : LevelsDataList)
    if (prefs.GetInt(PrefKeys::LockKey(level->Name), PrefKeys::LOCKED_WHEN_ABSENT) == PrefKeys::UNLOCKED)
      level->IsLocked = false;
}

// Fresh records carry no saved unlocks until SetSavedStates runs again, and references taken
// earlier still point to the old records.
void GameManager::SetData() {
  LevelsDataList = DataProvider::GetLevelsDataList();
  VehiclesDataList = DataProvider::GetVehiclesDataList();
}

namespace {

// The one writer of a lock key: stores 0, and clears the record's IsLocked
// when the store reads it back unlocked.
template <class Item>
void Unlock(Item& item) {
  engine::Preferences& prefs = Prefs();
  const std::string key = PrefKeys::LockKey(item.Name);
  // Does not flush: BuyVehicle and CompleteLevel do so once, after their other writes.
  prefs.SetInt(key, PrefKeys::UNLOCKED);
  if (prefs.GetInt(key, PrefKeys::LOCKED_WHEN_ABSENT) == PrefKeys::UNLOCKED) item.IsLocked = false;
}

void Write(const PrefWrites& writes) {
  engine::Preferences& prefs = Prefs();
  for (const PrefWrite& w : writes) {
    // A value that is not an int is read as a float; std::get throws if it holds neither.
    if (const int* i = std::get_if<int>(&w.value)) prefs.SetInt(w.key, *i);
    else prefs.SetFloat(w.key, std::get<float>(w.value));
  }
}

}  // namespace

void GameManager::AddCash(int value) {
  // A stored balance is outside input and may sit near the limit: a reward on
  // top of it stops at the limit instead of wrapping round to a debt.
  const long long sum = static_cast<long long>(Currency) + value;
  // The sum is made in 64 bits, where two ints cannot overflow. A balance of 2147483000 plus 1000
  // stops at 2147483647. A negative value takes cash away, which is how BuyVehicle pays.
  Currency = static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
  Prefs().SetInt(PrefKeys::FREE_CASH, Currency);
  IsVideoRewardEarned = true;
}

void GameManager::UpdateCurrencyStatus(int value, const PrefWrites& extra) {
  AddCash(value);
  Write(extra);
  Prefs().Flush();
}

void GameManager::UpdateVehicleIndex(int value) {
  UpdatedVehicleIndex = value;
  Prefs().SetInt(PrefKeys::UPDATED_VEHICLE, value);
  Prefs().Flush();
}

Purchase GameManager::BuyVehicle(int index, const PrefWrites& extra) {
  // All the refusals come before the first change, so a refused purchase leaves fields and
  // preferences untouched. The index is checked before it is used, and cash equal to the price is
  // enough, leaving 0.
  if (index < 0 || index >= int(VehiclesDataList.size())) return Purchase::NoSuchBoat;
  VehicleItem& boat = *VehiclesDataList[std::size_t(index)];
  if (!boat.IsLocked) return Purchase::AlreadyOwned;
  if (Currency < boat.Price) return Purchase::NotEnoughCash;
  // One flush for all three, so a kill cannot keep the boat and the cash.
  Unlock(boat);
  UpdatedVehicleIndex = index;
  Prefs().SetInt(PrefKeys::UPDATED_VEHICLE, index);
  AddCash(-boat.Price);
  Write(extra);
  Prefs().Flush();
  return Purchase::Bought;
}

void GameManager::CompleteLevel(const LevelItem& level, const PrefWrites& extra) {
  // Ids count from 1, so the finished level's Id is the next level's position.
  const int next = level.Id;
  // Finishing the level with Id 3 unlocks position 3, which holds Id 4. The last of the fifteen
  // gives 15, past the end, so nothing is unlocked, but the extra writes are still stored.
  if (next >= 0 && next < int(LevelsDataList.size())) Unlock(*LevelsDataList[std::size_t(next)]);
  Write(extra);
  Prefs().Flush();
}

void GameManager::UnlockEverything() {
  // Entries already open are written as well, and no flush follows here.
  for (auto& boat : VehiclesDataList) Unlock(*boat);
  for (auto& level : LevelsDataList) Unlock(*level);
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

// Levels and boats are reported by Id, with 0 for no selection, while UpdatedVehicleIndex is a
// position in the boat list.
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
