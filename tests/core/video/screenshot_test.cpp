// PNG screenshots end to end: numbering past existing files, the file read back by a small
// independent reader (chunk CRCs, header, palette, rows), no overlay of the frame in the
// picture, and failures that leave nothing behind.
#include <gtest/gtest.h>
#include <zlib.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "core/machine/driver.h"
#include "core/ppu/png.h"
#include "core/ppu/video.h"
#include "video_fixture.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

struct Png {
  bool valid = false;
  std::string error;
  uint32_t width = 0, height = 0;
  uint8_t depth = 0, colourType = 0;
  Bytes palette, pixels;  // pixels: the inflated rows, filter bytes included
  std::vector<std::string> chunks;
};

// Reads a PNG the plain way: signature, chunks with their CRC-32, IHDR, PLTE, IDAT inflated.
Png ParsePng(const Bytes& file) {
  Png png;
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return png.error = "signature", png;
  Bytes idat;
  size_t at = 8;
  while (at + 12 <= file.size()) {
    uint32_t length = Be32(&file[at]);
    if (at + 12 + length > file.size()) return png.error = "chunk length", png;
    std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const uint8_t* data = &file[at + 8];
    uLong crc = crc32(0, &file[at + 4], uInt(4 + length));
    if (crc != Be32(data + length)) return png.error = "CRC of " + type, png;
    png.chunks.push_back(type);
    if (type == "IHDR" && length == 13) {
      png.width = Be32(data);
      png.height = Be32(data + 4);
      png.depth = data[8];
      png.colourType = data[9];
    } else if (type == "PLTE") {
      png.palette.assign(data, data + length);
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + length);
    }
    at += 12 + length;
  }
  if (at != file.size()) return png.error = "trailing bytes", png;
  png.pixels.resize(size_t(png.height) * (png.width + 1));
  uLongf size = png.pixels.size();
  if (uncompress(png.pixels.data(), &size, idat.data(), idat.size()) != Z_OK || size != png.pixels.size())
    return png.error = "image data", png;
  png.valid = true;
  return png;
}

class Screenshot : public video_test::VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    dir = video_test::LoadGameIn("shots");
    fs::create_directories(dir + "/snaps");
    SnapshotCounter = 0;
  }
  std::string Snap(int n) { return dir + "/snaps/" + std::to_string(n) + ".png"; }
  void Touch(int n) { std::ofstream(Snap(n)) << "taken"; }
  // Fills the picture with a pattern that differs per row and column.
  void FillPicture() {
    for (int y = 0; y < 256; y++)
      for (int x = 0; x < 256; x++) XBuf[y * 256 + x] = uint8_t(0x80 + ((x + y * 3) & 0x3F));
  }
  std::vector<std::string> FilesInSnaps() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir + "/snaps")) names.push_back(e.path().filename().string());
    return names;
  }
  std::string dir;
};

TEST_F(Screenshot, NextFreeNumberAndReadableFile) {
  for (int n = 0; n < 5; n++) Touch(n);
  FillPicture();
  Bytes picture(XBuf, XBuf + kFramePixels);
  ShowMessage("an older message");
  CmdScreenshot();
  PutFrame();

  EXPECT_EQ(ScreenshotRequested, 0);
  EXPECT_STREQ(MessageText, "Screen snapshot 5 saved.");
  ASSERT_TRUE(fs::exists(Snap(5)));
  Png png = ParsePng(ReadFile(Snap(5)));
  ASSERT_TRUE(png.valid) << png.error;
  EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
  EXPECT_EQ(png.width, 256u);
  EXPECT_EQ(png.height, 224u);  // NTSC lines 8-231
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.colourType, 3);
  ASSERT_EQ(png.palette.size(), 768u);
  for (int i = 0; i < 256; i++) {
    video_test::Rgb c = video_test::Entry(i);
    ASSERT_EQ(0, std::memcmp(&png.palette[i * 3], c.data(), 3)) << i;
  }
  for (int k = 0; k < 224; k++) {
    ASSERT_EQ(png.pixels[k * 257], 0) << k;
    ASSERT_EQ(0, std::memcmp(&png.pixels[k * 257 + 1], &picture[(8 + k) * 256], 256)) << k;
  }
  // The message band of this frame went into XBuf only after the picture was written.
  int top = 231 - 20;
  EXPECT_EQ(XBuf[(top + 7) * 256 + 0], uint8_t((picture[(top + 7) * 256] & 0x0F) | 0xC0));
  EXPECT_NE(XBuf[(top + 7) * 256 + 0], picture[(top + 7) * 256]);

  // The counter does not go back for a gap; the file just written is skipped.
  fs::remove(Snap(2));
  CmdScreenshot();
  PutFrame();
  EXPECT_STREQ(MessageText, "Screen snapshot 6 saved.");
  EXPECT_FALSE(fs::exists(Snap(2)));
  // Nothing but the snapshots is left in the directory.
  EXPECT_EQ(FilesInSnaps().size(), 6u);
}

TEST_F(Screenshot, HeightFollowsTheDrawnLines) {
  SetScanlineRanges(0, 239, 0, 239);
  CmdScreenshot();
  PutFrame();
  Png png = ParsePng(ReadFile(Snap(0)));
  ASSERT_TRUE(png.valid) << png.error;
  EXPECT_EQ(png.height, 240u);
  SetScanlineRanges(120, 120, 0, 239);
  CmdScreenshot();
  PutFrame();
  png = ParsePng(ReadFile(Snap(1)));
  ASSERT_TRUE(png.valid) << png.error;
  EXPECT_EQ(png.height, 1u);
}

TEST_F(Screenshot, EveryNumberTakenFails) {
  SnapshotCounter = kLastSnapshotNumber - 1;
  Touch(kLastSnapshotNumber - 1);
  Touch(kLastSnapshotNumber);
  CmdScreenshot();
  PutFrame();
  EXPECT_STREQ(MessageText, "Error saving screen snapshot.");
  EXPECT_EQ(FilesInSnaps().size(), 2u);
  EXPECT_EQ(ReadFile(Snap(kLastSnapshotNumber)), (Bytes{'t', 'a', 'k', 'e', 'n'}));
}

TEST_F(Screenshot, UnwritableNameFailsAndLeavesNothing) {
  // The temporary file's name is taken by a directory: the file cannot be opened.
  fs::create_directories(Snap(0) + ".tmp");
  CmdScreenshot();
  PutFrame();
  EXPECT_STREQ(MessageText, "Error saving screen snapshot.");
  EXPECT_FALSE(fs::exists(Snap(0)));
}

#ifndef _WIN32
// An existing snapshot that cannot be read (here a link to nowhere) is not replaced.
TEST_F(Screenshot, UnreadableExistingFileIsKept) {
  fs::create_symlink(dir + "/nowhere", Snap(0));
  CmdScreenshot();
  PutFrame();
  EXPECT_STREQ(MessageText, "Screen snapshot 1 saved.");
  EXPECT_TRUE(fs::is_symlink(Snap(0)));
  EXPECT_FALSE(fs::exists(dir + "/nowhere"));
  EXPECT_TRUE(ParsePng(ReadFile(Snap(1))).valid);
}

// A write that fails half-way (the file-size limit stops it after a few hundred bytes)
// leaves no file and is reported.
TEST_F(Screenshot, FailedWriteIsDeletedAndReported) {
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 500;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  CmdScreenshot();
  PutFrame();
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_STREQ(MessageText, "Error saving screen snapshot.");
  EXPECT_TRUE(FilesInSnaps().empty());
}
#endif

}  // namespace
