#include "engine/media/picture_decoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};
// Far more ancillary chunks than a real picture carries; they are skipped, but
// each one still costs a read.
constexpr png_uint_32 kMaxAncillaryChunks = 128;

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

// IHDR must come first and states the size plainly, so a picture too large is
// turned down with its real size before libpng is even set up.
std::string HeaderSizeFault(std::span<const std::uint8_t> bytes, PictureLimits limits) {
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

// libpng reports faults by longjmp. Everything a longjmp can leave through is
// plain data: this record, libpng's own frames and the callbacks below. C++
// objects with destructors live only in DecodePicture, which never calls setjmp.
struct PngRun {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t at = 0;
  std::size_t budget = 0;
  std::size_t used = 0;
  bool overBudget = false;
  char message[200] = {};
};

struct PngHeader {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

void Note(PngRun& run, const char* text) {
  std::snprintf(run.message, sizeof run.message, "%s", text ? text : "unknown fault");
}

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  Note(*static_cast<PngRun*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

// Skipped chunks and damaged ancillary data end up here; the picture still
// decodes, and a player has nothing to act on, so they stay quiet.
void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto& run = *static_cast<PngRun*>(png_get_io_ptr(png));
  if (length > run.size - run.at) png_error(png, "the data ends early");
  std::memcpy(out, run.data + run.at, length);
  run.at += length;
}

// Each block carries its size in front, so the budget can be given back on free.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

png_voidp Allocate(png_structp png, png_alloc_size_t size) {
  auto& run = *static_cast<PngRun*>(png_get_mem_ptr(png));
  if (size > run.budget - run.used || size > SIZE_MAX - kBlockHeader) {
    run.overBudget = true;
    return nullptr;
  }
  auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  run.used += size;
  return block + kBlockHeader;
}

void Release(png_structp png, png_voidp pointer) {
  if (!pointer) return;
  auto& run = *static_cast<PngRun*>(png_get_mem_ptr(png));
  auto* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
  png_alloc_size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  run.used -= size;
  std::free(block);
}

struct PngHandles {
  png_structp png = nullptr;
  png_infop info = nullptr;
};

bool CreatePng(PngRun& run, PngHandles& handles, PictureLimits limits) {
  handles.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &run, &OnPngError, &OnPngWarning, &run,
                                         &Allocate, &Release);
  if (!handles.png) return false;
  handles.info = png_create_info_struct(handles.png);
  if (!handles.info) return false;
  png_set_read_fn(handles.png, &run, &ReadFromMemory);
  png_set_user_limits(handles.png, static_cast<png_uint_32>(limits.maxWidth),
                      static_cast<png_uint_32>(limits.maxHeight));
  png_set_chunk_cache_max(handles.png, kMaxAncillaryChunks);
  png_set_chunk_malloc_max(handles.png, limits.maxWorkingBytes);
  // A damaged critical chunk ends the decode; ancillary ones are dropped anyway.
  png_set_crc_action(handles.png, PNG_CRC_ERROR_QUIT, PNG_CRC_WARN_DISCARD);
  // Text, colour profiles, Exif and the rest are never used for drawing, so
  // their parsers (and inflating their compressed payloads) stay out of reach.
  png_set_keep_unknown_chunks(handles.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  return true;
}

void DestroyPng(PngHandles& handles) {
  if (handles.png) png_destroy_read_struct(&handles.png, handles.info ? &handles.info : nullptr, nullptr);
}

// Reads up to the first image row and sets up the conversion to 8-bit RGBA.
bool ReadHeader(const PngHandles& handles, PngHeader& header) {
  png_structp png = handles.png;
  png_infop info = handles.info;
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (hasTransparency) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !hasTransparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(header.width) * 4) {
    png_error(png, "unexpected pixel layout after conversion");
  }
  return true;
}

// Reads every row, then the rest of the file up to IEND, so a damaged or cut
// tail is caught too.
bool ReadRows(const PngHandles& handles, png_bytepp rows) {
  png_structp png = handles.png;
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

std::string LibpngFault(const PngRun& run, const char* stage, std::size_t budget) {
  if (run.overBudget) {
    return "needs more than " + std::to_string(budget) + " bytes of decoder memory";
  }
  return std::string(stage) + " (" + run.message + ")";
}

}  // namespace

DecodedPicture DecodePicture(std::span<const std::uint8_t> bytes, std::string_view sourceName,
                             PictureLimits limits) {
  if (bytes.empty()) return Fail(sourceName, "no data");
  if (!StartsWith(bytes, kPngSignature)) {
    // The cache files are PNG by name; a JPEG gets a word of its own, as it is
    // the likeliest thing a server sends instead.
    return Fail(sourceName, StartsWith(bytes, kJpegSignature) ? "a JPEG picture; only PNG is accepted"
                                                              : "not a PNG picture");
  }
  if (limits.maxWidth <= 0 || limits.maxHeight <= 0) return Fail(sourceName, "no picture size is allowed");
  if (std::string fault = HeaderSizeFault(bytes, limits); !fault.empty()) return Fail(sourceName, fault);

  PngRun run;
  run.data = bytes.data();
  run.size = bytes.size();
  run.budget = limits.maxWorkingBytes;
  PngHandles handles;
  struct Cleanup {
    PngHandles& handles;
    ~Cleanup() { DestroyPng(handles); }
  } cleanup{handles};
  if (!CreatePng(run, handles, limits)) {
    return Fail(sourceName, LibpngFault(run, "cannot set up the decoder", limits.maxWorkingBytes));
  }

  PngHeader header;
  if (!ReadHeader(handles, header)) {
    return Fail(sourceName, LibpngFault(run, "unreadable header", limits.maxWorkingBytes));
  }
  if (header.width == 0 || header.height == 0) return Fail(sourceName, "header claims no pixels");
  if (header.width > static_cast<png_uint_32>(limits.maxWidth) ||
      header.height > static_cast<png_uint_32>(limits.maxHeight)) {
    return Fail(sourceName, SizeFault(header.width, header.height, limits));
  }

  const std::size_t stride = static_cast<std::size_t>(header.width) * 4;
  std::vector<std::uint8_t> rgba(stride * header.height);
  std::vector<png_bytep> rows(header.height);
  for (std::size_t y = 0; y < rows.size(); ++y) rows[y] = rgba.data() + y * stride;
  if (!ReadRows(handles, rows.data())) {
    return Fail(sourceName, LibpngFault(run, "damaged picture data", limits.maxWorkingBytes));
  }
  return {Texture(std::string(sourceName), static_cast<int>(header.width), static_cast<int>(header.height),
                  std::move(rgba)),
          {}};
}

}  // namespace engine
