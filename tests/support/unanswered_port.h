#pragma once
// A loopback port that listens but never accepts, with its one-place queue
// already taken: the kernel drops further connection attempts, so a client
// stays in its connect phase until its own time-out.
#include <sys/socket.h>
#include <unistd.h>

#include "support/loopback_port.h"

namespace testing_support {

class UnansweredPort : public LoopbackPort {
 public:
  UnansweredPort() {
    ::listen(Fd(), 0);
    // A backlog of 0 still queues one connection; these fill it.
    for (int& filler : fillers_) {
      filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(filler, Address(), sizeof(sockaddr_in));
    }
  }
  ~UnansweredPort() {
    for (int filler : fillers_) ::close(filler);
  }

 private:
  int fillers_[2] = {-1, -1};
};

}  // namespace testing_support
