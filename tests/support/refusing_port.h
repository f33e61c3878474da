#pragma once
// A loopback port that is bound but never listens: a connection to it is refused,
// and no other process can take the port while the test runs.
#include "support/loopback_port.h"

namespace testing_support {

class RefusingPort : public LoopbackPort {};

}  // namespace testing_support
