// Every row of the three board tables must resume exactly from a save state: a board is
// driven by a seeded series of register writes and IRQ-source runs, saved to a file, the
// game loaded afresh and the file loaded; the CPU view of $4020-$FFFF, the pattern and
// name-table views, the mirroring and the IRQ line must then equal the saved machine's, and
// stay equal while the IRQ source runs on. The rows come from the tables themselves, so a
// board added to a table joins the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"
#include "support/board_test.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"

namespace {

using board_test::BoardRow;
using board_test::Table;

// Large enough that every PRG and CHR bank register selects a bank of its own number.
constexpr uint32_t kPrgKb = 512;
constexpr uint32_t kChrKb = 256;

void StartBoard(const BoardRow& row) {
  if (row.table == Table::Unif) {
    board_test::StartUnif(row.init, kPrgKb, kChrKb);
  } else {
    board_test::LoadInes(row.number, kPrgKb, kChrKb);
  }
}

using board_test::Random;

// A register write as one instruction makes it: time moves on by four cycles first (the
// serial boards ignore writes too close together).
void WriteRegister(uint16_t address, uint8_t value) {
  CpuTimestampBase += 4;
  board_test::Write(address, value);
}

// One picture line's worth of what drives board IRQ sources and CHR latches: CPU cycles,
// the line hooks, the MMC5 line counter and fetches of both pattern tables.
void RunOneLine(int line, int cycles) {
  if (CpuCycleHook) CpuCycleHook(cycles);
  if (PpuAddressHook) {
    for (uint32_t a : {0x2000u, 0x0FD8u, 0x0010u, 0x0FE8u, 0x1000u, 0x1FD8u, 0x1020u, 0x1FE8u}) {
      PpuAddressHook(a);
    }
  }
  if (Mmc5ScanlineClock && line <= 240) Mmc5ScanlineClock(line);
  if (ScanlineHook) ScanlineHook();
  if (SpriteFetchHook) SpriteFetchHook();
}

// What the test compares: a text line per difference keeps the message readable.
struct View {
  std::vector<uint8_t> cpu;  // $4020-$FFFF as read without side effects
  std::vector<uint8_t> chr;  // the eight 1 KB pattern pages (and MMC5's two sets)
  std::vector<uint8_t> nametables;
  std::string mirroring;
  bool irq = false;
};

std::string PageOrigin(const uint8_t* page) {
  if (page >= NametableRam && page < NametableRam + sizeof NametableRam) {
    return std::to_string((page - NametableRam) / 1024);
  }
  return page == nullptr ? "-" : "x";
}

void AppendPages(std::vector<uint8_t>* out, uint8_t* const* pages, int count, bool chrIndexed) {
  for (int i = 0; i < count; i++) {
    const uint8_t* p = pages[i];
    if (p == nullptr) {
      out->insert(out->end(), 1024, 0);
      continue;
    }
    if (chrIndexed) p += i * 1024;  // CHR pages are offset so that page[a] reads address a
    out->insert(out->end(), p, p + 1024);
  }
}

View TakeView() {
  View v;
  Cpu.dataBus = 0;  // open-bus reads then agree
  v.cpu.reserve(0x10000 - 0x4020);
  for (uint32_t a = 0x4020; a < 0x10000; a++) v.cpu.push_back(board_test::Peek(uint16_t(a)));
  AppendPages(&v.chr, ChrPages, 8, true);
  if (Mmc5Rendering) {
    AppendPages(&v.chr, Mmc5SpritePages, 8, true);
    AppendPages(&v.chr, Mmc5BackgroundPages, 8, true);
  }
  AppendPages(&v.nametables, NametablePages, 4, false);
  for (uint8_t* page : NametablePages) v.mirroring += PageOrigin(page);
  v.mirroring += std::string(" (") + board_test::Mirroring() + ")";
  v.irq = board_test::IrqLine();
  return v;
}

// The first difference of two byte views, as "what at where: before, after".
void DescribeFirst(std::ostringstream& out, const char* what, const std::vector<uint8_t>& a,
                   const std::vector<uint8_t>& b, uint32_t base, uint32_t unit) {
  for (size_t i = 0; i < a.size() && i < b.size(); i++) {
    if (a[i] == b[i]) continue;
    char where[64];
    if (unit == 1) {
      std::snprintf(where, sizeof where, "$%04X", unsigned(base + i));
    } else {
      std::snprintf(where, sizeof where, "page %u byte $%03X", unsigned(i / unit), unsigned(i % unit));
    }
    out << "  " << what << " " << where << ": saved " << int(a[i]) << ", restored " << int(b[i]) << "\n";
    return;
  }
}

std::string Differences(const View& saved, const View& restored) {
  std::ostringstream out;
  DescribeFirst(out, "CPU view", saved.cpu, restored.cpu, 0x4020, 1);
  DescribeFirst(out, "pattern view", saved.chr, restored.chr, 0, 1024);
  DescribeFirst(out, "name-table view", saved.nametables, restored.nametables, 0, 1024);
  if (saved.mirroring != restored.mirroring) {
    out << "  mirroring: saved " << saved.mirroring << ", restored " << restored.mirroring << "\n";
  }
  if (saved.irq != restored.irq) {
    out << "  IRQ line: saved " << saved.irq << ", restored " << restored.irq << "\n";
  }
  return out.str();
}

// The IRQ source runs on for four frames of lines; the IRQ line is traced at every line.
std::string RunIrqSource() {
  std::string trace;
  for (int frame = 0; frame < 4; frame++) {
    for (int line = 0; line < 262; line++) {
      RunOneLine(line, (line & 1) ? 114 : 113);
      trace += board_test::IrqLine() ? '1' : '0';
    }
  }
  return trace;
}

std::string FirstTraceDifference(const std::string& saved, const std::string& restored) {
  for (size_t i = 0; i < saved.size(); i++) {
    if (saved[i] != restored[i]) {
      return "  IRQ line at line " + std::to_string(i) + " of the run: saved " + saved[i] + ", restored " +
             restored[i] + "\n";
    }
  }
  return "";
}

// More writes after the run: the first ones, with bit 7 clear, complete a serial write
// left half-done in the state.
void WriteOn(Random r) {
  for (int i = 0; i < 64; i++) {
    uint16_t address = board_test::RegisterAddress(r);
    uint8_t value = uint8_t(r.Next());
    if (i < 4) {
      address |= 0x8000;
      value &= 0x7F;
    }
    WriteRegister(address, value);
  }
}

class BoardStateTest : public ::testing::TestWithParam<BoardRow> {
 protected:
  void TearDown() override {
    board_test::Stop();
    std::remove(statePath_.c_str());
  }
  // The process's own directory: the rows run as parallel processes.
  std::string statePath_ = driver_double::BaseDir() + "/board_state_table.zls";
};

// One seeded session: writes and IRQ-source runs, a state, the run on; then the same from
// the state loaded into the freshly started game.
void ResumeFromSeed(const BoardRow& row, uint32_t seed, const std::string& statePath) {
  ASSERT_NO_FATAL_FAILURE(StartBoard(row));
  const std::string what = row.label + " (seed " + std::to_string(seed) + ")";

  // Register writes mixed with short IRQ-source runs, so counters and prescalers are caught
  // part-way as a game would leave them.
  Random r{seed};
  for (int i = 0; i < 600; i++) {
    WriteRegister(board_test::RegisterAddress(r), uint8_t(r.Next()));
    if (i % 16 == 15) RunOneLine(int(r.Next() % 262), int(1 + r.Next() % 200));
  }
  // The serial boards hold a half-shifted value: leave one in flight.
  WriteRegister(0x8000, 0x01);
  WriteRegister(0x8000, 0x00);
  const Random continuation = r;

  FILE* file = std::fopen(statePath.c_str(), "w+b");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(SaveStateFile(file), 1);
  View saved = TakeView();
  std::string savedRun = RunIrqSource();
  View savedAfter = TakeView();
  WriteOn(continuation);
  View savedWritten = TakeView();

  ASSERT_NO_FATAL_FAILURE(StartBoard(row));
  std::rewind(file);
  int32_t loaded = LoadStateFile(file, STATE_LOAD_PLAIN);
  std::fclose(file);
  ASSERT_EQ(loaded, 1) << what;
  View restored = TakeView();
  std::string restoredRun = RunIrqSource();
  View restoredAfter = TakeView();
  WriteOn(continuation);
  View restoredWritten = TakeView();

  std::string report = Differences(saved, restored);
  EXPECT_TRUE(report.empty()) << what << " differs right after the load:\n" << report;
  report = FirstTraceDifference(savedRun, restoredRun) + Differences(savedAfter, restoredAfter);
  EXPECT_TRUE(report.empty()) << what << " differs after the IRQ source ran on:\n" << report;
  report = Differences(savedWritten, restoredWritten);
  EXPECT_TRUE(report.empty()) << what << " differs after more register writes:\n" << report;
}

// A few seeds: each leaves the board's modes, IRQ enable and counters in other states.
TEST_P(BoardStateTest, ResumesExactly) {
  for (uint32_t seed : {0x9E3779B9u, 0x12345679u, 0xCAFEBABEu, 0x0BADF00Du, 0x7F4A7C15u}) {
    ASSERT_NO_FATAL_FAILURE(ResumeFromSeed(GetParam(), seed, statePath_));
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, BoardStateTest, ::testing::ValuesIn(board_test::EveryBoardRow()),
                         [](const ::testing::TestParamInfo<BoardRow>& info) { return info.param.label; });

}  // namespace
