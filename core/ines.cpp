// iNES loader.
#include "core/ines.h"

// PLACEHOLDER(iNES loader): being built.
InesHeader InesHeaderBytes = {};
// Nothing below assigns these globals: the sizes start at 0 and both ROM pointers at null, so a
// reader has to test the pointers before using them.
int32_t InesPrgRomSize16k = 0;
int32_t InesChrRomSize8k = 0;
int32_t InesMapperNumber = 0;
uint32_t InesCrc32 = 0;
uint8_t* InesPrgRom = nullptr;
uint8_t* InesChrRom = nullptr;
CartridgeInfo InesCartridge = {};

int InesLoad(const char*, GameStream*, int) { return 0; }
void InesGameCallback(int) {}
void ApplyGameDatabases() {}
uint8_t ReadInesWram(uint32_t) { return 0; }
void WriteInesWram(uint32_t, uint8_t) {}
uint8_t ReadTrainer(uint32_t) { return 0; }
