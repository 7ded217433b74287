// The Game Genie pass-through cartridge: its own program from "gg.rom" runs the code-entry
// screen while the game's cartridge mapping waits in shadow tables, then hands over with up
// to three codes patching the game's reads.
#pragma once

#include <cstdint>

#include "core/machine/cpu_memory.h"

extern int32_t GameGenieState;  // 0 none, 1 its code screen runs, 2 the game runs under it

// Bytes 0-4095 the program, 4096-5119 its 256 pattern bytes repeated four times.
constexpr uint32_t kGameGenieProgramSize = 4096;
constexpr uint32_t kGameGeniePatternSize = 256;
constexpr uint32_t kGameGenieRomSize = 5120;
extern uint8_t* GameGenieRom;  // kept from the first successful load until core shutdown

// NOT of the byte written to 0x8000 (0x71 stores 0): bit 4+n code n on, bit 1+n code n
// substitutes without comparing.
extern int32_t GameGenieControl;

struct GameGenieCode {
  uint16_t address;  // high byte always has bit 7 set
  uint8_t compare;
  uint8_t value;
  ReadHandler savedHandler;  // the game's handler at the address when the game started
};
extern GameGenieCode GameGenieCodes[3];

// The game's CHR banking while the program runs (ActiveChrPages points here then).
extern uint8_t* ShadowChrPages[8];

// At load when enabled (not for NSF files): reads "gg.rom" once; state 1 on success.
void LoadGameGenieRom();
// At every close: state 0, the game's shadowed handlers back in place.
void ResetGameGenie();
// At core shutdown.
void FreeGameGenieRom();
// At power-on, after the cheat page map: runs the code screen when the state is not 0.
void PowerUpGameGenie();

uint8_t ReadGameGenieRom(uint32_t address);
void WriteGameGenieRegister(uint32_t address, uint8_t value);
uint8_t ReadGameGenieCode0(uint32_t address);
uint8_t ReadGameGenieCode1(uint32_t address);
uint8_t ReadGameGenieCode2(uint32_t address);
// The program wrote 0 to 0x8000: the game's handlers and CHR banks replace the Game Genie's.
void StartGameGenieGame();
