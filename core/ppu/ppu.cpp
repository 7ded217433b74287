// Picture unit state, its save-state records, power, reset and the small setters.
#include "core/ppu/ppu.h"

#include <cstring>

#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"

// Holds the picture unit's registers and memories and the code that brings them to a known state.
// PpuPower clears the memories, shares ClearPpuRegisters with PpuReset and maps the register
// handlers. For save states the live addresses travel through 16-bit copies: PpuSaveAddresses must
// run before PpuStateTable is written out, and PpuRestoreAddresses after it is read back. The
// remaining setters change settings the renderer reads.
uint8_t NametableRam[2048];
uint8_t PaletteRam[32];
uint8_t SpriteRam[256];
uint8_t PpuRegisters[4];
int32_t ShortLineToggle;
int32_t DeadFrames;
uint8_t SpriteWriteCount;
uint8_t FineX;
uint8_t WriteToggle;
uint32_t VramAddress;
uint32_t TempAddress;
uint16_t SavedVramAddress;
uint16_t SavedTempAddress;
uint8_t PpuDataBuffer;
uint8_t PpuLatch;

int32_t LinesPerFrame = 262;
int32_t SpriteLimit = 8;
uint8_t FrameEmphasis;
int32_t EmphasisLineCounts[8];
int32_t RenderDisable;
int32_t PpuViewScanline;
int32_t PpuViewOpen;

int32_t Mmc5Rendering;
uint8_t* Mmc5ExRam;
uint8_t* Mmc5ChrData;
int32_t Mmc5ChrMask4k;
uint8_t Mmc5ExRamMode;
uint8_t Mmc5SplitMode;
uint8_t Mmc5SplitScroll;
uint8_t Mmc5SplitPage;
uint8_t* Mmc5SpritePages[8];
uint8_t* Mmc5BackgroundPages[8];
void (*Mmc5ScanlineClock)(int line);

// The two one-byte records hold ints: on this little-endian machine the first byte is the
// value, and both are masked after a load.
StateVar PpuStateTable[] = {
    {NametableRam, sizeof NametableRam, "NTAR"},
    {PaletteRam, sizeof PaletteRam, "PRAM"},
    {SpriteRam, sizeof SpriteRam, "SPRA"},
    {PpuRegisters, sizeof PpuRegisters, "PPUR"},
    {&ShortLineToggle, 1, "KOOK"},
    {&DeadFrames, 1, "DEAD"},
    {&SpriteWriteCount, 1, "PSPL"},
    {&FineX, 1, "XOFF"},
    {&WriteToggle, 1, "VTOG"},
    {&SavedVramAddress, 2 | StateMultiByte, "RADD"},
    {&SavedTempAddress, 2 | StateMultiByte, "TADD"},
    {&PpuDataBuffer, 1, "VBUF"},
    {&PpuLatch, 1, "PGEN"},
    {nullptr, 0, nullptr},
};

// Also closes the open line, so that rendering does not resume in the middle of a line with
// cleared registers. FineX is not touched.
static void ClearPpuRegisters() {
  std::memset(PpuRegisters, 0, sizeof PpuRegisters);
  PpuDataBuffer = 0;
  SpriteWriteCount = 0;
  PpuLatch = 0;
  TempAddress = 0;
  VramAddress = 0;
  WriteToggle = 0;
  DeadFrames = 2;
  ShortLineToggle = 0;
  // No line is open until the first rendered frame opens line 0.
  LineOutput = nullptr;
  CurrentScanline = 240;
  SpriteZeroX = 0x100;
  SpriteLineReady = 0;
  SpriteCount = 0;
}

void PpuPower() {
  std::memset(NametableRam, 0, sizeof NametableRam);
  std::memset(PaletteRam, 0, sizeof PaletteRam);
  std::memset(SpriteRam, 0, sizeof SpriteRam);
  ClearPpuRegisters();
  // Indexed by the low three address bits. Registers without a read function of their own return
  // the latch.
  static const ReadHandler reads[8] = {ReadPpuLatch, ReadPpuLatch, ReadPpuStatus, ReadPpuLatch,
                                       ReadPpuLatch, ReadPpuLatch, ReadPpuLatch, ReadPpuData};
  static const WriteHandler writes[8] = {WritePpuControl, WritePpuMask,   WritePpuStatus,
                                         WriteOamAddress, WriteOamData,   WritePpuScroll,
                                         WritePpuAddress, WritePpuData};
  // The eight registers repeat through the whole range: 0x3FFA & 7 is 2, so it behaves like
  // 0x2002.
  for (uint32_t a = 0x2000; a < 0x4000; a++) {
    MapReadRange(a, a, reads[a & 7]);
    MapWriteRange(a, a, writes[a & 7]);
  }
  MapWriteRange(0x4014, 0x4014, WriteSpriteDma);
}

void PpuReset() { ClearPpuRegisters(); }

// Copies the chosen system's line range into the active one, so a later change to the NTSC or PAL
// range has no effect on it until this runs again.
void SetPpuVideoSystem(int pal) {
  LinesPerFrame = pal ? 312 : 262;
  CoreSettings.firstLine = pal ? CoreSettings.palFirstLine : CoreSettings.ntscFirstLine;
  CoreSettings.lastLine = pal ? CoreSettings.palLastLine : CoreSettings.ntscLastLine;
}

// 64 is every sprite SpriteRam can hold, 256 bytes at four each.
void DisableSpriteLimit(int flag) { SpriteLimit = flag ? 64 : 8; }

// Negative and 2 are tested before the plain non-zero case, which would otherwise set the bit for
// them too. With word 1 and bit 2, a toggle gives 3 and a second one gives 1 again.
static int ApplyRenderDisableArgument(int word, int bit, int how) {
  if (how < 0) return word;
  if (how == 2) return word ^ bit;
  return how ? (word | bit) : (word & ~bit);
}

void SetRenderDisable(int sprites, int background) {
  RenderDisable = ApplyRenderDisableArgument(RenderDisable, 1, sprites);
  RenderDisable = ApplyRenderDisableArgument(RenderDisable, 2, background);
}

// The state table points at the copies, not at the 32-bit originals, so without this call a save
// would store old addresses.
void PpuSaveAddresses() {
  SavedVramAddress = uint16_t(VramAddress);
  SavedTempAddress = uint16_t(TempAddress);
}

// The copies replace both live addresses, so calling this without a load goes back to the last
// saved ones. The version argument is ignored.
void PpuRestoreAddresses(int) {
  TempAddress = SavedTempAddress;
  VramAddress = SavedVramAddress;
  // A state file is outside input: keep every restored value in the range the renderer and
  // the frame loop assume (bit 6 of a palette entry is the renderer's transparency mark).
  ShortLineToggle &= 1;
  DeadFrames &= 0xFF;
  FineX &= 7;
  WriteToggle &= 1;
  // Keeps bits 5-7, the three status flags.
  PpuStatus &= 0xE0;
  for (uint8_t& entry : PaletteRam) entry &= 0x3F;
}

// Puts back the state of a cartridge without an MMC5, so that no pointer into a previous board's
// memory remains.
void ClearMmc5Values() {
  Mmc5Rendering = 0;
  Mmc5ExRam = nullptr;
  Mmc5ChrData = nullptr;
  Mmc5ChrMask4k = 0;
  Mmc5ExRamMode = 0;
  Mmc5SplitMode = 0;
  Mmc5SplitScroll = 0;
  Mmc5SplitPage = 0;
  Mmc5ScanlineClock = nullptr;
  for (int i = 0; i < 8; i++) {
    // The page slots are not nulled like the other pointers: each gets an entry made from
    // DummyPage for its own 1 KB step, slot 7 for 0x1C00.
    Mmc5SpritePages[i] = PageEntry(DummyPage, uint32_t(i) * 0x400);
    Mmc5BackgroundPages[i] = PageEntry(DummyPage, uint32_t(i) * 0x400);
  }
}
