// Speech through speech-dispatcher. libspeechd is opened at the first phrase
// (engine/core/system_library.h): only its header is needed to build.
#include <speech-dispatcher/libspeechd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/system_library.h"
#include "engine/platform/speech.h"

namespace engine {

namespace {

struct SpeechdCalls {
  decltype(&spd_open2) open = nullptr;
  decltype(&spd_close) close = nullptr;
  decltype(&spd_say) say = nullptr;
  decltype(&spd_cancel) cancel = nullptr;
  decltype(&spd_set_data_mode) dataMode = nullptr;
};

class SpeechDispatcher final : public Speech {
 public:
  explicit SpeechDispatcher(std::string client) : client_(std::move(client)) {}
  ~SpeechDispatcher() override {
    if (connection_ && calls_.close) calls_.close(connection_);
  }

  bool Available() override {
    if (!tried_) Connect();
    return connection_ != nullptr;
  }

  void Retry() override {
    if (connection_) return;
    tried_ = false;
  }

  std::string Problem() const override { return problem_; }

  void Say(const std::string& text) override {
    if (text.empty() || !Available()) return;
    // The phrase before it is stale once the player has moved on.
    calls_.cancel(connection_);
    if (calls_.say(connection_, SPD_TEXT, text.c_str()) < 0) {
      problem_ = "the speech service stopped answering";
      calls_.close(connection_);
      connection_ = nullptr;
    }
  }

 private:
  void Connect() {
    tried_ = true;
    problem_.clear();
    if (!library_) {
      library_.emplace(std::initializer_list<const char*>{"libspeechd.so.2", "libspeechd.so"});
      library_->Bind(calls_.open, "spd_open2");
      library_->Bind(calls_.close, "spd_close");
      library_->Bind(calls_.say, "spd_say");
      library_->Bind(calls_.cancel, "spd_cancel");
      library_->Bind(calls_.dataMode, "spd_set_data_mode");
    }
    if (!library_->Usable()) {
      problem_ = "speech-dispatcher's library is not installed (" + library_->Error() + ")";
      return;
    }
    char* error = nullptr;
    // A player who turned speech on wants the service: it is started where it
    // is installed but not running.
    connection_ = calls_.open(client_.c_str(), "menus", nullptr, SPD_MODE_SINGLE, nullptr, /*autospawn=*/1, &error);
    if (!connection_) {
      problem_ = "no speech service is running" + (error ? std::string(" (") + error + ")" : std::string());
      std::free(error);
      return;
    }
    calls_.dataMode(connection_, SPD_DATA_TEXT);
  }

  std::string client_;
  std::optional<SystemLibrary> library_;
  SpeechdCalls calls_;
  SPDConnection* connection_ = nullptr;
  bool tried_ = false;
  std::string problem_;
};

}  // namespace

std::unique_ptr<Speech> MakeSpeechDispatcher(std::string client) {
  return std::make_unique<SpeechDispatcher>(std::move(client));
}

}  // namespace engine
