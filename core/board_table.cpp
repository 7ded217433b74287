// Board tables and the old-style board interface.
#include "core/board_table.h"

// PLACEHOLDER(board tables): entries and setters are being built.
const InesBoardEntry InesBoardTable[] = {{0, nullptr}};
// Empty braces value-initialise all 256 entries, so a lookup by any number from 0 to 255 finds
// null.
const OldStyleInit MapperInitTable[256] = {};
const UnifBoardEntry UnifBoardTable[] = {{nullptr, nullptr, 0}};

uint8_t* ChrRamBuffer = nullptr;
// Stays null here, as does InesMapperBytes: the functions below neither assign nor dereference the
// two pointers.
uint8_t* InesPrgBanks = nullptr;
uint8_t* InesMapperBytes = nullptr;
uint8_t InesMirroring = 0;
int32_t InesIrqCounter = 0;
int32_t InesIrqLatch = 0;
uint8_t InesIrqEnable = 0;
uint16_t InesChrBanks[8] = {};
void (*InesResetHook)() = nullptr;
void (*InesCloseHook)() = nullptr;
void (*InesRestoreHook)(int version) = nullptr;

// Answers 0 for every mapper number, the same result a search of the one-row InesBoardTable above
// would give.
int StartInesBoard(int) { return 0; }
void PowerUpInesMapper() {}
void RestoreInesBanks(int) {}
void SetInesPrgBank8k(uint32_t, int32_t) {}
void SetInesPrgBank16k(uint32_t, int32_t) {}
void SetInesPrgBank32k(int32_t) {}
void SetInesChrBank1k(uint32_t, int32_t) {}
void SetInesChrBank2k(uint32_t, int32_t) {}
void SetInesChrBank4k(uint32_t, int32_t) {}
void SetInesChrBank8k(int32_t) {}
void SetInesChrRamBank1k(uint32_t, int32_t) {}
void SetInesMirroring(int) {}
void SetInesMirroringInverted(int) {}
void SetInesSingleScreen(int) {}
