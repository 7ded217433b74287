// Helpers of the MMC1 and MMC3 tests: synthetic images whose every 8 KB PRG bank and 1 KB
// CHR bank holds its own number, register writes at a chosen CPU time, a CRC forced with
// four chosen bytes, and a board started the way the UNIF loader will start it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"
#include "support/rom_harness.h"

namespace mmc_test {

// Loads an iNES image of the mapper with prgUnits x 16 KB and chrUnits x 8 KB, numbered.
// tail, when given, replaces the last bytes of the image (PRG then CHR) before the load.
inline void LoadNumbered(int mapper, uint8_t prgUnits, uint8_t chrUnits, uint8_t flags6 = 0,
                         uint32_t forcedCrc = 0, const char* name = "mmc.nes");

// The 8 KB PRG bank number at a CPU address and the 1 KB CHR bank number of a CHR page.
inline uint8_t PrgAt(uint16_t address) { return rom_harness::Peek(address); }
inline uint8_t ChrAt(int page) { return ChrPages[page][page * 1024]; }

// A register write as the processor would make it at CPU time `time` of the frame.
inline void WriteAt(uint16_t address, uint8_t value, uint32_t time) {
  CpuTimestamp = time;
  WriteHandlers[address](address, value);
}
inline void Write(uint16_t address, uint8_t value) { WriteHandlers[address](address, value); }

using rom_harness::ForceCrc32;

inline void LoadNumbered(int mapper, uint8_t prgUnits, uint8_t chrUnits, uint8_t flags6, uint32_t forcedCrc,
                         const char* name) {
  std::vector<uint8_t> body = rom_harness::NumberedBanks(prgUnits * 16384u, 8192);
  std::vector<uint8_t> chr = rom_harness::NumberedBanks(chrUnits * 8192u, 1024);
  body.insert(body.end(), chr.begin(), chr.end());
  if (forcedCrc != 0) ForceCrc32(body, forcedCrc);
  std::string path = rom_harness::WriteTempFile(
      name, {rom_harness::MakeInesHeader(prgUnits, chrUnits, uint8_t(((mapper & 15) << 4) | flags6),
                                         uint8_t(mapper & 0xF0)),
             body});
  ASSERT_NE(rom_harness::Load(path), nullptr) << rom_harness::JoinedLog();
  CpuTimestampBase = 0;
  CpuTimestamp = 100;  // past the power-up instant, as any program's first write is
}

// Every tag of the extra records, sub-tables included, cut to the four bytes a state stores.
inline void CollectTags(const StateVar* table, std::vector<std::string>* tags) {
  for (; table->pointer != nullptr; table++) {
    if (table->size == StateSubTable) {
      CollectTags(static_cast<const StateVar*>(table->pointer), tags);
    } else if (table->tag != nullptr) {
      tags->emplace_back(table->tag, strnlen(table->tag, 4));
    }
  }
}

inline std::vector<std::string> ExtraTags() {
  std::vector<std::string> tags;
  CollectTags(ExStateTable, &tags);
  return tags;
}

inline void ExpectUniqueTags(const std::string& what) {
  std::set<std::string> seen;
  for (const std::string& tag : ExtraTags())
    EXPECT_TRUE(seen.insert(tag).second) << what << ": " << tag << " twice";
}

// A board started as the UNIF loader starts it: no game of the iNES loader, PRG (and CHR
// when chrSize is not 0) as chips 0 with numbered banks, otherwise the loader's 8 KB CHR RAM
// under "CHRR" (or none at all with loaderChrRam false), then the init and its power.
struct UnifBoard {
  std::vector<uint8_t> prg, chr, chrRam;
  CartridgeInfo info{};

  void Start(BoardInit init, uint32_t prgSize, uint32_t chrSize, bool loaderChrRam = true, int battery = 0);
  void Stop() {
    if (info.close != nullptr) info.close();
    info.close = nullptr;
    ChrRamBuffer = nullptr;
    ResetExState(nullptr, nullptr);
    UnmapAllPages();
  }
};

}  // namespace mmc_test
