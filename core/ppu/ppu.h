// The picture unit: its memories and eight registers, sprite DMA, the clock of a frame (it
// runs the processor in slices of dots and calls the boards' hooks at fixed points), and the
// resumable line renderer that draws into XBuf.
#pragma once

#include <cstdint>

struct StateVar;

// ---- Memories and registers ------------------------------------------------------------

extern uint8_t NametableRam[2048];  // "NTAR" two 1 KB banks; pages chosen by the mirroring
extern uint8_t PaletteRam[32];      // "PRAM" 6-bit colours: 0-15 background, 16-31 sprites
extern uint8_t SpriteRam[256];      // "SPRA" 64 x {Y, tile, attributes, X}

// "PPUR": the four register bytes are saved as one record, in this order.
extern uint8_t PpuRegisters[4];
inline constexpr uint8_t& PpuControl = PpuRegisters[0];  // $2000: 0-1 nametable, 2 +32,
                                                         // 3 sprite table, 4 bg table,
                                                         // 5 8x16, 7 NMI
inline constexpr uint8_t& PpuMask = PpuRegisters[1];     // $2001: 0 grey, 1-2 left column,
                                                         // 3 bg on, 4 sprites on, 5-7 emph.
inline constexpr uint8_t& PpuStatus = PpuRegisters[2];   // $2002: 5 overflow, 6 hit, 7 vblank
inline constexpr uint8_t& OamAddress = PpuRegisters[3];  // $2003
// Background or sprites enabled: the picture unit fetches and the address counters run.
inline bool RenderingOn() { return PpuMask & 0x18; }

extern int32_t ShortLineToggle;   // "KOOK" (1 byte) pre-render line one dot short while 1
extern int32_t DeadFrames;        // "DEAD" (1 byte) frames left without video after power/reset
extern uint8_t SpriteWriteCount;  // "PSPL" $2004 writes since $2003 or vertical blank
extern uint8_t FineX;             // "XOFF" fine horizontal scroll 0-7
extern uint8_t WriteToggle;       // "VTOG" 1 = next $2005/$2006 write is the second
extern uint32_t VramAddress;      // current VRAM address and scroll (15 bits used)
extern uint32_t TempAddress;      // address/scroll built by $2000/$2005/$2006
extern uint16_t SavedVramAddress;  // "RADD" copy of VramAddress around save and load
extern uint16_t SavedTempAddress;  // "TADD" copy of TempAddress
extern uint8_t PpuDataBuffer;     // "VBUF" delayed $2007 read
extern uint8_t PpuLatch;          // "PGEN" last value on the PPU data bus

// The PPU records of the save state, in their fixed order; ends with a null pointer.
extern StateVar PpuStateTable[];

extern int32_t LinesPerFrame;           // 262 NTSC, 312 PAL
extern int32_t SpriteLimit;             // 8, or 64 with the limit disabled
extern uint8_t FrameEmphasis;           // PpuMask >> 5 in force
extern int32_t EmphasisLineCounts[8];   // rendered lines of this frame per emphasis value
extern int32_t RenderDisable;           // bit 0 hides sprites, bit 1 the background
extern int32_t ChosenEmphasis;          // 1-6 that ruled most lines of the last frame, or 0
// The PPU viewer's refresh line: while PpuViewOpen, ZELVD_RefreshPpuView(1) runs at the
// start of rendered line PpuViewScanline (set by the viewer window).
extern int32_t PpuViewScanline;
extern int32_t PpuViewOpen;

// ---- Lifecycle ---------------------------------------------------------------------------

// Power-on: memories and registers cleared, two dead frames, handlers over $2000-$3FFF
// (mirrored every 8 bytes) and $4014 installed. FineX keeps its value.
void PpuPower();
// Reset: the register clears of PpuPower, memories and handlers kept, two dead frames.
void PpuReset();
// 262 or 312 lines and the drawn scanline range of the system.
void SetPpuVideoSystem(int pal);
void DisableSpriteLimit(int flag);
// Each argument: -1 keep, 2 toggle, 0 clear, other values set (sprites bit 0, bg bit 1).
void SetRenderDisable(int sprites, int background);
void BuildPpuTables();
// One frame: 1 after PutFrame, 0 after a skipped frame (PutSkippedFrame).
int PpuRunFrame(int skip);
// Around save states: the 16-bit copies of VramAddress and TempAddress.
void PpuSaveAddresses();
void PpuRestoreAddresses(int version);

// ---- Register handlers ($2000-$2007 by address & 7, and $4014) --------------------------

uint8_t ReadPpuStatus(uint32_t address);
uint8_t ReadPpuLatch(uint32_t address);
uint8_t ReadPpuData(uint32_t address);
void WritePpuControl(uint32_t address, uint8_t value);
void WritePpuMask(uint32_t address, uint8_t value);
void WritePpuStatus(uint32_t address, uint8_t value);
void WriteOamAddress(uint32_t address, uint8_t value);
void WriteOamData(uint32_t address, uint8_t value);
void WritePpuScroll(uint32_t address, uint8_t value);
void WritePpuAddress(uint32_t address, uint8_t value);
void WritePpuData(uint32_t address, uint8_t value);
void WriteSpriteDma(uint32_t address, uint8_t value);

// ---- Line renderer -----------------------------------------------------------------------

extern int32_t CurrentScanline;   // line being rendered 0-239; 240 from line 240 to line 0
extern uint8_t* LineStart;        // first pixel of the open line in XBuf
extern uint8_t* LineOutput;       // next background pixel; null while no line is open
extern int32_t FirstTile;         // next fetch step of the line, 0-34
extern uint32_t LineStartTime;    // CpuTimestamp x 48 + cycle budget when the line opened
extern int32_t VerticalFixPending;  // 1 until this line's vertical scroll step is done
extern int32_t RenderNoRecurse;   // set while the hook-calling fetch path runs
extern uint32_t PatternShift[2];  // low and high plane of the last fetched tiles
extern uint32_t AttributeShift;   // two 2-bit palette numbers

extern uint8_t SpriteList[64 * 4];  // {low plane, high plane, attributes, X} for the next line
extern uint8_t SpriteCount;
extern uint8_t SpriteZeroInList;
extern uint8_t SpriteLineBuffer[272];  // 0x80 = none, else colour | 0x40 when behind
extern int32_t SpriteLineReady;
extern int32_t SpriteZeroX;     // 0x100 = no sprite-0 test pending
extern uint8_t SpriteZeroMask;  // opaque pixels of sprite 0, bit 7 leftmost

// Draws the open line up to the present, so that the part already passed by the beam keeps
// the old registers and banks. Called before any change of what the line would show.
void CatchUpPpu();
void RenderBackground(int lastPixel);
void RenderLine();
void IncrementVerticalScroll();
void FetchSpriteLine();
void RenderSpriteLine();
void MergeSpriteLine(uint8_t* line);

// Between the picture unit's files: opens a line for rendering (row of XBuf cleared, timing
// origin taken) and the sprite-0 test over the drawn pixels before limit.
void OpenPpuLine(int line);
void TestSpriteZero(int limit);

// Input devices that watch the picture (light gun): at each line start (all null/0) and after
// each background catch-up.
extern void (*InputScanlineHook)(uint8_t* linePixels, uint8_t* spriteLine, uint32_t lineStartTime,
                                 int lastPixel);

// ---- Values the MMC5 board fills for the renderer -----------------------------------------
// Defaults mean "no MMC5": Mmc5Rendering 0, pointers null; ClearMmc5Values restores them.

extern int32_t Mmc5Rendering;
extern uint8_t* Mmc5ExRam;          // 1 KB
extern uint8_t* Mmc5ChrData;        // CHR chip 0
extern int32_t Mmc5ChrMask4k;       // CHR chip 0 4 KB bank mask
extern uint8_t Mmc5ExRamMode;       // $5104 & 3
extern uint8_t Mmc5SplitMode;       // $5200: 7 enable, 6 right side, 0-4 tile
extern uint8_t Mmc5SplitScroll;     // $5201 >> 3
extern uint8_t Mmc5SplitPage;       // $5202 & 0x3F
extern uint8_t* Mmc5SpritePages[8];      // like ChrPages, from CHR set A
extern uint8_t* Mmc5BackgroundPages[8];  // like ChrPages, from CHR set B
// The MMC5 line counter, clocked at the start of each rendered line and with 240 after line
// 239 while Mmc5Rendering is set and rendering is on. The MMC5 board sets it.
extern void (*Mmc5ScanlineClock)(int line);
void ClearMmc5Values();
