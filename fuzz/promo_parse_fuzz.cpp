// links: rb_game_promo
// Descriptor text comes from a server we do not control and from a cache file
// anyone can edit: parseResponse must take any bytes without a crash or undefined
// behaviour, and what it accepts must be self-consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/promo/self_cross_promotion_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto desc = game::SelfCrossPromotionHandler::parseResponse(text);
  if (desc && (desc->AppsCount < 0 || std::size_t(desc->AppsCount) != desc->Items.size())) std::abort();
  return 0;
}
