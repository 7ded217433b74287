/*
 * Writes a small cartridge image to disk and loads it through the core, and puts the core's
 * picture settings back to fixed values around each test. SetUp readies the core first; a test may
 * then call LoadGameIn, and TearDown closes the game. The settings are globals of the core, so a
 * scanline range or PauseFlags changed by one test would otherwise reach the next.
 */
#include "video_fixture.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/cartridge/file_paths.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/ppu/palette.h"
#include "core/ppu/png.h"
#include "core/ppu/video.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"

namespace fs = std::filesystem;

namespace video_test {

Rgb Entry(int i) {
  Rgb c{};
  ZELVD_GetPaletteEntry(uint8_t(i), &c[0], &c[1], &c[2]);
  return c;
}

std::string LoadGameIn(const std::string& dir, const std::string& palette) {
  std::string path = driver_double::BaseDir() + "/" + dir;
  fs::remove_all(path);
  fs::create_directories(path);
  SetBaseDir(path.c_str());
  if (!palette.empty()) std::ofstream(path + "/" + dir + ".pal", std::ios::binary) << palette;
  std::vector<uint8_t> prg(0x4000, 0xEA);  // NOPs; every vector points at 0x8000
  // With a single 16 KB bank, offset 0x3FFA appears to the processor at 0xFFFA; each vector is
  // stored low byte first.
  for (int i = 0x3FFA; i < 0x4000; i += 2) prg[i] = 0x00, prg[i + 1] = 0x80;
  std::vector<uint8_t> chr(0x2000, 0);
  std::string rom = path + "/" + dir + ".nes";
  std::ofstream out(rom, std::ios::binary);
  for (auto* part : {&prg, &chr}) {
    if (part == &prg) {
      auto header = rom_harness::MakeInesHeader(1, 1, 0, 0);
      out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    }
    out.write(reinterpret_cast<const char*>(part->data()), std::streamsize(part->size()));
  }
  // Flushes the buffered image to disk before Load opens it.
  out.close();
  // A failed load is reported, but the path is still returned and the test goes on.
  EXPECT_NE(rom_harness::Load(rom), nullptr) << rom_harness::JoinedLog();
  return path;
}

void VideoTest::SetUp() {
  ASSERT_TRUE(rom_harness::EnsureCore());
  driver_double::Reset();
  SetCustomPalette(nullptr);
  SetNtscTintHue(0, 56, 72);
  SetScanlineRanges(8, 231, 0, 239);
  PauseFlags = 0;
  ClearMessage();
}

void VideoTest::TearDown() {
  SetPalMode(0);
  CloseGame();
  SetScanlineRanges(8, 231, 0, 239);
  PauseFlags = 0;
}

}  // namespace video_test
