/*
 * Lists the mappers whose nametable layout stays as the header set it while 0x4020-0xFFFF is read
 * and written. Each candidate is tried with both mirroring bits, unless the first already moves.
 * Nothing is asserted; the printed list is the result.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/ines.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "support/rom_harness.h"

namespace {
bool FollowsHeader(int vertical) {
  static const int kBanks[2][4] = {{0, 0, 1, 1}, {0, 1, 0, 1}};
  for (int i = 0; i < 4; i++)
    if (NametablePages[i] != NametableRam + kBanks[vertical][i] * 1024) return false;
  return true;
}

bool Moves(int mapper, int vertical) {
  std::vector<uint8_t> header = rom_harness::MakeInesHeader(16, 16, uint8_t(((mapper & 15) << 4) | vertical), uint8_t(mapper & 0xF0));
  std::string path = rom_harness::WriteTempFile("probe.nes", {header, rom_harness::NumberedBanks(16 * 16384, 8192), rom_harness::NumberedBanks(16 * 8192, 1024)});
  // A failed load counts as moved, which keeps that mapper off the list.
  if (rom_harness::Load(path) == nullptr) return true;
  if (!FollowsHeader(vertical)) return true;
  for (int round = 0; round < 2; round++) {
  if (round) { ResetConsole(); rom_harness::RunFrames(1); if (!FollowsHeader(vertical)) return true; }
  // The counter is 32 bits wide because a 16-bit one would wrap after 0xFFFF and never end the
  // loop.
  for (uint32_t a = 0x4020; a <= 0xFFFF; a++) { ReadHandlers[a](a); if (!FollowsHeader(vertical)) return true; }
  for (int v : {0x00, 0xFF, 0x55, 0xAA}) {
    for (uint32_t a = 0x4020; a <= 0xFFFF; a++) {
      WriteHandlers[a](a, uint8_t(v));
      // Checked after each write, so a change that a later write undoes still counts.
      if (!FollowsHeader(vertical)) return true;
    }
  }
  }
  rom_harness::RunFrames(2);
  return !FollowsHeader(vertical);
}
}  // namespace

TEST(Probe, Print) {
  std::string out;
  for (int m = 0; m < 256; m++) {
    bool has = MapperInitTable[m] != nullptr;
    // A row with a null init ends the table.
    for (const InesBoardEntry* e = InesBoardTable; e->init != nullptr; e++) has |= e->number == m;
    if (!has) continue;
    bool moves = Moves(m, 0) || Moves(m, 1);
    if (!moves) out += std::to_string(m) + " ";
  }
  std::printf("HEADER: %s\n", out.c_str());
  CloseGame();
}
