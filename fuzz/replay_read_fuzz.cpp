// links: rb_game_replay
// A replay file is whatever someone hands the game (--replay, or the data
// folder's replays/): ReadReplay must take any bytes without a crash, undefined
// behaviour or an allocation the bytes could not fill, and what it accepts must
// write back to a file that reads the same. The checksum would stop almost
// every mutation at the door, so each input is also read with its last eight
// bytes made the right checksum of the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/replay/replay_file.h"

namespace {

void Check(std::string_view bytes) {
  game::Replay r;
  if (!game::ReadReplay(bytes, r).empty()) return;
  game::Replay again;
  if (!game::ReadReplay(game::WriteReplay(r), again).empty() || !(again == r)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes);
  if (size >= 16) {
    std::string fixed(bytes);
    std::uint64_t sum = game::Fnv1a(std::string_view(fixed).substr(0, size - 8));
    for (int i = 0; i < 8; ++i) fixed[size - 8 + std::size_t(i)] = char(sum >> (8 * i));
    Check(fixed);
  }
  return 0;
}
