#pragma once
// The catalogue's records. Plain mutable objects: the game state manager owns the
// lists, and everything else holds shared references into them, never copies, so
// clearing IsLocked through a selection changes the catalogue itself.
#include <memory>
#include <string>
#include <vector>

namespace game {

struct LevelItem {
  int Id = 0;
  std::string Name;
  bool IsLocked = false;
  int TimeSeconds = 0;
  int MaxReward = 0;
  int NoOfPassengersToPick = 0;
  std::string Description;

  LevelItem() = default;
  LevelItem(int id, std::string name, bool isLocked, int timeSeconds, int maxReward,
            int noOfPassengersToPick, std::string description)
      : Id(id), Name(std::move(name)), IsLocked(isLocked), TimeSeconds(timeSeconds),
        MaxReward(maxReward), NoOfPassengersToPick(noOfPassengersToPick),
        Description(std::move(description)) {}
};

struct VehicleItem {
  int Id = 0;
  std::string Name;
  bool IsLocked = false;
  int Price = 0;
  float Speed = 0;
  float Acceleration = 0;
  float Handling = 0;

  VehicleItem() = default;
  VehicleItem(int id, std::string name, bool isLocked, int price, float speed, float acceleration,
              float handling)
      : Id(id), Name(std::move(name)), IsLocked(isLocked), Price(price), Speed(speed),
        Acceleration(acceleration), Handling(handling) {}
};

// A further vehicle record of the catalogue module; nothing in the game makes one.
struct CarItem {
  int id = 0;
  std::string baseName;
  std::string imageName;
  bool isLocked = false;
  int price = 0;
  float speedPower = 0;
  float accelerationPower = 0;
  float brakePower = 0;
  float gripPower = 0;

  CarItem() = default;
  CarItem(int id_, std::string baseName_, std::string imageName_, bool isLocked_, int price_,
          float speedPower_, float accelerationPower_, float brakePower_, float gripPower_)
      : id(id_), baseName(std::move(baseName_)), imageName(std::move(imageName_)),
        isLocked(isLocked_), price(price_), speedPower(speedPower_),
        accelerationPower(accelerationPower_), brakePower(brakePower_), gripPower(gripPower_) {}

  std::string getGridImagePath() const { return "GridItems/" + baseName + "/" + imageName; }
  std::string getInGameImageName() const { return baseName + "/" + imageName; }
};

using LevelList = std::vector<std::shared_ptr<LevelItem>>;
using VehicleList = std::vector<std::shared_ptr<VehicleItem>>;

}  // namespace game
