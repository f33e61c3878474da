// links: rb_engine_media
#include "engine/media/picture_decoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

#include "engine/media/sprite.h"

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

// A picture whose header claims another size; stb does not check the CRC.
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

TEST(PictureDecoderTest, JpegDecodesToOpaqueRgba) {
  const Bytes jpeg = MakeJpeg(16, 8);
  auto picture = engine::DecodePicture(jpeg, "photo.jpg");
  ASSERT_TRUE(picture) << picture.error;
  ASSERT_EQ(picture.texture->Width(), 16);
  ASSERT_EQ(picture.texture->Height(), 8);
  const Bytes& px = picture.texture->Pixels();
  ASSERT_EQ(px.size(), 16u * 8u * 4u);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    EXPECT_NEAR(px[i], 40, 6);
    EXPECT_NEAR(px[i + 1], 120, 6);
    EXPECT_NEAR(px[i + 2], 200, 6);
    EXPECT_EQ(px[i + 3], 255);
  }
}

TEST(PictureDecoderTest, FaultsNameTheSourceAndTheProblem) {
  const Bytes png = MakePng();
  struct Case {
    const char* name;
    Bytes bytes;
    engine::PictureLimits limits;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}, "no data"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'b', 'o', 'a', 't'}, {}, "not a PNG or JPEG picture"},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, {}, "not a PNG or JPEG picture"},
      {"png signature then garbage", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3}, {}, "unreadable header"},
      {"truncated png", Bytes(png.begin(), png.begin() + 40), {}, ""},
      {"huge png header", PngClaiming(60000, 60000), {},
       "60000x60000 pixels is larger than the allowed 4096x4096"},
      {"huge jpeg header", JpegClaiming(60000, 60000), {},
       "60000x60000 pixels is larger than the allowed 4096x4096"},
      {"over a tighter bound", png, {2, 2}, "3x2 pixels is larger than the allowed 2x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = engine::DecodePicture(c.bytes, "downloads/icon-7", c.limits);
    EXPECT_FALSE(picture);
    EXPECT_THAT(picture.error, HasSubstr("cannot decode picture downloads/icon-7: " + c.fault));
  }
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
