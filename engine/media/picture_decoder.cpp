#include "engine/media/picture_decoder.h"

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
  return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

DecodedPicture Fail(std::string_view sourceName, std::string_view fault) {
  return {std::nullopt, "cannot decode picture " + std::string(sourceName) + ": " + std::string(fault)};
}

std::string SizeFault(long long width, long long height, PictureLimits limits) {
  return std::to_string(width) + "x" + std::to_string(height) + " pixels is larger than the allowed " +
         std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
}

// stb turns down a PNG header past its own size limit as an "unknown image
// type", which would mislead whoever reads the log; IHDR states the size plainly.
std::string PngSizeFault(std::span<const std::uint8_t> bytes, PictureLimits limits) {
  const std::array<std::uint8_t, 4> ihdr = {'I', 'H', 'D', 'R'};
  if (bytes.size() < 24 || !std::equal(ihdr.begin(), ihdr.end(), bytes.begin() + 12)) return {};
  auto read = [&](std::size_t at) {
    return static_cast<long long>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
  };
  const long long width = read(16);
  const long long height = read(20);
  if (width <= limits.maxWidth && height <= limits.maxHeight) return {};
  return SizeFault(width, height, limits);
}

const char* StbReason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown fault";
}

}  // namespace

DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                             PictureLimits limits) {
  if (bytes.empty()) return Fail(sourceName, "no data");
  // stb also reads BMP, GIF, PSD, HDR and more; nothing we ship uses them, so
  // their decoders are kept away from downloaded bytes.
  if (!StartsWith(bytes, kPngSignature) && !StartsWith(bytes, kJpegSignature)) {
    return Fail(sourceName, "not a PNG or JPEG picture");
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Fail(sourceName, "file too large");
  if (StartsWith(bytes, kPngSignature)) {
    if (std::string fault = PngSizeFault(bytes, limits); !fault.empty()) return Fail(sourceName, fault);
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());

  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
    return Fail(sourceName, std::string("unreadable header (") + StbReason() + ")");
  }
  if (width <= 0 || height <= 0) return Fail(sourceName, "header claims no pixels");
  if (width > limits.maxWidth || height > limits.maxHeight) {
    return Fail(sourceName, SizeFault(width, height, limits));
  }

  int decodedWidth = 0;
  int decodedHeight = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &decodedWidth, &decodedHeight, &channels, STBI_rgb_alpha),
      &stbi_image_free);
  if (!pixels) return Fail(sourceName, StbReason());
  if (decodedWidth != width || decodedHeight != height) {
    return Fail(sourceName, "size changed between header and decode");
  }
  const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  std::vector<std::uint8_t> rgba(pixels.get(), pixels.get() + size);
  return {Texture(std::string(sourceName), width, height, std::move(rgba)), {}};
}

}  // namespace engine
