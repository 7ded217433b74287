// The iNES loader through LoadGame on synthetic images: header fields and the dump-tool
// clean-ups, rounding and padding, digests against independent tools, the trainer, and a
// database row reached by CRC.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/rom_harness.h"

namespace {

using rom_harness::ForceCrc32;
using rom_harness::MakeInesHeader;
using rom_harness::WriteTempFile;

std::vector<uint8_t> Body(uint32_t size, uint8_t value = 0) { return std::vector<uint8_t>(size, value); }

struct HeaderCase {
  const char* name;
  uint8_t prg, chr, flags6, flags7;
  const char* tail;  // bytes 7.. of the header when not null (overwrites flags7 onwards)
  int tailAt;
  int mapper, mirroring, prgUnits, chrUnits;
};

TEST(InesLoader, HeaderTable) {
  const HeaderCase kCases[] = {
      {"plain horizontal", 1, 1, 0x00, 0x00, nullptr, 0, 0, 0, 1, 1},
      {"vertical", 1, 1, 0x01, 0x00, nullptr, 0, 0, 1, 1, 1},
      {"four-screen wins over vertical", 1, 1, 0x09, 0x00, nullptr, 0, 0, 2, 1, 1},
      {"both mapper nibbles", 2, 1, 0x10, 0x40, nullptr, 0, 0x41, 0, 2, 1},
      {"no CHR ROM", 2, 0, 0x00, 0x00, nullptr, 0, 0, 0, 2, 0},
      {"PRG 3 rounds to 4, CHR 3 to 4", 3, 3, 0x00, 0x00, nullptr, 0, 0, 0, 4, 4},
      {"PRG 0 means 256", 0, 1, 0x00, 0x00, nullptr, 0, 0, 0, 256, 1},
      {"TapeTrix", 1, 1, 0x20, 0, "TapeTrix", 7, 2, 0, 1, 1},
      {"quarvelon", 1, 1, 0x20, 0, "quarvelon", 7, 2, 0, 1, 1},
      {"Tap + Ni03 clears 7-15", 1, 1, 0x20, 0, "TapNi03", 7, 2, 0, 1, 1},
      {"other + Ni03 keeps 7-9", 1, 1, 0x20, 0, "@BCNi03", 7, 0x42, 0, 1, 1},
  };
  for (const HeaderCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> header = MakeInesHeader(c.prg, c.chr, c.flags6, c.flags7);
    if (c.tail != nullptr) std::memcpy(header.data() + c.tailAt, c.tail, std::strlen(c.tail));
    uint32_t prgBytes = (c.prg == 0 ? 256u : c.prg) * 16384u;
    std::string path = WriteTempFile("header.nes", {header, Body(prgBytes), Body(c.chr * 8192u)});
    ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
    EXPECT_EQ(InesMapperNumber, c.mapper);
    EXPECT_EQ(InesMirroring, c.mirroring);
    EXPECT_EQ(InesPrgRomSize16k, c.prgUnits);
    EXPECT_EQ(InesChrRomSize8k, c.chrUnits);
  }
  CloseGame();
}

// The fixture's body bytes, md5sum and Python's zlib.crc32 were run over the PRG data (3 x
// 16 KB), 16 KB of 0xFF padding, then the CHR data: the padding is part of the identity.
TEST(InesLoader, DigestsOfAPaddedImageMatchIndependentTools) {
  std::vector<uint8_t> prg(3 * 16384), chr(8192);
  for (uint32_t i = 0; i < prg.size(); i++) prg[i] = uint8_t(i * 31 + 7);
  for (uint32_t j = 0; j < chr.size(); j++) chr[j] = uint8_t(j * 17 + 3);
  std::string path = WriteTempFile("padded.nes", {MakeInesHeader(3, 1, 0, 0), prg, chr});
  GameDescription* game = rom_harness::Load(path);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(InesCrc32, 0xfed8f3bcu);
  EXPECT_EQ(InesCartridge.crc32, 0xfed8f3bcu);
  const uint8_t kMd5[16] = {0x85, 0xc3, 0xbb, 0xd9, 0x2a, 0x12, 0x38, 0x55,
                            0x7b, 0xff, 0x02, 0xe8, 0x28, 0x14, 0xda, 0x5c};
  EXPECT_EQ(0, std::memcmp(InesCartridge.md5, kMd5, 16));
  EXPECT_EQ(0, std::memcmp(game->md5, kMd5, 16));
  EXPECT_NE(rom_harness::JoinedLog().find(" ROM CRC32:  0xfed8f3bc\n ROM MD5:  "
                                          "0x85c3bbd92a1238557bff02e82814da5c\n"),
            std::string::npos)
      << rom_harness::JoinedLog();
  // The padding reads 0xFF where the last 16 KB bank would be.
  EXPECT_EQ(InesPrgRom[3 * 16384], 0xFF);
  EXPECT_EQ(InesPrgRom[4 * 16384 - 1], 0xFF);
  CloseGame();
}

// A short file is not an error: what it lacks reads 0xFF.
TEST(InesLoader, ShortFileLoadsWithTheRestUnprogrammed) {
  std::string path = WriteTempFile("short.nes", {MakeInesHeader(2, 1, 0, 0), Body(100, 0x11)});
  ASSERT_NE(rom_harness::Load(path), nullptr);
  EXPECT_EQ(InesPrgRom[99], 0x11);
  EXPECT_EQ(InesPrgRom[100], 0xFF);
  EXPECT_EQ(InesChrRom[0], 0xFF);
  CloseGame();
}

TEST(InesLoader, NotAnInesImageIsLeftToTheOtherLoaders) {
  std::string path = WriteTempFile("text.nes", {{'N', 'E', 'S', 0x1B, 1, 1, 0, 0}, Body(64)});
  EXPECT_EQ(rom_harness::Load(path), nullptr);
  EXPECT_EQ(rom_harness::JoinedLog().find("PRG ROM"), std::string::npos);
}

// A trainer sits between header and PRG; it is not part of the digest. On a board with work
// RAM it is copied to 0x7000; on NROM (nothing at 0x7000) it is still visible there.
TEST(InesLoader, TrainerIsSkippedForPrgAndShownAt7000) {
  std::vector<uint8_t> trainer(512);
  for (int i = 0; i < 512; i++) trainer[i] = uint8_t(0xA0 + i);
  for (int mapper : {0, 63}) {  // 63: no board, the bare old-style power-on
    SCOPED_TRACE(mapper);
    std::vector<uint8_t> header =
        MakeInesHeader(1, 1, uint8_t(0x04 | ((mapper & 15) << 4)), uint8_t(mapper & 0xF0));
    std::string path = WriteTempFile("trained.nes", {header, trainer, Body(16384, 0x42), Body(8192)});
    ASSERT_NE(rom_harness::Load(path), nullptr);
    EXPECT_NE(rom_harness::JoinedLog().find(" Trained.\n"), std::string::npos);
    EXPECT_EQ(InesPrgRom[0], 0x42);
    EXPECT_EQ(rom_harness::Peek(0x7000), 0xA0);
    EXPECT_EQ(rom_harness::Peek(0x71FF), uint8_t(0xA0 + 511));
    if (mapper != 0) {
      EXPECT_EQ(GameMemBlock[0x1000], 0xA0);  // copied into work RAM
    }
  }
  CloseGame();
}

TEST(InesLoader, HeaderCorrectionRowReachedByCrc) {
  std::vector<uint8_t> image = Body(16384 + 8192, 0x5A);
  ForceCrc32(image, 0xa912b064);
  std::string path = WriteTempFile("fix.nes", {MakeInesHeader(1, 1, 0, 0), image});
  ASSERT_NE(rom_harness::Load(path), nullptr);
  EXPECT_EQ(InesCrc32, 0xa912b064u);
  EXPECT_EQ(InesMapperNumber, 51);
  EXPECT_EQ(InesChrRomSize8k, 0);
  EXPECT_NE(rom_harness::JoinedLog().find(
                "The iNES header contains incorrect information.  For now, the information will "
                "be corrected in RAM.  The mapper number should be set to 51.  This game should "
                "not have any CHR ROM.  \n"),
            std::string::npos)
      << rom_harness::JoinedLog();
  CloseGame();
}

TEST(InesLoader, InputDeviceRowReachedByCrc) {
  std::vector<uint8_t> image = Body(16384 + 8192, 0x33);
  ForceCrc32(image, 0x47232739);
  std::string path = WriteTempFile("bike.nes", {MakeInesHeader(1, 1, 0, 0), image});
  GameDescription* game = rom_harness::Load(path);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->portDevice[0], -1);
  EXPECT_EQ(game->portDevice[1], -1);
  EXPECT_EQ(game->expansionDevice, 13);  // the bike controller
  CloseGame();
}

TEST(InesLoader, MapperRulesAndPalGuess) {
  // A four-screen mapper-24 header is wrong: horizontal, reported; mapper 99 is always
  // four-screen, silently.
  std::string m24 = WriteTempFile("m24.nes", {MakeInesHeader(1, 1, 0x88, 0x10), Body(16384 + 8192)});
  ASSERT_NE(rom_harness::Load(m24), nullptr);
  EXPECT_EQ(InesMirroring, 0);
  EXPECT_NE(rom_harness::JoinedLog().find("Mirroring should be set to \"Horizontal\".  "), std::string::npos);
  std::string m99 = WriteTempFile("m99.nes", {MakeInesHeader(1, 1, 0x30, 0x60), Body(16384 + 8192)});
  ASSERT_NE(rom_harness::Load(m99), nullptr);
  EXPECT_EQ(InesMirroring, 2);
  EXPECT_EQ(rom_harness::JoinedLog().find("incorrect information"), std::string::npos);

  std::string europe = WriteTempFile("Game (E).nes", {MakeInesHeader(1, 1, 0, 0), Body(16384 + 8192)});
  std::string usa = WriteTempFile("Game (U).nes", {MakeInesHeader(1, 1, 0, 0), Body(16384 + 8192)});
  ASSERT_NE(LoadGame(europe.c_str(), 1), nullptr);
  EXPECT_EQ(CoreSettings.pal, 1);
  ASSERT_NE(LoadGame(usa.c_str(), 1), nullptr);
  EXPECT_EQ(CoreSettings.pal, 0);
  CloseGame();
}

}  // namespace
