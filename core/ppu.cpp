// Picture unit state, power and reset.
#include "core/ppu.h"

#include "core/state_var.h"

// PLACEHOLDER(picture unit): not built yet; the bodies below do nothing.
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
// With the null entry first, a loop that stops at a null pointer finds no records here.
StateVar PpuStateTable[] = {{nullptr, 0, nullptr}};
int32_t LinesPerFrame = 262;
int32_t SpriteLimit = 8;
uint8_t FrameEmphasis;
int32_t EmphasisLineCounts[8];
int32_t RenderDisable;

void PpuPower() {}
void PpuReset() {}
void SetPpuVideoSystem(int) {}
void DisableSpriteLimit(int) {}
void SetRenderDisable(int, int) {}
void BuildPpuTables() {}
// The constant 0 is the result of a frame that was skipped, so a caller does not take it for a
// finished picture.
int PpuRunFrame(int) { return 0; }
void PpuSaveAddresses() {}
void PpuRestoreAddresses(int) {}

uint8_t ReadPpuStatus(uint32_t) { return 0; }
uint8_t ReadPpuLatch(uint32_t) { return 0; }
uint8_t ReadPpuData(uint32_t) { return 0; }
void WritePpuControl(uint32_t, uint8_t) {}
void WritePpuMask(uint32_t, uint8_t) {}
void WritePpuStatus(uint32_t, uint8_t) {}
void WriteOamAddress(uint32_t, uint8_t) {}
void WriteOamData(uint32_t, uint8_t) {}
void WritePpuScroll(uint32_t, uint8_t) {}
void WritePpuAddress(uint32_t, uint8_t) {}
void WritePpuData(uint32_t, uint8_t) {}
void WriteSpriteDma(uint32_t, uint8_t) {}

// 240 is one past the last picture line, 239, so no picture line counts as current at start.
int32_t CurrentScanline = 240;
uint8_t* LineStart;
uint8_t* LineOutput;
int32_t FirstTile;
uint32_t LineStartTime;
int32_t VerticalFixPending;
int32_t RenderNoRecurse;
uint32_t PatternShift[2];
uint32_t AttributeShift;
// One entry for each value of a byte, so an index of type uint8_t cannot run past the end.
uint32_t PatternLowTable[256];
uint32_t PatternHighTable[256];
uint32_t AttributeTable[128];
// Room for all 64 sprites at four bytes each: entry n starts at n * 4, the last at 252.
uint8_t SpriteList[64 * 4];
uint8_t SpriteCount;
uint8_t SpriteZeroInList;
// 16 bytes more than the 256 pixels of a line: a sprite 8 pixels wide at X 255 ends at 262, still
// inside the buffer.
uint8_t SpriteLineBuffer[272];
int32_t SpriteLineReady;
// One above the largest 8-bit X, so it cannot be mistaken for a real position.
int32_t SpriteZeroX = 0x100;
uint8_t SpriteZeroMask;
// Null until a device sets it, so it has to be tested before a call.
void (*InputScanlineHook)(uint8_t*, uint8_t*, uint32_t, int);

void CatchUpPpu() {}
void RenderBackground(int) {}
void RenderLine() {}
void IncrementVerticalScroll() {}
void FetchSpriteLine() {}
void RenderSpriteLine() {}
void MergeSpriteLine(uint8_t*) {}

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
void (*Mmc5ScanlineClock)(int);
void ClearMmc5Values() {}
