/*
 * Finds the folder the game takes its levels from. AssetsCandidatesOfThisProgram brings together
 * the environment, the program's own place and the paths set at build time, AssetsCandidates puts
 * them in order, and FindAssets takes the first that has a `levels` folder. Only that folder's
 * presence is tested, not its contents.
 */
#include "app/data_folders.h"

#include <cstdlib>
#include <system_error>

#include <SDL.h>

#include "engine/front/headless/scenario.h"

namespace app {
namespace {

// What makes a folder the game's data: its levels. A level file there that is
// missing or broken is named when the level is built.
constexpr const char* kMarker = "levels";

// Resolves symbolic links, so two spellings of one folder compare equal, and accepts a path that
// does not fully exist. If that fails, only the text of the path is tidied.
std::filesystem::path Canonical(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path c = std::filesystem::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

}  // namespace

std::vector<AssetsCandidate> AssetsCandidates(const char* environment, const std::filesystem::path& programFolder,
                                              const std::filesystem::path& dataFromProgram,
                                              const std::filesystem::path& buildFolder,
                                              const std::filesystem::path& sourceAssets) {
  std::vector<AssetsCandidate> out;
  // Comes first but does not shut out the others: if this folder has no levels, the next ones are
  // tried.
  if (environment && *environment) out.push_back({environment, "RESCUE_BOAT_ASSETS"});
  if (!programFolder.empty()) {
    out.push_back({(programFolder / dataFromProgram).lexically_normal(), "installed beside the program"});
    // A copied or installed program must not quietly play the source tree's
    // levels: only the one in its own build folder does.
    if (!buildFolder.empty() && Canonical(programFolder) == Canonical(buildFolder))
      out.push_back({sourceAssets, "the source tree of this build"});
  }
  return out;
}

bool FindAssets(const std::vector<AssetsCandidate>& candidates, std::filesystem::path& found, std::string& error) {
  for (const AssetsCandidate& c : candidates) {
    std::error_code ec;
    // With the error code a folder that is missing or cannot be read does not throw; it counts as
    // no match.
    if (std::filesystem::is_directory(c.folder / kMarker, ec)) {
      found = c.folder;
      return true;
    }
  }
  error = std::string("the game's levels (a folder ") + kMarker + "/) are in none of the folders looked at:";
  for (const AssetsCandidate& c : candidates)
    error += "\n  " + engine::Quoted(c.folder.string(), engine::kPathChars) + " (" + c.why + ")";
  if (candidates.empty()) error += " none (no RESCUE_BOAT_ASSETS, and the program cannot tell where it is)";
  error += "\nset RESCUE_BOAT_ASSETS to a folder holding levels/, pictures/ and sounds/, or reinstall the game";
  return false;
}

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  // Where there is no /proc, the read fails and SDL is asked instead.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && self.is_absolute()) return self.parent_path();
  if (char* base = SDL_GetBasePath()) {
    std::string folder(base);  // ends in '/'
    // SDL allocated the text, so it is freed here, after the copy.
    SDL_free(base);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return {};
}

std::vector<AssetsCandidate> AssetsCandidatesOfThisProgram() {
  return AssetsCandidates(std::getenv("RESCUE_BOAT_ASSETS"), ProgramFolder(), RB_DATA_FROM_PROGRAM, RB_BUILD_FOLDER,
                          RB_SOURCE_ASSETS);
}

}  // namespace app
