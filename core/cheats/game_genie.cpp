// The Game Genie pass-through cartridge: its program and pattern data, its code registers,
// and the handover to the game with up to three codes patching the game's reads.
#include "core/cheats/game_genie.h"

#include <cstdio>
#include <cstring>

#include "core/cartridge/cartridge.h"
#include "core/cartridge/file_paths.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"

int32_t GameGenieState = 0;
uint8_t* GameGenieRom = nullptr;
int32_t GameGenieControl = 0;
GameGenieCode GameGenieCodes[3] = {};
uint8_t* ShadowChrPages[8] = {};

constexpr uint32_t kPatternOffset = kGameGenieProgramSize;
constexpr uint32_t kHeaderSize = 16;
constexpr long kRestOfProgramArea = 16384 - long(kGameGenieProgramSize);  // iNES layout skip

// ---- The ROM image -----------------------------------------------------------------------------

// "gg.rom" is either an iNES image (first byte 'N': 4 KB program at the start of a 16 KB
// program area, then the 256 pattern bytes) or the raw 4,352 bytes. Every read has a fixed
// length into the fixed buffer, and a file that is too short is refused.
static bool ReadGameGenieImage(FILE* file, uint8_t* rom) {
  if (std::fread(rom, 1, kHeaderSize, file) != kHeaderSize) return false;
  if (rom[0] == 'N') {
    if (std::fread(rom, 1, kGameGenieProgramSize, file) != kGameGenieProgramSize) return false;
    if (std::fseek(file, kRestOfProgramArea, SEEK_CUR) != 0) return false;
    return std::fread(rom + kPatternOffset, 1, kGameGeniePatternSize, file) == kGameGeniePatternSize;
  }
  const size_t rest = kGameGenieProgramSize + kGameGeniePatternSize - kHeaderSize;
  return std::fread(rom + kHeaderSize, 1, rest, file) == rest;
}

void LoadGameGenieRom() {
  if (GameGenieRom) {  // read once, kept for every later game
    GameGenieState = 1;
    return;
  }
  auto* rom = static_cast<uint8_t*>(AllocateOrReport(kGameGenieRomSize));
  if (!rom) return;
  char* path = MakeFilePath(PATH_GG_ROM, 0, nullptr);
  FILE* file = path ? ZELVD_OpenFile(path, "rb") : nullptr;
  FreeMemory(path);
  if (!file) {
    PrintError("Error opening Game Genie ROM image!");
    FreeMemory(rom);
    return;
  }
  bool read = ReadGameGenieImage(file, rom);
  std::fclose(file);
  if (!read) {
    PrintError("Error reading from Game Genie ROM image!");
    FreeMemory(rom);
    return;
  }
  for (uint32_t copy = 1; copy < 4; copy++)
    std::memcpy(rom + kPatternOffset + copy * kGameGeniePatternSize, rom + kPatternOffset,
                kGameGeniePatternSize);
  GameGenieRom = rom;
  GameGenieState = 1;
}

void FreeGameGenieRom() {
  FreeMemory(GameGenieRom);
  GameGenieRom = nullptr;
}

// ---- Power-on and close ------------------------------------------------------------------------

void ResetGameGenie() {
  GameGenieState = 0;
  DisableShadowHandlers();  // a game closed during the screen gets its handlers back first
  ActiveChrPages = ChrPages;
}

void PowerUpGameGenie() {
  if (GameGenieState == 0) return;
  if (!GameGenieRom) {
    GameGenieState = 0;
    return;
  }
  GameGenieState = 1;
  for (auto& code : GameGenieCodes) {
    code.address = 0xFFFF;
    code.compare = 0xFF;
    code.value = 0xFF;
    code.savedHandler = nullptr;
  }
  GameGenieControl = 0;
  // Straight into the real tables: on a power cycle during the screen the shadow tables are
  // still on and hold the game's side.
  for (uint32_t a = 0x8000; a < kAddressSpace; a++) {
    ReadHandlers[a] = ReadGameGenieRom;
    WriteHandlers[a] = WriteGameGenieRegister;
  }
  RecountDirectPages();
  // The game's banks as they stand become its shadow pages, for a board that sets its CHR
  // banks at load and not at power; its power callback then changes them there.
  if (ActiveChrPages == ChrPages)
    for (int i = 0; i < 8; i++) ShadowChrPages[i] = ChrPages[i];
  // The 256 pattern bytes repeat every 256 bytes over all of PPU 0x0000-0x1FFF.
  for (int i = 0; i < 8; i++) ChrPages[i] = PageEntry(GameGenieRom + kPatternOffset, uint32_t(i) * 1024);
  if (!EnableShadowHandlers()) {
    // No room to keep the game aside: its power-on replaces the Game Genie, no screen.
    GameGenieState = 2;
    for (int i = 0; i < 8; i++) ChrPages[i] = ShadowChrPages[i];
    return;
  }
  ActiveChrPages = ShadowChrPages;
}

// ---- Registers and codes -----------------------------------------------------------------------

uint8_t ReadGameGenieRom(uint32_t address) { return GameGenieRom[address & 0x0FFF]; }

void WriteGameGenieRegister(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  if (address < 0x8000 || address > 0x800C) return;
  if (address == 0x8000) {
    if (value == 0)
      StartGameGenieGame();
    else
      GameGenieControl = value == 0x71 ? 0 : (~value & 0xFF);
    return;
  }
  GameGenieCode& code = GameGenieCodes[(address - 0x8001) / 4];
  switch ((address - 0x8001) % 4) {
    case 0:
      code.address = uint16_t((code.address & 0x00FF) | (value | 0x80) << 8);
      break;
    case 1:
      code.address = uint16_t((code.address & 0xFF00) | value);
      break;
    case 2:
      code.compare = value;
      break;
    case 3:
      code.value = value;
      break;
  }
}

static uint8_t ReadCode(int n, uint32_t address) {
  const GameGenieCode& code = GameGenieCodes[n];
  uint8_t real = code.savedHandler ? code.savedHandler(address) : ReadOpenBus(address);
  if ((GameGenieControl & (1 << (1 + n))) || real == code.compare) return code.value;
  return real;
}

uint8_t ReadGameGenieCode0(uint32_t address) { return ReadCode(0, address); }
uint8_t ReadGameGenieCode1(uint32_t address) { return ReadCode(1, address); }
uint8_t ReadGameGenieCode2(uint32_t address) { return ReadCode(2, address); }

static const ReadHandler kCodeReaders[3] = {ReadGameGenieCode0, ReadGameGenieCode1, ReadGameGenieCode2};

void StartGameGenieGame() {
  GameGenieState = 2;
  // The picture switches mid-frame: draw what the beam has passed with the Game Genie's tiles.
  if (CatchUpBeforeMapping) CatchUpBeforeMapping();
  for (int i = 0; i < 8; i++) ChrPages[i] = ShadowChrPages[i];
  ActiveChrPages = ChrPages;
  DisableShadowHandlers();
  // The processor is not reset: its next fetch already reads the game. Two codes at one
  // address chain, the later one calling the earlier.
  for (int n = 0; n < 3; n++) {
    if (!(GameGenieControl & (1 << (4 + n)))) continue;
    uint16_t address = GameGenieCodes[n].address;
    GameGenieCodes[n].savedHandler = QueryReadHandler(address);
    MapReadRange(address, address, kCodeReaders[n]);
  }
}
