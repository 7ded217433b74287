// The record a loader hands to a cartridge board, the three tables that reach a board (iNES
// number new-style and old-style, UNIF name), and the shared state and bank setters of the
// old-style boards, which RestoreInesBanks re-applies after a state load.
#pragma once

#include <cstdint>

// Filled by the iNES or UNIF loader, read and completed by the board's initialiser.
struct CartridgeInfo {
  void (*power)();          // maps the board's handlers and default banks; every power-on
  void (*reset)();          // soft reset, may be null
  void (*close)();          // frees board memory at game close, may be null
  uint8_t* batteryData[4];  // up to four battery-backed areas, null = none
  uint32_t batterySize[4];
  int32_t mirroring;   // iNES: InesMirroring after the databases; UNIF: 0
  int32_t hasBattery;  // the image says the cartridge has a battery
  uint8_t md5[16];     // MD5 of PRG then CHR
  uint32_t crc32;      // CRC-32 of the iNES image; 0 for UNIF
};

using BoardInit = void (*)(CartridgeInfo* info);
using OldStyleInit = void (*)();

struct InesBoardEntry {
  int32_t number;
  BoardInit init;  // null ends the table
};
extern const InesBoardEntry InesBoardTable[];

// Old-style inits, indexed by mapper number; null = none. Run at every power-on.
extern const OldStyleInit MapperInitTable[256];

constexpr uint32_t UnifFourScreen = 1;  // the board has four-screen nametables
constexpr uint32_t UnifChrRam16k = 2;   // 16 KB of CHR RAM instead of 8 KB

struct UnifBoardEntry {
  const char* name;  // null ends the table
  BoardInit init;
  uint32_t flags;
};
extern const UnifBoardEntry UnifBoardTable[];

// CHR RAM the loader made because the image has no CHR ROM; null otherwise.
extern uint8_t* ChrRamBuffer;

// Old-style shared state. InesPrgBanks (4 bytes, the 8 KB banks at 0x8000, 0xA000, 0xC000,
// 0xE000) and InesMapperBytes (32 bytes) live inside GameMemBlock at 0xC800 and 0xC804; the
// pointers are set by the iNES loader.
extern uint8_t* InesPrgBanks;     // "PBL"
extern uint8_t* InesMapperBytes;  // "MPBY"
extern uint8_t InesMirroring;     // "MIRR" 0 H, 1 V, 2 four-screen, +4 locked, 0x10+n single
extern int32_t InesIrqCounter;    // "IRQC"
extern int32_t InesIrqLatch;      // "IQL1"
extern uint8_t InesIrqEnable;     // "IRQA"
extern uint16_t InesChrBanks[8];  // "CBL0".."CBL7" the eight 1 KB CHR banks

// Hooks of old-style boards, cleared at every iNES load and by the old-style power-on.
extern void (*InesResetHook)();
extern void (*InesCloseHook)();
extern void (*InesRestoreHook)(int version);  // after RestoreInesBanks re-mapped the banks

// Points InesPrgBanks and InesMapperBytes into GameMemBlock (the loader, at every load).
void BindInesSharedState();
// Runs the new-style init for the number (after making the loader's CHR RAM and registering
// the four-screen nametables); 1 when the table has it, else 0.
int StartInesBoard(int mapperNumber);
// CartridgeInfo.power of every iNES game without a new-style board.
void PowerUpInesMapper();
// StateRestoreHook of old-style boards: re-maps banks and mirroring from the saved state.
void RestoreInesBanks(int version);

// Bank setters of old-style boards: map through the cartridge functions and record the bank
// so that RestoreInesBanks can map it again.
void SetInesPrgBank8k(uint32_t address, int32_t bank);
void SetInesPrgBank16k(uint32_t address, int32_t bank);
void SetInesPrgBank32k(int32_t bank);
void SetInesChrBank1k(uint32_t address, int32_t bank);
void SetInesChrBank2k(uint32_t address, int32_t bank);
void SetInesChrBank4k(uint32_t address, int32_t bank);
void SetInesChrBank8k(int32_t bank);
void SetInesChrRamBank1k(uint32_t address, int32_t bank);
void SetInesMirroring(int mode);
void SetInesMirroringInverted(int mode);
void SetInesSingleScreen(int page);
// The two-bit mirroring code several boards share: 0 vertical, 1 horizontal, 2 and 3 one
// screen of name-table bank 0 or 1.
void SetInesMirroringCode(uint8_t code);
