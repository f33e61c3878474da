#pragma once
// Finds the interface font on the machine. The game draws with DejaVu Sans, which
// Debian ships in fonts-dejavu-core; other systems keep it elsewhere.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Folders searched, in order, each with its subfolders.
std::vector<std::filesystem::path> FontSearchFolders();

// The first file named `fileName` under `folders`; empty with `error` naming the
// file and every folder searched when there is none.
std::filesystem::path FindFont(const std::string& fileName,
                               const std::vector<std::filesystem::path>& folders, std::string& error);

}  // namespace engine
