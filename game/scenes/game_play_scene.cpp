// The "GamePlay" scene: the interface, the fifteen levels from their files, the
// boats and their parked copies, the rescuer, the arrow, the cameras and the
// level director with every field a scene editor would have set.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/driving_buttons.h"
#include "engine/physics/collider.h"
#include "engine/physics/land_area.h"
#include "engine/platform/platform.h"
#include "engine/ui/edge_indicator.h"
#include "engine/ui/view_camera.h"
#include "engine/ui/world_marker.h"
#include "game/level/arrow_follow_target.h"
#include "game/level/guidance_indicator.h"
#include "game/level/hazard.h"
#include "game/level/hazard_watch.h"
#include "game/level/level_content.h"
#include "game/level/level_manager.h"
#include "game/level/levels_data.h"
#include "game/level/opening_only.h"
#include "game/level/path_patrol.h"
#include "game/level/play_cameras.h"
#include "game/level/player1.h"
#include "game/level/player_boat.h"
#include "game/level/rescue_cheer.h"
#include "game/level/view_report.h"
#include "game/level/view_subjects.h"
#include "game/level/zone_tags.h"
#include "game/scenes/build_list.h"
#include "game/scenes/play_actors.h"
#include "game/level_ui/fail_reason.h"
#include "game/level_ui/outcome_card.h"
#include "game/level_ui/play_ui.h"
#include "game/level_ui/touch_controls_fade.h"
#include "game/scenes/play_art.h"
#include "game/scenes/play_interface.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::WorldMarker;

// A parked copy is touched a little outside its hull.
constexpr float kDummyReach = 1.0f;
// Where the rescuer stands on a parked boat, from its stern.
constexpr float kStandFromStern = 0.9f;
// The riding cameras: on foot close enough to see the rescuer's steps, in the
// boat wide enough to see where it goes, both wider with speed and when the
// next target comes near, which they keep clear of the display along the top.
// Sized so that at 1280 x 720 a person reads at 24 pixels or more, the
// rescuer at 32 and a boat at cruising speed at 48 (the slowest boat's 5.75 m
// picture across at most 135 m of view). The body rides at the middle of what
// the display along the top and the controls along the bottom leave open
// (pixels 95 to 410 of 720), and a framed target stays inside that band.
constexpr ShotSettings kFootShot{.restWidth = 46, .fastWidth = 58, .fastSpeed = 7, .leadSeconds = 1.0f,
                                 .framingWidth = 70, .framingShare = 0.75f, .framingShareUp = 0.85f,
                                 .bandTop = 0.74f, .bandBottom = 0.14f, .easeRate = 1.5f, .offset = {0, 14, -9}};
constexpr ShotSettings kBoatShot{.restWidth = 90, .fastWidth = 122, .fastSpeed = 11, .leadSeconds = 1.5f,
                                 .framingWidth = 135, .framingShare = 0.75f, .framingShareUp = 0.85f,
                                 .bandTop = 0.74f, .bandBottom = 0.14f, .easeRate = 1.5f, .offset = {0, 28, -18}};
// Above every other camera of the scene, so the opening flight gives way at once.
constexpr int kRidingCameraPriority = 1;
constexpr float kFigureSize = 0.8f;

constexpr Color kBoatColors[kBoatCount] = {{0.95f, 0.55f, 0.1f, 1}, {0.85f, 0.15f, 0.15f, 1}, {0.2f, 0.3f, 0.85f, 1}};
constexpr Color kPersonColor{1.0f, 0.85f, 0.6f, 1};
constexpr Color kArrowColor{1.0f, 0.9f, 0.1f, 1};
constexpr Color kDangerColor{0.95f, 0.18f, 0.12f, 1};

// Figures that the shared rescuer and boats carry for every level: the
// rescuer's and the dummy boats' figures line up by index with the names of
// the people in the water, the boats' figures are found by passenger name.
struct Cast {
  std::vector<std::string> people;
  std::vector<std::array<Vec2, kBoatCount>> seats;
  std::vector<std::pair<std::string, Vec2>> passengers;
  std::string boatStory;

  int IndexOf(const std::string& person) const {
    for (std::size_t i = 0; i < people.size(); ++i)
      if (people[i] == person) return int(i);
    return -1;
  }
};

Cast CastOf(const std::array<const LevelContent*, kLevelCount>& levels) {
  Cast cast;
  for (const LevelContent* c : levels) {
    if (!c) continue;
    const auto people = c->People();
    for (std::size_t i = 0; i < people.size(); ++i) {
      if (cast.IndexOf(people[i]->name) >= 0) continue;
      cast.people.push_back(people[i]->name);
      std::array<Vec2, kBoatCount> seat{};
      for (int b = 0; b < kBoatCount; ++b) seat[b] = c->seats[b][i];
      cast.seats.push_back(seat);
    }
    for (const BoatFigure& f : c->boatFigures) {
      bool known = false;
      for (auto& [name, seat] : cast.passengers) known = known || name == f.name;
      if (!known) cast.passengers.emplace_back(f.name, f.seat);
    }
    if (cast.boatStory.empty()) cast.boatStory = c->boatStory;
  }
  return cast;
}

// What the fail panel says when the level is lost in a danger zone.
std::string DangerReason(const std::string& danger) {
  if (danger == "whale") return "The whale got you";
  if (danger == "fire") return "You got too close to the fire";
  return Hazard::kUnnamed;
}

GameObject& Make(engine::Scene& s, const std::string& name, GameObject* parent, bool active = true) {
  return s.CreateObject(name, parent, active);
}

void Place(GameObject& obj, const Placement& p, float height = 0) {
  obj.GetTransform().SetLocalPosition({p.at.x, height, p.at.y});
  obj.GetTransform().SetLocalRotation(engine::Quat::Euler(0, p.heading, 0));
}

void AddCollider(GameObject& obj, const engine::ShapeDesc& shape, bool trigger) {
  engine::Collider* c = nullptr;
  switch (shape.kind) {
    case engine::ShapeDesc::Kind::Circle: c = &obj.AddComponent<engine::CircleCollider>(shape.radius, trigger); break;
    case engine::ShapeDesc::Kind::Box: c = &obj.AddComponent<engine::BoxCollider>(shape.halfSize * 2, trigger); break;
    case engine::ShapeDesc::Kind::Polygon:
      c = &obj.AddComponent<engine::PolygonCollider>(shape.points, trigger);
      break;
  }
  if (c && (shape.offset.x != 0 || shape.offset.y != 0)) c->SetOffset(shape.offset);
}

GameObject& Figure(engine::Scene& s, const std::string& name, GameObject* parent, bool active, Vec2 at,
                   Color color = kPersonColor) {
  GameObject& obj = Make(s, name, parent, active);
  obj.GetTransform().SetLocalPosition({at.x, 0, at.y});
  obj.AddComponent<WorldMarker>(color, kFigureSize, WorldMarker::Shape::Dot, name);
  return obj;
}

// The land, the zones and the figures of a level's file, under its root;
// `named` learns each zone and figure by name.
void BuildLevelPieces(engine::Scene& s, GameObject& root, const LevelContent& c, ObjRefs& dangers,
                      ObjRefs& obstacles, const engine::Image* gauge, std::map<std::string, GameObject*>& named) {
  for (const LandPiece& l : c.land) {
    GameObject& obj = Make(s, l.name, &root);
    Place(obj, l.place);
    AddCollider(obj, l.shape, false);
    obj.AddComponent<engine::LandArea>();
    PlayArt::DressLand(obj, l);
    // What a boat can run into, which the boat's camera keeps from under
    // the display as it comes near (view_subjects.h).
    if (IsObstacleKind(l.kind)) obstacles.push_back(&obj);
  }
  for (const ZoneEntry& z : c.zones) {
    GameObject& obj = Make(s, z.name, &root, z.active);
    obj.SetTag(z.tag);
    Place(obj, z.place);
    AddCollider(obj, z.shape, true);
    if (z.path) obj.AddComponent<PathPatrol>(z.path->points, z.path->speed);
    if (z.tag == ZoneTags::Look) obj.AddComponent<LookAt>();
    if (z.tag == ZoneTags::GameOVer) {
      obj.AddComponent<Hazard>(DangerReason(z.danger));
      dangers.push_back(&obj);
    }
    if (z.tag == ZoneTags::Character)
      obj.AddComponent<WorldMarker>(kPersonColor, kFigureSize, WorldMarker::Shape::Dot, z.name);
    PlayArt::DressZone(obj, z, gauge);
    named[z.name] = &obj;
    if (z.tag == ZoneTags::Character && !z.active) {
      GameObject& preview = Make(s, z.name + " (opening)", &root);
      Place(preview, z.place);
      PlayArt::DressZone(preview, z, gauge);
      preview.AddComponent<OpeningOnly>();
    }
  }
  for (const FigureEntry& f : c.figures) {
    GameObject& obj = Figure(s, f.name, &root, f.active, f.place.at);
    Place(obj, f.place);
    // Markers for the arrow (a dummy boat's seat) are not people.
    if (std::find(c.passengers.begin(), c.passengers.end(), f.name) != c.passengers.end())
      PlayArt::DressPerson(obj, f.name, false);
    else
      PlayArt::HideMarker(obj);
    named[f.name] = &obj;
  }
}

// One level's content under `world`, off until the director picks it. Without
// a file (or with a broken one) the level still gets its anchors, so that the
// director and the interface run on it.
GameObject& BuildLevel(engine::Scene& s, GameObject& world, int id, const LevelContent* c, const Cast& cast,
                       ObjRefs& dangers, ObjRefs& obstacles, const engine::Image* gauge) {
  GameObject& root = Make(s, "Level" + std::to_string(id), &world, false);
  LevelsData& data = root.AddComponent<LevelsData>();
  GameObject& camera = Make(s, "StartCamera", &root);
  GameObject& rescuerStart = Make(s, "ThirdPersonStartPoint", &root);
  GameObject& boatStart = Make(s, "BoatStartPoint", &root);
  data.StartCamera = &camera;
  data.ThirdPersonStartPoint = &rescuerStart;
  data.BoatStartPoint = &boatStart;
  if (!c) return root;

  camera.AddComponent<engine::ViewCamera>();
  camera.AddComponent<CameraFlight>(c->startCamera.points, c->startCamera.duration, c->startCamera.lookAt);
  Place(rescuerStart, c->rescuerStart);
  Place(boatStart, c->boatStart);
  std::map<std::string, GameObject*> named;
  BuildLevelPieces(s, root, *c, dangers, obstacles, gauge, named);

  data.DummyCharactersOnBeach = ObjRefs(cast.people.size());
  for (const BeachFigure& b : c->beachFigures) {
    GameObject& obj = Figure(s, b.person + " (beach)", &root, false, b.place.at);
    Place(obj, b.place);
    PlayArt::DressPerson(obj, b.person, true);
    if (const int i = cast.IndexOf(b.person); i >= 0) data.DummyCharactersOnBeach[std::size_t(i)] = &obj;
  }
  for (const std::string& t : c->arrowTargets) data.ArrowTargets.push_back(named[t]);
  for (const std::string& p : c->passengers) data.Passengers.push_back(named[p]);
  data.EndPoint = named[c->endPoint];
  return root;
}

// The fifteen level files, in Id order; an entry is null for a file missing or
// broken (logged).
std::array<const LevelContent*, kLevelCount> LoadLevels(const GameConfig& config) {
  engine::Log& log = engine::Runtime::Current().GetLog();
  std::array<const LevelContent*, kLevelCount> levels{};
  if (config.assetsDir.empty()) {
    log.Warning("GamePlay: no assets folder is set; the levels are built without content");
    return levels;
  }
  const LevelLibrary& library = LevelLibrary::Shared(std::filesystem::path(config.assetsDir) / "levels");
  for (int id = 1; id <= kLevelCount; ++id) {
    levels[std::size_t(id - 1)] = library.Level(id);
    if (!library.Level(id)) log.Error("GamePlay: level " + std::to_string(id) + " is built empty: " + library.Error(id));
  }
  return levels;
}

// What the scene's objects are to the director and to each other.
struct PlayObjects {
  std::array<GameObject*, kLevelCount> levelRoots{};
  ObjRefs dangers;
  ObjRefs obstacles;
  std::array<GameObject*, kBoatCount> boats{}, boatFollow{}, dummies{}, standOnDummy{};
  std::array<PlayerBoat*, kBoatCount> playerBoats{};
  std::array<ObjRefs, kBoatCount> seated;
  GameObject* thirdPerson = nullptr;
  GameObject* player = nullptr;
  GameObject* playerFollow = nullptr;
  GameObject* boatCamera = nullptr;
  GameObject* arrow = nullptr;
  GameObject* hazardWatch = nullptr;
  GameObject* guidanceIndicator = nullptr;
};

// The boats: driven in the boat phases, only the selected one ever on.
void BuildBoats(engine::Scene& scene, GameObject& world, const Cast& cast, const PlayInterface& iface, PlayObjects& out) {
  GameObject& boatsRoot = Make(scene, "Boats", &world);
  for (int b = 0; b < kBoatCount; ++b) {
    const std::string n = std::to_string(b + 1);
    GameObject& boat = Make(scene, "Boat" + n, &boatsRoot, false);
    EquipBoat(boat, b);
    out.boatFollow[std::size_t(b)] = &Make(scene, "ArrowFollowPoint", &boat);
    GameObject& aboard = Make(scene, "CharactersOnPlayerBoat", &boat);
    for (const auto& [name, seat] : cast.passengers) PlayArt::DressPerson(Figure(scene, name, &aboard, false, seat), name, true);
    PlayArt::DressBoat(boat, b, BoatHull(b), true);
    PlayerBoat& pb = boat.AddComponent<PlayerBoat>();
    pb.CharactersOnPlayerBoat = &aboard;
    pb.ParkingImage = iface.parkingImage;
    pb.story = cast.boatStory;
    out.boats[std::size_t(b)] = &boat;
    out.playerBoats[std::size_t(b)] = &pb;
  }
}

// Their parked copies: where the boat lies while the rescuer is on foot.
void BuildDummyBoats(engine::Scene& scene, GameObject& world, const Cast& cast, PlayObjects& out) {
  GameObject& dummiesRoot = Make(scene, "DummyBoats", &world);
  for (int b = 0; b < kBoatCount; ++b) {
    const std::string n = std::to_string(b + 1);
    const Vec2 hull = BoatHull(b);
    GameObject& dummy = Make(scene, "DummyBoat" + n, &dummiesRoot, false);
    dummy.SetTag(ZoneTags::DummyBoat);
    dummy.AddComponent<engine::BoxCollider>(hull + Vec2{2 * kDummyReach, 2 * kDummyReach}, true);
    dummy.AddComponent<WorldMarker>(kBoatColors[b], hull.y, WorldMarker::Shape::Square, "Boat" + n);
    GameObject& stand = Make(scene, "ThirdPersonPositionOnDummyBoat", &dummy);
    stand.GetTransform().SetLocalPosition({0, 0, -hull.y * 0.5f + kStandFromStern});
    ObjRefs& seated = out.seated[std::size_t(b)];
    for (std::size_t i = 0; i < cast.people.size(); ++i)
      seated.push_back(&Figure(scene, cast.people[i], &dummy, false, cast.seats[i][std::size_t(b)]));
    for (const ObjRef& figure : seated) PlayArt::DressPerson(*figure.Get(), figure->Name(), true);
    PlayArt::DressBoat(dummy, b, hull, false);
    out.dummies[std::size_t(b)] = &dummy;
    out.standOnDummy[std::size_t(b)] = &stand;
  }
  for (PlayerBoat* pb : out.playerBoats)
    for (int b = 0; b < kBoatCount; ++b) pb->DummyBoats[std::size_t(b)] = out.dummies[std::size_t(b)];
}

// The rescuer, with a figure for everybody it may carry, and the camera that
// rides with it.
void BuildRescuer(engine::Scene& scene, GameObject& world, const Cast& cast, PlayObjects& out) {
  GameObject& thirdPerson = Make(scene, "ThirdPerson", &world, false);
  GameObject& player = Make(scene, "Player", &thirdPerson);
  GameObject& swimming = EquipRescuer(player);
  PlayArt::DressRescuer(player, swimming);
  out.playerFollow = &Make(scene, "ArrowFollowPoint", &player);
  Player1& p1 = player.AddComponent<Player1>();
  for (const std::string& name : cast.people)
    p1.DummyCharactersOnThirdPerson.push_back(&Figure(scene, name, &player, false, {0, -0.5f}));
  for (const ObjRef& carried : p1.DummyCharactersOnThirdPerson)
    if (GameObject* o = carried.Get()) PlayArt::DressPerson(*o, o->Name(), true);
  p1.CharactersOnDummyBoat1 = out.seated[0];
  p1.CharactersOnDummyBoat2 = out.seated[1];
  p1.CharactersOnDummyBoat3 = out.seated[2];
  p1.CharactersOnDummyBoat = ObjRefs(cast.people.size());

  // The character package's camera rig rides inside the rescuer's set-up and
  // comes and goes with it.
  GameObject& playerCamera = Make(scene, "PlayerCamera", &thirdPerson);
  playerCamera.AddComponent<engine::ViewCamera>(kFootShot.restWidth, kRidingCameraPriority);
  playerCamera.AddComponent<FollowCamera>(kFootShot).Follow = &player;
  out.thirdPerson = &thirdPerson;
  out.player = &player;
}

// The boat's camera, the arrow, the edge indicator that points at its target
// and the one that warns of a danger near.
void BuildGuidance(engine::Scene& scene, GameObject& world, PlayObjects& out) {
  GameObject& boatCamera = Make(scene, "BoatCamera", &world, false);
  boatCamera.AddComponent<engine::ViewCamera>(kBoatShot.restWidth, kRidingCameraPriority);
  boatCamera.AddComponent<FollowCamera>(kBoatShot);
  out.boatCamera = &boatCamera;

  GameObject& arrowObject = Make(scene, "Arrow", &world, false);
  ArrowFollowTarget& arrow = arrowObject.AddComponent<ArrowFollowTarget>();
  arrowObject.AddComponent<WorldMarker>(kArrowColor, 1.5f, WorldMarker::Shape::Arrow);
  arrow.ThirdPersonPosition = out.playerFollow;
  arrow.Boat1Position = out.boatFollow[0];
  arrow.Boat2Position = out.boatFollow[1];
  arrow.Boat3Position = out.boatFollow[2];
  out.arrow = &arrowObject;

  // Points at the arrow's target from the edge of the screen whenever the view
  // does not show it, the boat phase included.
  GameObject& indicator = Make(scene, "GuidanceIndicator", &world);
  indicator.AddComponent<engine::EdgeIndicator>(kArrowColor);
  GuidanceIndicator& guidance = indicator.AddComponent<GuidanceIndicator>();
  out.guidanceIndicator = &indicator;
  guidance.Captions = {{ZoneTags::Character, "Rescue"},
                       {ZoneTags::DropCharacter, PlayArt::kDropWord},
                       {ZoneTags::BoatPickPoint, PlayArt::kBoardWord},
                       {ZoneTags::BoatParking, PlayArt::kParkWord},
                       {ZoneTags::PickPassengers, PlayArt::kPickUpWord},
                       {ZoneTags::EndPoint, PlayArt::kFinishWord},
                       {"Untagged", "To the boat"}};

  // Warns of a danger near and out of sight, in a shape and colour of its own.
  GameObject& warning = Make(scene, "HazardWarning", &world);
  warning.AddComponent<engine::EdgeIndicator>(kDangerColor, engine::EdgeIndicator::Style::Warning);
  warning.AddComponent<HazardWatch>().Hazards = out.dangers;
  out.hazardWatch = &warning;
}

// The director wakes when the scene goes live, with its fields set as a scene
// file would have them.
void BuildDirector(engine::Scene& scene, const PlayInterface& iface, engine::DrivingButtons* drivingButtons,
                   const PlayObjects& o) {
  LevelManager& director = Make(scene, "LevelManager", nullptr).AddComponent<LevelManager>();
  director.ThirdPersonObject = o.thirdPerson;
  director.ThirdPersonPlayer = o.player;
  director.ThirdPersonControls = iface.thirdPersonControls;
  director.BoatControls = iface.boatControls;
  director.BlackIn = iface.blackIn;
  director.BlackOut = iface.blackOut;
  director.BoatCamera = o.boatCamera;
  director.Arrow = o.arrow;
  director.DrivingButtons = drivingButtons;
  for (int b = 0; b < kBoatCount; ++b) {
    director.Boats[std::size_t(b)] = o.boats[std::size_t(b)];
    director.DummyBoats[std::size_t(b)] = o.dummies[std::size_t(b)];
    director.ThirdPersonPositionOnDummyBoat[std::size_t(b)] = o.standOnDummy[std::size_t(b)];
  }
  for (std::size_t l = 0; l < o.levelRoots.size(); ++l) director.Levels[l] = o.levelRoots[l];
}

}  // namespace

// All fifteen levels are built, each off until the director switches on the
// selected one: the director's `Levels` holds one entry per level, the people
// the rescuer and the boats carry are the cast of every level, and a reload
// (restart) or the next level needs no other scene. Content that is off costs
// nothing a frame: the frame loop walks only what can run.
void BuildGamePlayScene(engine::Scene& scene, const GameConfig& config) {
  PlaceServices(scene, config);
  const std::array<const LevelContent*, kLevelCount> levels = LoadLevels(config);
  const Cast cast = CastOf(levels);

  PlayInterface iface = BuildPlayInterface(scene, config);
  for (OutcomeCard* card : {iface.completeCard, iface.failCard})
    if (card)
      for (const LevelContent* level : levels)
        card->Looks.push_back(level ? OutcomeCard::LevelLook{PlayArt::LevelEmblem(*level).picture,
                                                             PlayArt::LevelEmblem(*level).caption}
                                    : OutcomeCard::LevelLook{});
  // Where keys play, the phone's controls step aside until pressed.
  const engine::Platform* platform = engine::Runtime::Current().FindService<engine::Platform>();
  if (platform && platform->Kind() == engine::PlatformKind::Desktop)
    for (GameObject* controls : {iface.thirdPersonControls, iface.boatControls})
      if (controls) {
        TouchControlsFade& fade = controls->AddComponent<TouchControlsFade>();
        if (GameObject* legend = controls->Find("KeyLegend")) fade.Keep.push_back(legend);
      }
  engine::DrivingButtons* drivingButtons = iface.drivingButtons;
  if (!drivingButtons && iface.canvas) drivingButtons = &iface.canvas->AddComponent<engine::DrivingButtons>();

  GameObject& world = Make(scene, "World", nullptr);
  GameObject& cheer = Make(scene, "RescueCheer", &world);
  cheer.AddComponent<RescueCheer>();
  PlayArt::DressRescueCheer(cheer);
  PlayObjects objects;
  for (int id = 1; id <= kLevelCount; ++id)
    objects.levelRoots[std::size_t(id - 1)] =
        &BuildLevel(scene, world, id, levels[std::size_t(id - 1)], cast, objects.dangers, objects.obstacles,
                    iface.parkingImage);
  BuildBoats(scene, world, cast, iface, objects);
  BuildDummyBoats(scene, world, cast, objects);
  BuildRescuer(scene, world, cast, objects);
  BuildGuidance(scene, world, objects);
  for (GameObject* camera : {objects.boatCamera, objects.thirdPerson ? objects.thirdPerson->Find("PlayerCamera") : nullptr})
    if (FollowCamera* follow = camera ? camera->GetComponent<FollowCamera>() : nullptr) follow->Dangers = objects.hazardWatch;
  // Land is a danger to a boat only: the rescuer walks over it.
  if (FollowCamera* follow = objects.boatCamera ? objects.boatCamera->GetComponent<FollowCamera>() : nullptr)
    follow->Obstacles = objects.obstacles;
  if (HazardWatch* watch = objects.hazardWatch ? objects.hazardWatch->GetComponent<HazardWatch>() : nullptr)
    watch->Obstacles = objects.obstacles;
  BuildDirector(scene, iface, drivingButtons, objects);
  // How close a lost level came: from whoever the player steered to the finish.
  GameObject* failPanel = iface.canvas ? iface.canvas->Find("MissionFailPanel") : nullptr;
  if (FailReason* why = failPanel ? failPanel->GetComponent<FailReason>() : nullptr)
    why->MetresToFinish = [] {
      const LevelManager* director = LevelManager::Instance;
      const LevelsData* data = LevelsData::Instance;
      const GameObject* player = director ? director->ControlTarget() : nullptr;
      const GameObject* finish = data ? data->EndPoint.Get() : nullptr;
      if (!player || !finish) return -1.0f;
      const Vec3 a = player->GetTransform().Position(), e = finish->GetTransform().Position();
      return std::hypot(a.x - e.x, a.z - e.z);
    };
  if (config.viewEvents) {
    ViewReport& report = Make(scene, "ViewReport", nullptr).AddComponent<ViewReport>();
    report.Transitions = {iface.blackIn, iface.blackOut};
    if (iface.ui) report.Transitions.push_back(iface.ui->Loading);
    report.Watch = objects.hazardWatch;
    report.Obstacles = objects.obstacles;
    report.Badges = {objects.hazardWatch, objects.guidanceIndicator};
  }
}

}  // namespace game
