#pragma once
// PNG files put together chunk by chunk, so a test can make any colour type,
// bit depth or interlacing, and also the damaged and hostile files no encoder
// writes: a wrong checksum, a lying length, a cut tail.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using PngData = std::vector<std::uint8_t>;

inline void PutU32(PngData& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// One chunk: length, type, data and the checksum over type and data.
inline void AddChunk(PngData& png, const std::string& type, const PngData& data) {
  PutU32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = png.size();
  png.insert(png.end(), type.begin(), type.end());
  png.insert(png.end(), data.begin(), data.end());
  const uLong crc = crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt));
  PutU32(png, static_cast<std::uint32_t>(crc));
}

inline PngData Deflate(const PngData& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  PngData out(size);
  compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  out.resize(size);
  return out;
}

inline PngData PngSignature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

inline PngData Ihdr(std::uint32_t width, std::uint32_t height, int bitDepth, int colorType, int interlace = 0) {
  PngData d;
  PutU32(d, width);
  PutU32(d, height);
  d.insert(d.end(), {static_cast<std::uint8_t>(bitDepth), static_cast<std::uint8_t>(colorType), 0, 0,
                     static_cast<std::uint8_t>(interlace)});
  return d;
}

struct PngParts {
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  int bitDepth = 8;
  int colorType = 6;  // RGBA
  int interlace = 0;
  // Filtered scanlines as the image data holds them (a filter byte before each row).
  PngData scanlines;
  // Chunks between IHDR and IDAT (PLTE, tRNS, text), in order.
  std::vector<std::pair<std::string, PngData>> before;
};

inline PngData MakePng(const PngParts& p) {
  PngData png = PngSignature();
  AddChunk(png, "IHDR", Ihdr(p.width, p.height, p.bitDepth, p.colorType, p.interlace));
  for (const auto& [type, data] : p.before) AddChunk(png, type, data);
  AddChunk(png, "IDAT", Deflate(p.scanlines));
  AddChunk(png, "IEND", {});
  return png;
}

// Where the first chunk of that type starts (its length field), or npos.
inline std::size_t FindChunk(const PngData& png, const std::string& type) {
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 |
                                 std::uint32_t(png[at + 2]) << 8 | png[at + 3];
    if (std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8) == type) return at;
    at += 12 + std::size_t(length);
  }
  return std::string::npos;
}

}  // namespace testing_support
