#pragma once
// The services the operating system gives a game: which platform this is, quit,
// the game's own identifier, opening an address, a short toast notice, network
// reachability, the graphics quality level, the screen sleep time-out and the
// persistent data folder. Each front end configures one and may hook the parts it
// can show (the window opens addresses and draws toasts); every call is also
// reported as an event.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class EventBus;
class Log;

enum class PlatformKind { Android, IPhone, Desktop };
enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

PlatformKind PlatformKindFromName(std::string_view name, bool* ok = nullptr);
const char* ToString(PlatformKind kind);

struct PlatformConfig {
  PlatformKind kind = PlatformKind::Desktop;
  // The application's own store identifier, given by the application.
  std::string identifier;
  std::filesystem::path persistentDataPath;
  Reachability reachability = Reachability::ViaLocalAreaNetwork;
};

class Platform {
 public:
  static constexpr int kNeverSleep = -1;

  Platform(PlatformConfig config, EventBus& events, Log& log);

  PlatformKind Kind() const { return config_.kind; }
  const std::string& Identifier() const { return config_.identifier; }
  const std::filesystem::path& PersistentDataPath() const { return config_.persistentDataPath; }

  // Asks the front end to end the run normally after this frame.
  void Quit();
  void SetQuitHandler(std::function<void()> fn) { quitHandler_ = std::move(fn); }

  // Only http and https addresses are handed on, and never one that starts with
  // "-", so an address can't pass for an option of the desktop's opener.
  bool OpenUrl(std::string_view url);
  void SetUrlOpener(std::function<bool(const std::string&)> fn) { urlOpener_ = std::move(fn); }

  void ShowToast(std::string_view text);
  void SetToastHandler(std::function<void(const std::string&)> fn) { toastHandler_ = std::move(fn); }

  Reachability InternetReachability() const { return config_.reachability; }
  void SetReachability(Reachability r) { config_.reachability = r; }

  int QualityLevel() const { return quality_; }
  // Whether a front end draws the game (a window does; a headless run does
  // not): purely visual work, such as particles, is skipped when nothing sees it.
  bool HasView() const { return hasView_; }
  void SetHasView(bool on) { hasView_ = on; }
  void SetQualityLevel(int level);
  int SleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int value);

 private:
  PlatformConfig config_;
  EventBus& events_;
  Log& log_;
  std::function<void()> quitHandler_;
  std::function<bool(const std::string&)> urlOpener_;
  std::function<void(const std::string&)> toastHandler_;
  int quality_ = 1;
  bool hasView_ = false;
  int sleepTimeout_ = 0;
};

// The default persistent data folder of the program `name`: $XDG_DATA_HOME/NAME,
// else ~/.local/share/NAME, else ./NAME-data.
std::filesystem::path DefaultDataFolder(std::string_view name);

// The platform service of the current runtime.
Platform& GetPlatform();

}  // namespace engine
