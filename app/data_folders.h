#pragma once
// Where the program finds its levels, pictures and sounds. In order:
// RESCUE_BOAT_ASSETS; the installed data folder, found from the program's own
// place (`../share/rescue-boat` beside `bin/`), so an install or an unpacked
// archive plays wherever it is moved; and, only for the program still in the
// build folder it was made in, the source tree's `assets`.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct AssetsCandidate {
  std::filesystem::path folder;
  std::string why;  // "RESCUE_BOAT_ASSETS", "installed beside the program", ...
};

// The folders to look in, in order. `environment` is RESCUE_BOAT_ASSETS's value
// (null or empty: unset); `programFolder` the folder of the running program;
// `dataFromProgram` the installed data folder relative to it; `buildFolder`
// and `sourceAssets` where the program was built and the source tree's assets.
std::vector<AssetsCandidate> AssetsCandidates(const char* environment, const std::filesystem::path& programFolder,
                                              const std::filesystem::path& dataFromProgram,
                                              const std::filesystem::path& buildFolder,
                                              const std::filesystem::path& sourceAssets);

// The first candidate that holds the levels; false with `error` naming every
// folder looked at when none does.
bool FindAssets(const std::vector<AssetsCandidate>& candidates, std::filesystem::path& found, std::string& error);

// The folder of the running program (/proc/self/exe, else SDL's base path);
// empty when neither says.
std::filesystem::path ProgramFolder();

// The candidates of this program, as built.
std::vector<AssetsCandidate> AssetsCandidatesOfThisProgram();

}  // namespace app
