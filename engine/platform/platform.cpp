/*
 * Converts platform names to and from their enum and passes the game's requests on to the front
 * end. Quit, ShowToast and an accepted OpenUrl emit their event first and then call the hook if
 * one is set, so listeners hear of a request even where nothing can show it. A refused address is
 * logged and emits nothing.
 */
#include "engine/platform/platform.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/runtime.h"

namespace engine {

// Matching is exact, case included. An unknown name also yields Desktop, so only `ok`, which may
// be null, tells it from "desktop".
PlatformKind PlatformKindFromName(std::string_view name, bool* ok) {
  if (ok) *ok = true;
  if (name == "android") return PlatformKind::Android;
  if (name == "iphone") return PlatformKind::IPhone;
  if (name == "desktop") return PlatformKind::Desktop;
  if (ok) *ok = false;
  return PlatformKind::Desktop;
}

const char* ToString(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Android: return "android";
    case PlatformKind::IPhone: return "iphone";
    case PlatformKind::Desktop: return "desktop";
  }
  return "desktop";
}

Platform::Platform(PlatformConfig config, EventBus& events, Log& log)
    : config_(std::move(config)), events_(events), log_(log) {}

void Platform::Quit() {
  events_.Emit("quit_requested");
  if (quitHandler_) quitHandler_();
}

bool Platform::OpenUrl(std::string_view url) {
  std::string u(url);
  auto starts = [&](std::string_view p) {
    if (u.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(u[i])) != p[i]) return false;
    return true;
  };
  if (!(starts("https://") || starts("http://")) || u.find_first_of(" \t\r\n\"'") != std::string::npos) {
    log_.Error("Refused to open address '" + u + "': only http and https addresses are opened");
    return false;
  }
  events_.Emit("open_url", {{"url", u}});
  // With no opener set, true means only that the event went out.
  return urlOpener_ ? urlOpener_(u) : true;
}

void Platform::ShowToast(std::string_view text) {
  events_.Emit("toast", {{"text", std::string(text)}});
  if (toastHandler_) toastHandler_(std::string(text));
}

void Platform::SetQualityLevel(int level) {
  quality_ = level;
  events_.Emit("quality_level", {{"value", level}});
}

void Platform::SetSleepTimeout(int value) { sleepTimeout_ = value; }

// A variable set to an empty string counts as unset; otherwise the folder would become relative to
// the working directory.
std::filesystem::path DefaultDataFolder(std::string_view name) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / name;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / name;
  return std::filesystem::current_path() / (std::string(name) + "-data");
}

Platform& GetPlatform() { return *Runtime::Current().FindService<Platform>(); }

}  // namespace engine
