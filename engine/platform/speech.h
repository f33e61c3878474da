#pragma once
// Speaking to a player who cannot see the screen: a phrase said at once,
// cutting off the one still being said, so that what is heard is always what
// was chosen last. SDL has no bridge to a screen reader; the desktop's speech
// service is speech-dispatcher, reached through libspeechd, which is opened
// only once something is to be said (a player who never turns speech on never
// loads it). Tests put a recording double in its place.
#include <memory>
#include <string>

namespace engine {

class Speech {
 public:
  virtual ~Speech() = default;
  // Whether phrases reach a speech service; the first call connects. After a
  // failed connection it is tried again only when Retry is called.
  virtual bool Available() = 0;
  virtual void Retry() = 0;
  // Why phrases reach nobody ("no speech service is running"), empty while they do.
  virtual std::string Problem() const = 0;
  // Says `text` at once, cutting off the phrase still being said; nothing
  // where no service answers.
  virtual void Say(const std::string& text) = 0;
};

// Speech through speech-dispatcher, as the client `client`.
std::unique_ptr<Speech> MakeSpeechDispatcher(std::string client);

}  // namespace engine
