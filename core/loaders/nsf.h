// NSF music files and their player: the file's data mapped at 0x6000-0xFFFF (optionally in
// switched 4 KB banks), a small driver stub at 0x3800 that calls the file's init and play
// routines, the expansion sound chip the file names, and the player screen.
#pragma once

#include <cstdint>

struct GameStream;

// 1 loaded, 0 not an NSF file or invalid ("Invalid load address." in an error box for a
// load address below 0x6000).
int NsfLoad(GameStream* stream);
// GameCallback of an NSF file: 1 reset and 2 power start the player, 3 close frees it.
void NsfGameCallback(int event);
// Called by the picture unit at vertical blank in place of its own NMI: raises the NMI
// that runs the stub when a song is waiting to start or play has returned.
void NsfVblank();
// Draws the player screen into frame (256 x 240) and takes the pads' song selection.
void DrawNsfScreen(uint8_t* frame);

// Nothing in the emulator calls these three yet; they are kept for a front end.
void NsfSetScreenEnabled(int32_t on);
// Current song += delta, clamped to 1 .. number of songs; the song (re)starts.
void NsfChangeSong(int32_t delta);
// Copies the three texts (at most n - 1 characters each, always NUL-terminated; a null
// pointer or n < 1 copies nothing) and returns the number of songs.
int32_t NsfGetInfo(char* name, char* artist, char* copyright, int32_t n);

// ---- Player state (core/loaders/nsf.cpp; read by the screen and by tests) ----------------

constexpr uint32_t kNsfHeaderSize = 128;
constexpr uint32_t kNsfPageSize = 0x1000;
// Bank numbers are bytes: no more than 256 pages of a file can ever be mapped.
constexpr uint32_t kNsfMaxPages = 256;
constexpr uint32_t kNsfTextSize = 32;
constexpr uint8_t kNsfRestartSong = 255;  // song request: start the current song

enum : uint8_t {
  NSF_CHIP_VRC6 = 0x01,
  NSF_CHIP_VRC7 = 0x02,
  NSF_CHIP_FDS = 0x04,
  NSF_CHIP_MMC5 = 0x08,
  NSF_CHIP_NAMCO106 = 0x10,
  NSF_CHIP_FME07 = 0x20,
};

enum : uint8_t {
  NSF_FLAG_IDLE = 0x01,    // the stub reached its idle loop after reset
  NSF_FLAG_PLAYED = 0x02,  // play returned; the next vertical blank plays again
};

struct NsfPlayerState {
  // From the file.
  uint8_t* data;       // the data at offset (load AND 0xFFF) of pageCount zeroed pages
  uint32_t pageCount;  // a power of two, 1 .. kNsfMaxPages
  uint32_t pageMask;   // pageCount - 1
  uint8_t* ram;        // 8 KB at 0x6000, or 40 KB (0x6000-0xFFFF) with the disk chip
  uint32_t ramSize;
  uint16_t loadAddress;  // 0x6000 or above
  uint16_t initAddress;
  uint16_t playAddress;
  uint8_t songCount;        // 1 or more
  uint8_t startSong;        // 1 .. songCount
  uint8_t initialBanks[8];  // header banks for 0x8000 .. 0xF000
  uint8_t bankSwitched;
  uint8_t chip;       // one NSF_CHIP_* bit, or 0
  uint8_t videoByte;  // header byte 122: 0 NTSC, 1 PAL, 2 both
  char name[kNsfTextSize];
  char artist[kNsfTextSize];
  char copyright[kNsfTextSize];
  // Running.
  uint8_t currentSong;   // "CSNG" 1-based
  uint8_t songRequest;   // "SREQ" 0 none, else start the current song at the next NMI
  uint8_t flags;         // "NFLG" NSF_FLAG_*
  uint8_t powerFlag;     // "NPWR" set at start, cleared by the reset vector's high byte
  uint8_t banks[10];     // "NBNK" bank of each 4 KB window 0x6000 .. 0xF000
  uint16_t dataWindows;  // bit i: window 0x6000 + 0x1000 i shows a data page
  // Player screen (not saved).
  int32_t visualiserMode;  // 0 wave, 1 circle, 2 turning figure
  uint8_t previousPads;
  int32_t screenEnabled;
  double visualiserAngle;
};
extern NsfPlayerState Nsf;

// The 54-byte driver stub at 0x3800 as patched for the loaded file.
constexpr uint32_t kNsfStubSize = 0x36;
extern uint8_t NsfStub[kNsfStubSize];
