/*
 * Feeds encoded picture bytes to the reader and checks that PNG and JPEG come out as RGBA pixels,
 * while other kinds, oversized pictures and cut files are refused with a reason. The table cases
 * call ReadPicture directly with a limit of 1024, and the last test sends similar files through
 * web requests. Blank PNGs are written to a temporary file and read back as bytes, so both routes
 * start from really encoded data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/render/PngFile.h"
#include "engine/web/PictureReader.h"
#include "support/WebFixture.h"

namespace engine {
namespace {

std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string BlankPng(int width, int height) {
  const auto file =
      std::filesystem::temp_directory_path() /
      ("carcombat-blank-" + std::to_string(width) + "x" + std::to_string(height) + "-" +
       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");
  // Four bytes per pixel, all zero. The cast comes first so that the product is computed in
  // std::size_t: 2048 x 2048 x 4 gives 16,777,216 bytes.
  PngFile::Write(file, width, height,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0));
  std::string bytes = FileBytes(file);
  std::filesystem::remove(file);
  return bytes;
}

// A 1 x 1 GIF: stb_image reads it, the game does not take it.
const std::string kGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
    "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
    "\x02\x02\x44\x01\x00;",
    43);

struct PictureCase {
  const char* name;
  // Called inside the test, not when the table is built, so a file is made or read only for the
  // case that runs.
  std::function<std::string()> bytes;
  int width;            // 0: refused
  const char* refusal;  // part of the error when refused
};

class PictureReaderTest : public testing::TestWithParam<PictureCase> {};

TEST_P(PictureReaderTest, ReadsPngAndJpegWithinTheSizeOnly) {
  std::string error;
  const auto picture = ReadPicture(GetParam().bytes(), 1024, error);
  if (GetParam().width == 0) {
    EXPECT_FALSE(picture);
    EXPECT_NE(error.find(GetParam().refusal), std::string::npos) << error;
    return;
  }
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width, GetParam().width);
  // The case gives no height, so this ties the buffer to the picture's own sides: 64 x 32 needs
  // 8192 bytes.
  EXPECT_EQ(picture->rgba.size(), static_cast<std::size_t>(picture->width) * picture->height * 4);
}

// 1024 passes and 1025 is refused, so the limit itself is allowed. CutShort keeps 40 bytes, enough
// for the PNG signature and header chunk (33 bytes) but not for the pixels, so it still starts
// like a PNG and has to fail on its missing data.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureReaderTest,
    testing::Values(
        PictureCase{"Png", [] { return BlankPng(64, 32); }, 64, ""},
        PictureCase{
            "Jpeg",
            [] { return FileBytes(Paths::AssetsDir() / "content-sample/icons/promo-2.jpg"); }, 256,
            ""},
        PictureCase{"LargestSide", [] { return BlankPng(1024, 1); }, 1024, ""},
        // A small file can promise a huge picture: refused from its header.
        PictureCase{"TooWide", [] { return BlankPng(1025, 1); }, 0, "larger than 1024"},
        PictureCase{"TooTall", [] { return BlankPng(4, 2048); }, 0, "(4x2048)"},
        PictureCase{"Gif", [] { return kGif; }, 0, "not a PNG or JPEG"},
        PictureCase{"Bmp", [] { return std::string("BM") + std::string(60, '\0'); }, 0,
                    "not a PNG or JPEG"},
        PictureCase{"Text", [] { return std::string("<html>not found</html>"); }, 0,
                    "not a PNG or JPEG"},
        PictureCase{"Empty", [] { return std::string(); }, 0, "not a PNG or JPEG"},
        PictureCase{"CutShort", [] { return BlankPng(64, 64).substr(0, 40); }, 0, "picture"}),
    [](const testing::TestParamInfo<PictureCase>& param) { return std::string(param.param.name); });

// Over real HTTP with the default settings: a 2048-pixel blank (12 KB, 16 MB decoded) and a
// GIF are refused, the icon next to them arrives.
TEST_F(WebTest, DownloadedPicturesOverTheSizeOrOfAnotherKindAreRefused) {
  WriteFile("huge.png", BlankPng(2048, 2048));
  WriteFile("icon.gif", kGif);
  WriteFile("icon.png", BlankPng(64, 64));
  Serve();
  auto huge = WebRequest::GetTexture(Url("huge.png"));
  auto gif = WebRequest::GetTexture(Url("icon.gif"));
  auto icon = WebRequest::GetTexture(Url("icon.png"));
  ASSERT_TRUE(FramesUntil([&] { return huge->isDone() && gif->isDone() && icon->isDone(); }));
  EXPECT_EQ(huge->result(), WebResult::DataProcessingError);
  EXPECT_NE(huge->error().find("2048x2048"), std::string::npos) << huge->error();
  EXPECT_EQ(gif->result(), WebResult::DataProcessingError);
  EXPECT_FALSE(huge->texture() || gif->texture());
  // The accepted icon shows that the two refusals come from the files and not from the server.
  ASSERT_TRUE(icon->texture()) << icon->error();
}

}  // namespace
}  // namespace engine
