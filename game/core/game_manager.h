#pragma once
// The long-lived game state: the catalogue with the player's unlocks, the cash,
// the selection and the flags by which one scene tells a later one what happened.
// It registers itself when its object is created, survives every scene load, and
// a later copy destroys itself at once. It is the only writer of the balance.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/inspectable.h"
#include "engine/core/weak_ref.h"
#include "game/core/catalogue_items.h"
#include "game/core/instance.h"

namespace game {

// A value another part of the game stores in the same flush as an economy
// change, so that a kill keeps both or neither (a level's best time beside its
// reward, say). Written after the change's own keys, in the order given.
struct PrefWrite {
  std::string key;
  std::variant<int, float> value;
};
using PrefWrites = std::vector<PrefWrite>;

enum class Purchase { Bought, AlreadyOwned, NotEnoughCash, NoSuchBoat };

class GameManager : public engine::Behaviour, public engine::Inspectable {
 public:
  bool ShowDebugLogs = false;
  LevelList LevelsDataList;
  VehicleList VehiclesDataList;
  bool IsGameFirstLoop = true;
  bool IsRewardedVideoAvailable = false;
  bool IsVideoRewardEarned = false;
  int Currency = 0;
  std::shared_ptr<LevelItem> SelectedLevel;
  std::shared_ptr<VehicleItem> SelectedVehicle;
  bool IsGamePaused = false;
  bool IsNextLevelCicked = false;
  bool IsGameEnded = false;
  bool IsSettingsOn = false;
  int UpdatedVehicleIndex = 0;

  // Set when the application quits or any manager object is destroyed.
  static bool ApplicationIsQuitting;

  // The registered manager; registers one found among the loaded objects when
  // none is yet. Null only when no scene carries a manager.
  static inline ServiceInstance<GameManager, Lookup::FindLoaded> Instance;

  // The selected boat's position in VehiclesDataList (its Id − 1), or −1 with
  // none selected: the one place the play scene's boat index comes from.
  int SelectedBoatIndex() const { return SelectedVehicle ? SelectedVehicle->Id - 1 : -1; }

  void SetSavedStates();
  void SetData();

  // --- the economy ---------------------------------------------------------------
  // Each change of cash, unlocks or the boat bought last is one call here, and
  // each call that stores is one flush: cash, unlock and selection reach the
  // disk together or not at all. `extra` joins the same flush.

  // Adds `value` (a reward, a price as a negative) to the balance, stores it
  // and raises IsVideoRewardEarned.
  void UpdateCurrencyStatus(int value, const PrefWrites& extra = {});
  void UpdateVehicleIndex(int value);
  // Buys the boat at `index` of VehiclesDataList when the cash covers its
  // price: its lock key 0, the boat bought last, the balance, in that order.
  Purchase BuyVehicle(int index, const PrefWrites& extra = {});
  // A finished level opens the next one (none after the last); `level` is the
  // finished level's record.
  void CompleteLevel(const LevelItem& level, const PrefWrites& extra = {});
  // Unlocks every level and boat in memory and in the store, without a flush:
  // it becomes durable with the next one.
  void UnlockEverything();
  void LogDebug(const std::string& message);
  void LogErrorDebug(const std::string& message);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  // Cash, selection and unlocks, for state dumps.
  void Describe(engine::Json& state) const override;

 private:
  void AddCash(int value);
};

}  // namespace game
