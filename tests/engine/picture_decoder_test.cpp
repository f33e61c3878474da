// links: rb_engine_media
#include "engine/media/picture_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

#include "engine/media/sprite.h"
#include "support/png_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  auto* bytes = static_cast<std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Three by two, every pixel different, with some transparency.
const Bytes kPixels = {
    255, 0,   0,   255, 0,   255, 0,   255, 0,   0,   255, 255,
    10,  20,  30,  0,   200, 100, 50,  128, 255, 255, 255, 255,
};

Bytes MakePng() {
  Bytes out;
  EXPECT_TRUE(stbi_write_png_to_func(&Append, &out, 3, 2, 4, kPixels.data(), 3 * 4));
  return out;
}

// Solid colour, so lossy coding leaves it close to what went in.
Bytes MakeJpeg(int width, int height) {
  Bytes rgb;
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {40, 120, 200});
  Bytes out;
  EXPECT_TRUE(stbi_write_jpg_to_func(&Append, &out, width, height, 3, rgb.data(), 90));
  return out;
}

void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
}

// A picture whose header claims another size, its checksum left as it was.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  Bytes png = MakePng();
  PutBigEndian(png, 16, width, 4);  // IHDR data follows signature, length and type
  PutBigEndian(png, 20, height, 4);
  return png;
}

Bytes JpegClaiming(std::uint16_t width, std::uint16_t height) {
  Bytes jpeg = MakeJpeg(8, 8);
  const Bytes sof0 = {0xFF, 0xC0};
  auto it = std::search(jpeg.begin(), jpeg.end(), sof0.begin(), sof0.end());
  EXPECT_NE(it, jpeg.end());
  const std::size_t at = static_cast<std::size_t>(it - jpeg.begin());
  PutBigEndian(jpeg, at + 5, height, 2);  // marker, length, precision, then height and width
  PutBigEndian(jpeg, at + 7, width, 2);
  return jpeg;
}

TEST(PictureDecoderTest, PngDecodesToExactRgba) {
  const Bytes png = MakePng();
  auto picture = engine::DecodePicture(png, "icon.png");
  ASSERT_TRUE(picture) << picture.error;
  EXPECT_EQ(picture.texture->Name(), "icon.png");
  EXPECT_EQ(picture.texture->Width(), 3);
  EXPECT_EQ(picture.texture->Height(), 2);
  EXPECT_EQ(picture.texture->Pixels(), kPixels);
}

// Each colour type and depth a PNG may hold comes out as the same 8-bit RGBA.
TEST(PictureDecoderTest, EveryPngLayoutBecomesRgba) {
  using testing_support::PngParts;
  struct Case {
    const char* name;
    PngParts parts;
    Bytes rgba;
  };
  const std::vector<Case> cases = {
      {"rgb, opaque", {2, 1, 8, 2, 0, {0, 10, 20, 30, 40, 50, 60}, {}}, {10, 20, 30, 255, 40, 50, 60, 255}},
      {"grey 1-bit", {3, 1, 1, 0, 0, {0, 0b10100000}, {}}, {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
      {"grey and alpha, 16-bit", {1, 1, 16, 4, 0, {0, 0x80, 0x00, 0xFF, 0xFF}, {}}, {128, 128, 128, 255}},
      {"palette with transparency",
       {2, 1, 8, 3, 0, {0, 1, 0}, {{"PLTE", {1, 2, 3, 200, 100, 50}}, {"tRNS", {0, 255}}}},
       {200, 100, 50, 255, 1, 2, 3, 0}},
      {"grey with a transparent value", {2, 1, 8, 0, 0, {0, 7, 9}, {{"tRNS", {0, 7}}}}, {7, 7, 7, 0, 9, 9, 9, 255}},
      // Adam7 on 2x2: pass 1 holds (0,0), pass 6 holds (1,0), pass 7 the lower row.
      {"interlaced",
       {2, 2, 8, 6, 1, {0, 1, 1, 1, 1, 0, 2, 2, 2, 2, 0, 3, 3, 3, 3, 4, 4, 4, 4}, {}},
       {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = engine::DecodePicture(testing_support::MakePng(c.parts), "icon.png");
    ASSERT_TRUE(picture) << picture.error;
    EXPECT_EQ(picture.texture->Width(), int(c.parts.width));
    EXPECT_EQ(picture.texture->Height(), int(c.parts.height));
    EXPECT_EQ(picture.texture->Pixels(), c.rgba);
  }
}

// A one-pixel picture whose image data claims to be 2 GB long. Padded with a
// comment to the size of the file that made the old decoder ask for 2 GB.
Bytes PngWithHugeIdatLength() {
  using namespace testing_support;
  Bytes png = PngSignature();
  AddChunk(png, "IHDR", Ihdr(1, 1, 8, 6));
  AddChunk(png, "tEXt", Bytes(281, 'x'));
  const Bytes data = Deflate({0, 1, 2, 3, 4});
  PutU32(png, 0x7FFFFFFFu);
  png.insert(png.end(), {'I', 'D', 'A', 'T'});
  png.insert(png.end(), data.begin(), data.end());
  AddChunk(png, "IEND", {});
  return png;
}

Bytes WithByteFlipped(Bytes bytes, std::size_t at) {
  bytes[at] ^= 0x01;
  return bytes;
}

TEST(PictureDecoderTest, FaultsNameTheSourceAndTheProblem) {
  using testing_support::FindChunk;
  const Bytes png = MakePng();
  const Bytes big = testing_support::MakePng({64, 64, 8, 6, 0, Bytes(64 * (1 + 64 * 4), 0), {}});
  engine::PictureLimits tightMemory;
  tightMemory.maxWorkingBytes = 8 * 1024;
  struct Case {
    const char* name;
    Bytes bytes;
    engine::PictureLimits limits;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}, "no data"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'b', 'o', 'a', 't'}, {}, "not a PNG picture"},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, {}, "not a PNG picture"},
      {"jpeg", MakeJpeg(8, 8), {}, "a JPEG picture; only PNG is accepted"},
      {"jpeg claiming a huge size", JpegClaiming(60000, 60000), {}, "a JPEG picture; only PNG is accepted"},
      {"png signature then garbage", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3}, {}, "unreadable header"},
      {"truncated png", Bytes(png.begin(), png.begin() + 40), {}, ""},
      {"cut before its end chunk", Bytes(png.begin(), png.end() - 12), {}, "damaged picture data"},
      {"huge png header", PngClaiming(60000, 60000), {},
       "60000x60000 pixels is larger than the allowed 4096x4096"},
      {"over a tighter bound", png, {2, 2}, "3x2 pixels is larger than the allowed 2x2"},
      {"header checksum wrong", WithByteFlipped(png, 8 + 8 + 12), {}, "unreadable header (IHDR: CRC error)"},
      {"image data checksum wrong", WithByteFlipped(png, FindChunk(png, "IDAT") + 9), {}, "damaged picture data"},
      {"over the decoder's memory budget", big, tightMemory, "needs more than 8192 bytes of decoder memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = engine::DecodePicture(c.bytes, "downloads/icon-7", c.limits);
    EXPECT_FALSE(picture);
    EXPECT_THAT(picture.error, HasSubstr("cannot decode picture downloads/icon-7: " + c.fault));
  }
}

// The length is read, found past what the file holds, and refused; nothing is
// taken for it, as even a small memory budget is never exceeded.
TEST(PictureDecoderTest, ImageDataClaimingGigabytesIsRefusedWithoutTakingThem) {
  const Bytes png = PngWithHugeIdatLength();
  EXPECT_EQ(png.size(), 359u);
  engine::PictureLimits limits;
  limits.maxWorkingBytes = 128 * 1024;
  auto picture = engine::DecodePicture(png, "SelfCrossPromo_0.png", limits);
  EXPECT_FALSE(picture);
  EXPECT_EQ(picture.error, "cannot decode picture SelfCrossPromo_0.png: damaged picture data (the data ends early)");
}

// Text, profiles and the like are skipped, so a compressed comment that would
// grow to eight times the memory budget does not stop the picture.
TEST(PictureDecoderTest, HugeCompressedCommentsDoNotStopThePicture) {
  Bytes zTxt = {'b', 'o', 'm', 'b', 0, 0};
  const Bytes payload = testing_support::Deflate(Bytes(1024 * 1024, 'z'));
  zTxt.insert(zTxt.end(), payload.begin(), payload.end());
  engine::PictureLimits limits;
  limits.maxWorkingBytes = 128 * 1024;
  auto picture = engine::DecodePicture(
      testing_support::MakePng({1, 1, 8, 6, 0, {0, 9, 8, 7, 6}, {{"zTXt", zTxt}, {"iCCP", zTxt}}}), "icon.png",
      limits);
  ASSERT_TRUE(picture) << picture.error;
  EXPECT_EQ(picture.texture->Pixels(), (Bytes{9, 8, 7, 6}));
}

TEST(PictureDecoderTest, SpriteCoversTheWholePicture) {
  auto picture = engine::DecodePicture(MakePng(), "icon.png");
  ASSERT_TRUE(picture) << picture.error;
  auto texture = std::make_shared<const engine::Texture>(std::move(*picture.texture));
  const auto sprite = engine::Sprite::Create(texture, {0.5f, 1.0f}, 2.0f);
  EXPECT_EQ(sprite.GetTexture(), texture);
  EXPECT_EQ(sprite.Rect(), (engine::PixelRect{0, 0, 3, 2}));
  EXPECT_EQ(sprite.Pivot(), (engine::Vec2{0.5f, 1.0f}));
  EXPECT_EQ(sprite.Size(), (engine::Vec2{1.5f, 1.0f}));

  const engine::Sprite clamped(texture, {2, 1, 10, 10}, {-1.0f, 2.0f}, 0.0f);
  EXPECT_EQ(clamped.Rect(), (engine::PixelRect{2, 1, 1, 1}));
  EXPECT_EQ(clamped.Pivot(), (engine::Vec2{0.0f, 1.0f}));
  EXPECT_EQ(clamped.PixelsPerUnit(), engine::Sprite::kDefaultPixelsPerUnit);
  EXPECT_TRUE(engine::Sprite::Create(nullptr).Empty());
}

}  // namespace
