// The iNES loader: header clean-up, PRG/CHR images in shared memory, MD5 and CRC-32, the
// built-in game databases, the PAL guess from the file name, the trainer and the game
// callback of iNES games.
#pragma once

#include <cstdint>

#include "core/cartridge/board_table.h"

struct GameStream;

// The 16 header bytes (after the clean-up of known dump tools; byte 6 carries the battery
// bit the databases may add).
struct InesHeader {
  uint8_t id[4];     // "NES" 0x1A
  uint8_t prgCount;  // 16 KB units, 0 means 256
  uint8_t chrCount;  // 8 KB units, 0 = CHR RAM
  uint8_t flags6;    // bit 0 vertical, 1 battery, 2 trainer, 3 four-screen, 4-7 mapper low
  uint8_t flags7;    // bits 4-7 mapper high
  uint8_t unused[8];
};
static_assert(sizeof(InesHeader) == 16);

extern InesHeader InesHeaderBytes;
extern int32_t InesPrgRomSize16k;  // units after rounding up to a power of two
extern int32_t InesChrRomSize8k;   // 0 = no CHR ROM
extern int32_t InesMapperNumber;
extern uint32_t InesCrc32;
extern uint8_t* InesPrgRom;          // "zelv.ROM" (or heap) image, InesPrgRomSize16k x 16 KB
extern uint8_t* InesChrRom;          // "zelv.VROM" (or heap) image, null without CHR ROM
extern CartridgeInfo InesCartridge;  // the loaded iNES game's record

// 1 when the stream holds an iNES image and it loaded; 0 when it is not one (nothing said,
// the next loader is tried) or the load failed (reported).
int InesLoad(const char* fileName, GameStream* stream, int guessPal);
// Game callback of iNES games: 1 reset, 2 power, 3 close.
void InesGameCallback(int event);
// Bad-dump, header-correction and battery databases and the mapper rules; reports changes.
void ApplyGameDatabases();

// The CHR RAM of a game without CHR ROM, in the "zelv.VROM" block (heap memory when the name
// exists already); released with the images at close. Null when it cannot be made.
uint8_t* CreateInesChrRam(uint32_t size);

// Work RAM at 0x6000-0x7FFF on the first 8 KB of GameMemBlock; the trainer at 0x7000-0x71FF.
uint8_t ReadInesWram(uint32_t address);
void WriteInesWram(uint32_t address, uint8_t value);
uint8_t ReadTrainer(uint32_t address);
