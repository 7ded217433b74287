// The picture unit's registers at $2000-$2007 and the sprite DMA port at $4014.
#include <cstdint>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/ppu/ppu.h"
#include "cpu/cpu.h"

// Bit 2 of PpuControl picks the step: 1 for the next byte, 32 for the next nametable row. The sum
// is not masked here, so users of VramAddress mask it themselves.
static inline void IncrementVramAddress() { VramAddress += (PpuControl & 0x04) ? 32u : 1u; }

// CHR pages are indexed with the whole address, so each pointer must already be offset by its
// page's start. Palette addresses fall through to the nametable: 0x3F00 reads page 3, offset
// 0x300.
static inline uint8_t PeekVram(uint32_t a) {
  if (a < 0x2000) return ChrPages[a >> 10][a];
  return NametablePages[(a >> 10) & 3][a & 0x3FF];
}

void WritePpuControl(uint32_t, uint8_t v) {
  // The background pattern table is chosen from PpuControl while drawing, so the passed dots must
  // be drawn before it changes.
  CatchUpPpu();
  PpuLatch = v;
  // Turning NMI on during vertical blank interrupts after the next instruction.
  if (!(PpuControl & 0x80) && (v & 0x80) && (PpuStatus & 0x80)) RequestDelayedNmi();
  PpuControl = v;
  TempAddress = (TempAddress & 0xF3FF) | (uint32_t(v & 3) << 10);
}

void WritePpuMask(uint32_t, uint8_t v) {
  CatchUpPpu();
  PpuMask = v;
  PpuLatch = v;
  // A write without emphasis bits keeps the last value, which RunRenderedLines goes on counting
  // per line.
  if (v & 0xE0) FrameEmphasis = uint8_t(v >> 5);
}

void WritePpuStatus(uint32_t, uint8_t v) { PpuLatch = v; }

void WriteOamAddress(uint32_t, uint8_t v) {
  PpuLatch = v;
  OamAddress = v;
  SpriteWriteCount = v & 7;
}

void WriteOamData(uint32_t, uint8_t v) {
  PpuLatch = v;
  // The first eight writes after $2003 land in the first row of object memory.
  if (SpriteWriteCount < 8)
    SpriteRam[SpriteWriteCount] = v;
  else if (OamAddress >= 8)
    SpriteRam[OamAddress] = v;
  OamAddress++;
  SpriteWriteCount++;
}

void WritePpuScroll(uint32_t, uint8_t v) {
  CatchUpPpu();
  PpuLatch = v;
  if (!WriteToggle) {
    TempAddress = (TempAddress & 0xFFE0) | (v >> 3);
    // Fine X applies to the next tiles drawn, while the coarse part waits in TempAddress for a
    // reload.
    FineX = v & 7;
  } else {
    // Coarse Y goes to bits 5-9 and fine Y to bits 12-14: 0x7D gives 0x01E0 and 0x5000.
    TempAddress = (TempAddress & 0x8C1F) | (uint32_t(v & 0xF8) << 2) | (uint32_t(v & 7) << 12);
  }
  WriteToggle ^= 1;
}

void WritePpuAddress(uint32_t, uint8_t v) {
  CatchUpPpu();
  PpuLatch = v;
  if (!WriteToggle) {
    TempAddress = (TempAddress & 0xFF) | (uint32_t(v & 0x3F) << 8);
  } else {
    TempAddress = (TempAddress & 0xFF00) | v;
    VramAddress = TempAddress;
    if (PpuAddressHook) PpuAddressHook(TempAddress);
  }
  WriteToggle ^= 1;
}

void WritePpuData(uint32_t, uint8_t v) {
  PpuLatch = v;
  uint32_t a = VramAddress & 0x3FFF;
  if (a >= 0x3F00) {
    // Entries 0, 4, 8 and 12 (and their sprite mirrors) share one cell.
    if ((VramAddress & 0xF) == 0) {
      PaletteRam[0] = PaletteRam[4] = PaletteRam[8] = PaletteRam[12] = v & 0x3F;
    } else if (VramAddress & 3) {
      PaletteRam[VramAddress & 0x1F] = v & 0x3F;
    }
  } else if (a < 0x2000) {
    if (ChrPageIsRam & (1u << (a >> 10))) ChrPages[a >> 10][a] = v;
  } else {
    // Only bits 10-11 survive, so 0x3000-0x3EFF mirrors 0x2000: 0x2C05 and 0x3C05 both give page
    // 3.
    uint32_t page = (a & 0xF00) >> 10;
    if (NametablePageIsRam & (1u << page)) NametablePages[page][a & 0x3FF] = v;
  }
  IncrementVramAddress();
  if (PpuAddressHook) PpuAddressHook(VramAddress & 0x3FFF);
}

uint8_t ReadPpuStatus(uint32_t) {
  // Drawing up to now can set the sprite-0 flag this read must report.
  CatchUpPpu();
  uint8_t r = PpuStatus | (PpuLatch & 0x1F);
  if (!PeekMode) {
    PpuLatch = r;
    WriteToggle = 0;
    // Cleared after r was taken, so vertical blank is reported once.
    PpuStatus &= 0x7F;
  }
  return r;
}

uint8_t ReadPpuData(uint32_t) {
  uint32_t a = VramAddress & 0x3FFF;
  CatchUpPpu();
  uint8_t r = PpuDataBuffer;
  // A peek leaves before the buffer, latch or address can change.
  if (PeekMode) return r;
  if (PpuAddressHook) PpuAddressHook(a);
  PpuLatch = PpuDataBuffer;
  // Palette reads are delayed like the rest: the buffer takes the nametable underneath.
  PpuDataBuffer = PeekVram(a);
  IncrementVramAddress();
  if (PpuAddressHook) PpuAddressHook(VramAddress & 0x3FFF);
  return r;
}

uint8_t ReadPpuLatch(uint32_t) {
  CatchUpPpu();
  return PpuLatch;
}

void WriteSpriteDma(uint32_t, uint8_t v) {
  // 256 reads and 256 writes through $2004, one CPU cycle each.
  uint32_t base = uint32_t(v) << 8;
  // A value of 0x02 copies 0x0200-0x02FF in ascending order.
  for (uint32_t i = 0; i < 256; i++) WriteDmaByte(0x2004, ReadDmaByte(base + i));
}
