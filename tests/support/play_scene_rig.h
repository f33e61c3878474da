/*
 * Builds a running play scene in code and hands the test direct pointers to its parts. RigOptions
 * says which level and boat are selected and how many figures exist; the PlayRig constructor
 * starts the services, makes the selection, then loads "GamePlay", whose builder is Build. Build
 * creates the objects in dependency order, fills both the rig's pointers and the game components'
 * fields with the same objects, and calls BuildLevel for the selected level. After that the test
 * steps time with Frames or RunTo and inspects the members.
 */
#pragma once
// A small hand-built play scene on a real runtime, laid out like "GamePlay":
// the interface with its PlayUI, the director, every level's content (only the
// selected one filled in), the three boats with their dummies, the rescuer and
// the arrow. The level's zones carry no colliders unless a test adds them, so
// nothing touches anything by accident. One frame is one 0.02 s physics step.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/controllers/boat_audio.h"
#include "engine/controllers/character_controller.h"
#include "engine/controllers/vehicle_controller.h"
#include "engine/core/runtime.h"
#include "engine/input/driving_buttons.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level/player1.h"
#include "game/level/player_boat.h"
#include "game/level_ui/play_ui.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_runtime.h"
#include "game/scenes/play_actors.h"
#include "support/frame_stepper.h"
#include "support/temp_dir.h"

namespace testing_support {

// Settings are chained, as in RigOptions().Level(2).Boat(3).People(0). Level and boat count from 1
// and are used unchecked as index minus one, so they must lie within 1 to kLevelCount and 1 to
// kBoatCount; the counts may be zero, which leaves the matching lists empty.
struct RigOptions {
  int level = 3;
  int boat = 1;
  int targets = 3;
  // People in the water, with their carried, seated and beach figures.
  int people = 2;
  // The level's boat passengers, with the boat's figures of them.
  int passengers = 2;
  // Copied to the `story` field of each of the boats, not only the selected one.
  std::string story;
  engine::PlatformKind platform = engine::PlatformKind::Desktop;

  RigOptions& Level(int v) { level = v; return *this; }
  RigOptions& Boat(int v) { boat = v; return *this; }
  RigOptions& Targets(int v) { targets = v; return *this; }
  RigOptions& People(int v) { people = v; return *this; }
  RigOptions& Passengers(int v) { passengers = v; return *this; }
  RigOptions& Story(std::string v) { story = std::move(v); return *this; }
  RigOptions& Platform(engine::PlatformKind v) { platform = v; return *this; }
};

// The object pointers are borrowed: the scene creates the objects, and the pointers hold only
// while that scene stays loaded. The builders capture `this`, so a rig must stay where it was
// constructed.
class PlayRig {
 public:
  explicit PlayRig(RigOptions options = {}) : o(std::move(options)) {
    // Subscribed before the services are installed, so log lines from their start-up arrive here
    // too; they are dropped again just before the play scene loads.
    rt.GetEvents().Subscribe([this](const engine::Json& e) {
      if (e["type"] == "log") logs.push_back(e["text"]);
    });
    game::RunSetup setup;
    setup.dataDir = temp_.Path();
    setup.platform = o.platform;
    game::InstallServices(rt, setup);
    // The build list only registers the builders; Build runs when "GamePlay" is loaded further
    // down, by which time the selection is made.
    rt.GetScenes().SetBuildList({{"Services", [](engine::Scene& s) { game::PlaceServices(s, {}); }},
                     {"GamePlay", [this](engine::Scene& s) { Build(s); }}});
    rt.GetScenes().LoadImmediate("Services");
    rt.Frame(0);  // the game state manager starts and builds the catalogue
    // Read only after the zero-length frame above, because the selection below indexes the
    // catalogue lists which that frame fills.
    gm = game::GameManager::Instance;
    // Must agree with o.level, since Build fills in the content of that level alone. Level 3 picks
    // entry 2 here and the object "Level3" there.
    gm->SelectedLevel = gm->LevelsDataList[std::size_t(o.level - 1)];
    gm->SelectedVehicle = gm->VehiclesDataList[std::size_t(o.boat - 1)];
    // From here on `logs` holds only what the play scene itself reports, its loading included.
    logs.clear();
    rt.GetScenes().LoadImmediate("GamePlay");
  }

  // Counts physics steps, not display frames: 50 of them make one second of game time.
  void Frames(int n) { RunSteps(rt, n); }
  // Whole frames up to `t` seconds of game time since the scene loaded; gives
  // up after a minute of frames, so a frozen game cannot hang the test.
  void RunTo(double t) {
    // The limit is 3000 frames of 0.02 s, 60 s in all. The small tolerance absorbs rounding in the
    // summed time: a clock at 0.9999999 counts as having reached 1.0, where a bare comparison
    // would run one frame too many. A time already past runs no frame.
    for (int i = 0; i < 3000 && rt.GetClock().Time() < t - 1e-6; ++i) rt.Frame(engine::Clock::kFixedStep);
  }
  double Time() { return rt.GetClock().Time(); }
  // True only if the object and its parents are active, so a child switched on under a hidden
  // parent counts as off; null counts as off too.
  static bool On(const engine::GameObject* obj) { return obj && obj->ActiveInHierarchy(); }

  game::PlayerBoat& SelectedBoat() const { return *playerBoats[std::size_t(o.boat - 1)]; }
  engine::GameObject& SelectedBoatObject() const { return *boats[std::size_t(o.boat - 1)]; }

  // Declared first because the constructor's later steps and both builders read it.
  RigOptions o;
  TempDir temp_;  // outlives the runtime, whose preferences flush on the way out
  engine::Runtime rt;
  game::GameManager* gm = nullptr;
  std::vector<std::string> logs;

  // Interface.
  game::PlayUI* ui = nullptr;
  engine::DrivingButtons* buttons = nullptr;
  engine::GameObject *descriptionImage = nullptr, *blackIn = nullptr, *blackOut = nullptr;
  engine::GameObject *thirdPersonControls = nullptr, *boatControls = nullptr, *timeImage = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Image* gauge = nullptr;

  // Director and level content.
  game::LevelManager* director = nullptr;
  std::array<engine::GameObject*, game::kLevelCount> levels{};
  game::LevelsData* data = nullptr;
  engine::GameObject *startCamera = nullptr, *thirdPersonStart = nullptr, *boatStart = nullptr,
                     *endPoint = nullptr;
  // In order of creation, so targets[0] is "Target1". The builders append, and so rely on these
  // lists being empty when the scene is built.
  std::vector<engine::GameObject*> targets, people, beach, passengers;

  // Boats, dummies, rescuer, arrow.
  std::array<engine::GameObject*, game::kBoatCount> boats{}, dummyBoats{}, boatFollow{}, standOnDummy{}, boatFigures{};
  std::array<game::PlayerBoat*, game::kBoatCount> playerBoats{};
  // Indexed by boat, then by person: seated[1][0] is the first person's figure on the second dummy
  // boat.
  std::array<std::vector<engine::GameObject*>, game::kBoatCount> seated;
  engine::GameObject *thirdPerson = nullptr, *player = nullptr, *playerFollow = nullptr, *arrowObject = nullptr,
                     *boatCamera = nullptr;
  game::Player1* player1 = nullptr;
  std::vector<engine::GameObject*> carried;
  game::ArrowFollowTarget* arrow = nullptr;

 private:
  // `active` is passed to the creation itself, so an object meant to start hidden is never briefly
  // active. Callers give children full coordinates rather than offsets from the parent:
  // "DummyBoat2" stands at x 220 and its standing point at x 221.
  static engine::GameObject& Make(engine::Scene& s, std::string name, engine::GameObject* parent,
                                  bool active = true, engine::Vec3 at = {}) {
    engine::GameObject& obj = s.CreateObject(std::move(name), parent, active);
    obj.GetTransform().SetPosition(at);
    return obj;
  }

  void Build(engine::Scene& s) {
    using engine::Vec3;
    game::PlaceServices(s, {});

    engine::GameObject& canvas = Make(s, "Canvas", nullptr);
    ui = &canvas.AddComponent<game::PlayUI>();
    buttons = &canvas.AddComponent<engine::DrivingButtons>();
    descriptionImage = &Make(s, "LevelDescriptionImage", &canvas);
    descriptionText = &Make(s, "LevelDescriptionText", descriptionImage).AddComponent<engine::Text>();
    engine::GameObject& mainPanel = Make(s, "MainPanel", &canvas);
    timeImage = &Make(s, "TimeImage", &mainPanel, false);
    gauge = &Make(s, "ParkingImage", &mainPanel).AddComponent<engine::Image>();
    gauge->SetFillAmount(0);
    thirdPersonControls = &Make(s, "ThirdPersonControls", &canvas, false);
    boatControls = &Make(s, "BoatControls", &canvas, false);
    blackIn = &Make(s, "BlackIn", &canvas, false);
    blackOut = &Make(s, "BlackOut", &canvas, false);
    ui->LevelDescriptionImage = descriptionImage;
    ui->LevelDescriptionText = descriptionText;
    ui->MainPanel = &mainPanel;
    ui->TimeImage = timeImage;
    ui->ThirdPersonControls = thirdPersonControls;
    ui->BoatControls = boatControls;

    engine::GameObject& world = Make(s, "World", nullptr);
    // Each level gets an object with a LevelsData, so the director's list has no gaps, but all
    // start inactive and only the selected one receives targets, people and start points.
    for (int i = 0; i < game::kLevelCount; ++i) {
      engine::GameObject& content = Make(s, "Level" + std::to_string(i + 1), &world, false);
      levels[std::size_t(i)] = &content;
      auto& d = content.AddComponent<game::LevelsData>();
      if (i + 1 == o.level) BuildLevel(s, content, d);
    }

    engine::GameObject& boatsRoot = Make(s, "Boats", nullptr);
    engine::GameObject& dummiesRoot = Make(s, "DummyBoats", nullptr);
    for (int b = 0; b < game::kBoatCount; ++b) {
      const std::size_t i = std::size_t(b);
      const std::string n = std::to_string(b + 1);
      // Dummies stand at x 200, 220 and 240 and the real boats at 300, 340 and 380, well away from
      // the level's own objects near the origin.
      engine::GameObject& dummy = Make(s, "DummyBoat" + n, &dummiesRoot, false, {200.0f + 20 * b, 0, 0});
      dummyBoats[i] = &dummy;
      standOnDummy[i] = &Make(s, "ThirdPersonPositionOnDummyBoat", &dummy, true, {201.0f + 20 * b, 0, 1});
      standOnDummy[i]->GetTransform().SetRotation(engine::Quat::Euler(0, 45, 0));
      // One hidden figure per person on each dummy, whichever boat is selected, because Player1
      // takes a separate list for each dummy below.
      for (int p = 0; p < o.people; ++p)
        seated[i].push_back(&Make(s, "Seated" + n + "_" + std::to_string(p + 1), &dummy, false));

      engine::GameObject& boat = Make(s, "Boat" + n, &boatsRoot, false, {300.0f + 40 * b, 0, 0});
      boats[i] = &boat;
      game::EquipBoat(boat, b);
      boatFollow[i] = &Make(s, "ArrowFollowPoint", &boat, true, boat.GetTransform().Position());
      boatFigures[i] = &Make(s, "CharactersOnPlayerBoat", &boat);
      for (int p = 0; p < o.passengers; ++p) Make(s, "Passenger" + std::to_string(p + 1), boatFigures[i], false);
      auto& pb = boat.AddComponent<game::PlayerBoat>();
      pb.CharactersOnPlayerBoat = boatFigures[i];
      pb.ParkingImage = gauge;
      pb.story = o.story;
      playerBoats[i] = &pb;
    }
    // Needs a second pass: while the first boat is being built, the dummies of the later ones do
    // not exist yet and their entries are still null.
    for (auto* pb : playerBoats)
      for (std::size_t b = 0; b < std::size_t(game::kBoatCount); ++b) pb->DummyBoats[b] = dummyBoats[b];

    // The parent starts inactive while the player beneath it is active, so switching the parent on
    // is enough to bring the rescuer in.
    thirdPerson = &Make(s, "ThirdPerson", nullptr, false);
    player = &Make(s, "Player", thirdPerson, true, {0, 0, 0});
    game::EquipRescuer(*player);
    playerFollow = &Make(s, "ArrowFollowPoint", player);
    player1 = &player->AddComponent<game::Player1>();
    for (int p = 0; p < o.people; ++p) {
      carried.push_back(&Make(s, "Person" + std::to_string(p + 1), player, false));
      player1->DummyCharactersOnThirdPerson.push_back(carried.back());
    }
    for (auto* fig : seated[0]) player1->CharactersOnDummyBoat1.push_back(fig);
    for (auto* fig : seated[1]) player1->CharactersOnDummyBoat2.push_back(fig);
    for (auto* fig : seated[2]) player1->CharactersOnDummyBoat3.push_back(fig);
    // Sized to one slot per person; none of the seated figures is put in it here.
    player1->CharactersOnDummyBoat = game::ObjRefs(std::size_t(o.people));

    boatCamera = &Make(s, "BoatCamera", nullptr, false);
    arrowObject = &Make(s, "Arrow", nullptr, false);
    arrow = &arrowObject->AddComponent<game::ArrowFollowTarget>();
    arrow->ThirdPersonPosition = playerFollow;
    arrow->Boat1Position = boatFollow[0];
    arrow->Boat2Position = boatFollow[1];
    arrow->Boat3Position = boatFollow[2];

    // The scene is not live while it is built, so the director wakes with its
    // fields filled, as a scene file would have them.
    director = &Make(s, "LevelManager", nullptr).AddComponent<game::LevelManager>();
    director->ThirdPersonObject = thirdPerson;
    director->ThirdPersonPlayer = player;
    director->ThirdPersonControls = thirdPersonControls;
    director->BoatControls = boatControls;
    director->BlackIn = blackIn;
    director->BlackOut = blackOut;
    director->BoatCamera = boatCamera;
    director->Arrow = arrowObject;
    director->DrivingButtons = buttons;
    // The three arrays share one index, so entry b of each belongs to the same boat.
    for (std::size_t b = 0; b < std::size_t(game::kBoatCount); ++b) {
      director->Boats[b] = boats[b];
      director->DummyBoats[b] = dummyBoats[b];
      director->ThirdPersonPositionOnDummyBoat[b] = standOnDummy[b];
    }
    for (std::size_t l = 0; l < std::size_t(game::kLevelCount); ++l) director->Levels[l] = levels[l];
  }

  // Every list entry goes both to the rig and to LevelsData in the same order, so an index in a
  // test names the same object the game sees.
  void BuildLevel(engine::Scene& s, engine::GameObject& content, game::LevelsData& d) {
    data = &d;
    startCamera = &Make(s, "StartCamera", &content);
    // The two start points differ in position and in heading, 90 against -30 degrees, so a test
    // can tell which one was applied.
    thirdPersonStart = &Make(s, "ThirdPersonStartPoint", &content, true, {-5, 0, -40});
    thirdPersonStart->GetTransform().SetRotation(engine::Quat::Euler(0, 90, 0));
    boatStart = &Make(s, "BoatStartPoint", &content, true, {10, 0, -40});
    boatStart->GetTransform().SetRotation(engine::Quat::Euler(0, -30, 0));
    endPoint = &Make(s, "EndPoint", &content, false, {0, 0, 100});
    endPoint->SetTag("EndPoint");
    for (int t = 0; t < o.targets; ++t) {
      // Hidden, in a row at z 50: three targets stand at x 0, 10 and 20, short of the end point at
      // z 100.
      targets.push_back(&Make(s, "Target" + std::to_string(t + 1), &content, false, {float(10 * t), 0, 50}));
      d.ArrowTargets.push_back(targets.back());
    }
    for (int p = 0; p < o.people; ++p) {
      // Active from the start, unlike the beach figure made for the same person. With the carried
      // figure and one seat on each of three dummies, a person is six objects in all.
      engine::GameObject& person = Make(s, "Person" + std::to_string(p + 1), &content, true, {-50, 0, float(5 * p)});
      person.SetTag("Character");
      people.push_back(&person);
      beach.push_back(&Make(s, "BeachPerson" + std::to_string(p + 1), &content, false));
      d.DummyCharactersOnBeach.push_back(beach.back());
    }
    for (int p = 0; p < o.passengers; ++p) {
      passengers.push_back(&Make(s, "Passenger" + std::to_string(p + 1), &content, true, {-80, 0, float(5 * p)}));
      d.Passengers.push_back(passengers.back());
    }
    d.StartCamera = startCamera;
    d.ThirdPersonStartPoint = thirdPersonStart;
    d.BoatStartPoint = boatStart;
    d.EndPoint = endPoint;
  }
};

}  // namespace testing_support
