// Loading and viewing helpers of the MMC3-derived board tests.
#include "mmc3x_support.h"

#include <cstring>

#include "boards/mmc3/mmc3_core.h"
#include "core/cartridge/cartridge.h"
#include "core/ppu/ppu.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"

namespace mmc3x_test {
namespace {

// Index of the 1 KB page that p points into, or -1 when p lies outside the buffer or there is no
// buffer.
int PageOf(const uint8_t* p, const uint8_t* base, uint32_t size) {
  if (base == nullptr || p < base || p >= base + size) return -1;
  return int((p - base) / 1024);
}

void CollectTags(const StateVar* table, std::vector<std::string>* tags) {
  for (; table->pointer != nullptr; table++) {
    // A size of StateSubTable marks the pointer as another table, whose tags are gathered in
    // place.
    if (table->size == StateSubTable) {
      CollectTags(static_cast<const StateVar*>(table->pointer), tags);
    } else if (table->tag != nullptr) {
      tags->emplace_back(table->tag, strnlen(table->tag, 4));
    }
  }
}

// Past the power-up instant, as any program's first write is.
void StartClock() {
  CpuTimestampBase = 0;
  CpuTimestamp = 100;
}

}  // namespace

void LoadInes(int mapper, uint32_t prgKb, uint32_t chrKb, uint8_t flags6) {
  board_test::LoadInes(mapper, prgKb, chrKb, flags6);
  StartClock();
}

void StartUnif(BoardInit init, uint32_t prgKb, uint32_t chrKb) {
  board_test::StartUnif(init, prgKb, chrKb);
  // Set after init and power, so that nothing they do to the clock can undo it.
  StartClock();
}

std::vector<int> ChrBanks() {
  std::vector<int> banks;
  for (int page = 0; page < 8; page++) {
    // Page pointers are biased for indexing by the full pattern address, so page 5 starts at
    // ChrPages[5] + 0x1400.
    const uint8_t* p = ChrPages[page] + page * 1024;
    int k = PageOf(p, Mmc3ChrRam, Mmc3ChrRamSize);
    if (k >= 0) {
      banks.push_back(0x1000 + k);
      continue;
    }
    k = PageOf(p, ChrRamBuffer, 8192);
    // RAM is told by its address, since its bytes need not hold a bank number. ROM is read
    // instead: bytes 0x04, 0x01 give 0x104.
    banks.push_back(k >= 0 ? 0x2000 + k : (p[0] | (p[1] << 8)));
  }
  return banks;
}

std::vector<std::string> ExtraTags() {
  std::vector<std::string> tags;
  CollectTags(ExStateTable, &tags);
  return tags;
}

}  // namespace mmc3x_test
