/*
 * Builds an ordered list of font folders from the environment and the usual system places, and
 * searches such a list for a file by its exact name. The first match wins, so the order of the
 * folders is their priority.
 */
#include "engine/front/sdl/font_finder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::vector<std::filesystem::path> FontSearchFolders() {
  std::vector<std::filesystem::path> folders;
  // A font next to the game wins, so a packaged build can carry its own.
  if (const char* own = std::getenv("RB_FONT_DIR"); own && *own) folders.emplace_back(own);
  // Listed before its parent so that the direct check in FindFont can succeed without walking the
  // whole font tree.
  folders.emplace_back("/usr/share/fonts/truetype/dejavu");
  folders.emplace_back("/usr/share/fonts");
  folders.emplace_back("/usr/local/share/fonts");
  // With HOME empty, the paths below would be relative to the working directory.
  if (const char* home = std::getenv("HOME"); home && *home) {
    folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
    folders.emplace_back(std::filesystem::path(home) / ".fonts");
  }
  return folders;
}

std::filesystem::path FindFont(const std::string& fileName,
                               const std::vector<std::filesystem::path>& folders, std::string& error) {
  namespace fs = std::filesystem;
  for (const fs::path& folder : folders) {
    std::error_code ec;
    if (fs::is_regular_file(folder / fileName, ec)) return folder / fileName;
    // A missing folder sets ec instead of throwing, so the loop does not run and the search moves
    // on to the next folder.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
  }
  // Reached only when no folder had the file; on success `error` is left untouched.
  error = "font " + fileName + " not found; searched";
  for (std::size_t i = 0; i < folders.size(); ++i) error += (i ? ", " : " ") + folders[i].string();
  error += " (on Debian it comes with fonts-dejavu-core)";
  return {};
}

}  // namespace engine
