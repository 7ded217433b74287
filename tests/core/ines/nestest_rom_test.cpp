// nestest through LoadGame: the loader's report and digests (md5sum and Python's
// zlib.crc32 over the file without its 16-byte header), and the automation trace against
// the published log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "support/nestest_log.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

TEST(NestestRom, LoaderReportsMapperAndIndependentDigests) {
  ZELVAR_PUBLIC_ROM(path, "cpu/nestest.nes");
  GameDescription* game = rom_harness::Load(path);
  ASSERT_NE(game, nullptr) << rom_harness::JoinedLog();
  std::string log = rom_harness::JoinedLog();
  EXPECT_NE(log.find(" PRG ROM:    1 x 16KiB\n CHR ROM:    1 x  8KiB\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" ROM CRC32:  0x158b0388\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" ROM MD5:  0xf68432958cd80e78f364f8727679a170\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" Mapper:  0\n Mirroring: Horizontal\n"), std::string::npos) << log;
  EXPECT_EQ(InesCrc32, 0x158b0388u);
  const uint8_t kMd5[16] = {0xf6, 0x84, 0x32, 0x95, 0x8c, 0xd8, 0x0e, 0x78,
                            0xf3, 0x64, 0xf8, 0x72, 0x76, 0x79, 0xa1, 0x70};
  EXPECT_EQ(0, std::memcmp(game->md5, kMd5, 16));
  // NROM-128: the one 16 KB bank shows at both halves.
  EXPECT_EQ(rom_harness::Peek(0x8000), rom_harness::Peek(0xC000));
  CloseGame();
}

// Registers, P without bits 4 and 5 (PLP and RTI keep the pulled bits on purpose), and the
// cycles between lines; $02 and $03 hold nestest's error codes.
TEST(NestestRom, AutomationTraceMatchesTheGoldenLog) {
  ZELVAR_PUBLIC_ROM(path, "cpu/nestest.nes");
  ZELVAR_PUBLIC_ROM(logPath, "cpu/nestest.log");
  std::vector<NestestLogLine> golden = ReadNestestLog(logPath);
  ASSERT_EQ(golden.size(), 8991u);
  ASSERT_NE(rom_harness::Load(path), nullptr);
  size_t index = 0;
  int mismatches = 0;
  rom_harness::RunNestestTrace(
      [&](const rom_harness::TraceLine& t) {
        if (index >= golden.size()) return false;
        const NestestLogLine& g = golden[index];
        bool same = t.pc == g.pc && t.a == g.a && t.x == g.x && t.y == g.y && t.s == g.s &&
                    (t.p & 0xCF) == (g.p & 0xCF) && (index == 0 || int64_t(t.cycle) - 7 == g.cycle - golden[0].cycle);
        if (!same && mismatches++ < 5) {
          ADD_FAILURE() << "line " << index + 1 << ": got " << rom_harness::FormatTraceLine(t);
        }
        index++;
        return same || mismatches < 5;
      },
      0xC66E, 30000);
  EXPECT_EQ(index, golden.size());
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(RAM[2], 0);
  EXPECT_EQ(RAM[3], 0);
  CloseGame();
}

}  // namespace
