/*
 * Brings a fresh runtime up to the start-up scene and can later send it straight into a chosen
 * level. StartGame installs the services, hands over the scene list and loads the first scene;
 * StartLevel then works through the shared GameManager::Instance, so it needs that manager's lists
 * filled. The options of one run arrive in RunSetup, and the runtime takes ownership of the
 * services added to it. The order of installation matters, because later steps use what earlier
 * ones put in place.
 */
#include "game/scenes/game_runtime.h"

#include "engine/audio/audio_mixer.h"
#include "engine/input/input.h"
#include "engine/input/ui_navigation.h"
#include "engine/media/picture_library.h"
#include "engine/net/web_system.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/file_system.h"
#include "engine/tween/tween_system.h"
#include "engine/prefs/preferences.h"
#include "game/audio/sound_manager.h"
#include "game/core/app_identity.h"
#include "game/core/actions.h"
#include "game/core/assists.h"
#include "game/core/narrator.h"
#include "game/core/body_categories.h"
#include "game/core/desktop_controls.h"
#include "game/core/game_manager.h"
#include "game/core/language_choice.h"
#include "game/core/scene_names.h"
#include "game/replay/replay_system.h"
#include "game/scenes/build_list.h"
#include "game/scenes/play_actors.h"

namespace game {

namespace {

// A write killed between its temporary file and the rename leaves the
// temporary behind; without this they pile up in the data folder run by run.
void SweepLeftovers(engine::Log& log, const std::filesystem::path& dataDir) {
  // With an empty path the second folder would become a relative "replays", and the sweep would
  // look in the working directory.
  if (dataDir.empty()) return;
  // Read once, so both folders are swept against the same moment.
  const auto started = engine::ProcessStartTime();
  for (const std::filesystem::path& folder : {dataDir, dataDir / "replays"}) {
    const engine::SweptFiles swept = engine::RemoveLeftoverTemporaries(folder, started);
    // Reported errors end as warnings; the start goes on with the leftovers in place.
    for (const std::string& e : swept.errors) log.Warning("leftover temporary file: " + e);
    if (swept.files > 0)
      log.Info("removed " + std::to_string(swept.files) + " temporary files (" + std::to_string(swept.bytes) +
               " bytes) that interrupted writes left in '" + folder.string() + "'");
  }
}

}  // namespace

void InstallServices(engine::Runtime& rt, const RunSetup& setup) {
  // Runs before the replay system and the preferences are set up on the same folder.
  SweepLeftovers(rt.GetLog(), setup.dataDir);
  rt.GetRandom().Seed(setup.seed);
  engine::PlatformConfig pc;
  pc.kind = setup.platform;
  pc.identifier = AppIdentity::kIdentifier;
  pc.persistentDataPath = setup.dataDir;
  pc.reachability = setup.reachability;
  auto& platform = rt.AddService(std::make_unique<engine::Platform>(pc, rt.GetEvents(), rt.GetLog()));
  platform.SetQuitHandler([&rt] { rt.RequestQuit(); });
  rt.AddService(std::make_unique<engine::Input>(kBindingTable));
  engine::UiNavigation::Of(rt);
  // Every played level is recorded as its input; the best and last runs are
  // kept beside the preferences.
  ReplaySystem::Install(rt, {std::filesystem::path(setup.game.assetsDir), setup.dataDir, {}, [](int boat) {
                             // Boats count from 1 here and tunings from 0, so boat 3 asks for
                             // tuning 2.
                             return ReplaySystem::TuningHash(BoatTuningOf(boat - 1));
                           }});
  // Has to precede the steps below that apply stored choices, such as the controls and the
  // interface scale.
  rt.AddService(engine::Preferences::Open(setup.dataDir / "prefs.sqlite3", rt.GetLog(), &rt.GetEvents()));
  ApplyStoredControls(rt);
  AccessOptions::Install(rt, setup.access);
  Narrator::Install(rt, setup.speech ? setup.speech : std::shared_ptr<engine::Speech>(engine::MakeSpeechDispatcher(AppIdentity::kProgram)));
  // A positive scale from the setup wins, then the stored one, then kScaleLeast: 0 with 150 stored
  // gives 150.
  ApplyInterfaceScale(rt, setup.interfaceScale > 0 ? setup.interfaceScale
                                                    : StoredInterfaceScale(rt).value_or(kScaleLeast));
  // Without an assets folder the path stays empty instead of turning into a relative "locale".
  InstallLanguage(rt, setup.game.assetsDir.empty() ? std::filesystem::path()
                                                  : std::filesystem::path(setup.game.assetsDir) / "locale",
                  setup.language);
  // The setup is const, so the default user agent is filled in on a copy.
  engine::WebSettings web = setup.web;
  if (web.userAgent.empty()) web.userAgent = AppIdentity::kProgram;
  rt.AddService(std::make_unique<engine::WebSystem>(web));
  rt.AddService(std::make_unique<engine::TweenSystem>(rt));
  engine::PhysicsSystem::Require(rt).SetCollisionTable(kCollisionTable);
  rt.AddService(SoundManager::MakeMixer());
  // Only the window ever draws them; a picture is read the first time it is.
  if (!setup.game.assetsDir.empty())
    rt.AddService(std::make_unique<engine::PictureLibrary>(std::filesystem::path(setup.game.assetsDir) / "pictures",
                                                           &rt.GetLog()));
}

void StartGame(engine::Runtime& rt, const RunSetup& setup) {
  InstallServices(rt, setup);
  rt.GetScenes().SetBuildList(BuildList(setup.game));
  rt.GetScenes().LoadImmediate(SceneNames::STARTUP);
}

// Every check comes before the first assignment, so a refused call leaves the earlier selection as
// it was.
std::string StartLevel(engine::Runtime& rt, int level, int boat) {
  GameManager* gm = GameManager::Instance;
  // An empty boat list needs no test here: any boat from 1 up exceeds its size of 0 and is refused
  // below.
  if (!gm || gm->LevelsDataList.empty()) return "the game state is not started yet";
  // The lower bound keeps level - 1 from going negative; with 15 levels loaded, 0 and 16 are
  // refused and 15 takes index 14.
  if (level < 1 || level > int(gm->LevelsDataList.size()))
    return "level " + std::to_string(level) + " does not exist (1 to " +
           std::to_string(gm->LevelsDataList.size()) + ")";
  if (boat < 1 || boat > int(gm->VehiclesDataList.size()))
    return "boat " + std::to_string(boat) + " does not exist (1 to " +
           std::to_string(gm->VehiclesDataList.size()) + ")";
  // Both selections are set before the load is requested, so the play scene cannot start with the
  // previous pair.
  gm->SelectedLevel = gm->LevelsDataList[level - 1];
  gm->SelectedVehicle = gm->VehiclesDataList[boat - 1];
  rt.GetScenes().Load(SceneNames::GAME_PLAY);
  return "";
}

}  // namespace game
