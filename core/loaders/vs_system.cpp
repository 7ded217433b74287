// VS UniSystem arcade hardware: identification of a VS game, its picture-unit variant, DIP
// switches, the coin slot, swapped controllers and the protection devices of three games.
#include "core/loaders/vs_system.h"

#include "core/input/input.h"
#include "core/machine/commands.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

uint8_t VsDipSwitches = 0;
uint8_t VsCoinCounter = 0;
static uint8_t VsSequencePosition = 0;  // "vsin" next byte of the 0x5E01 sequence

StateVar VsStateTable[] = {
    {&VsDipSwitches, 1, "vsdp"},
    {&VsCoinCounter, 1, "vscn"},
    {&VsSequencePosition, 1, "vsin"},
    {nullptr, 0, nullptr},
};

namespace {

constexpr uint64_t kKeyTkoBoxing = 0x6e1ee06171d8ce3aull;
constexpr uint64_t kKeyRbiBaseball = 0x6a02d345812938afull;
constexpr uint64_t kKeySuperXevious = 0x2d396247cf58f9faull;

// The answers of the protection chips at 0x5E01 that the two games check while they run.
const uint8_t kTkoSequence[32] = {
    0xFF, 0xBF, 0xB7, 0x97, 0x97, 0x17, 0x57, 0x4F, 0x6F, 0x6B, 0xEB, 0xA9, 0xB1, 0x90, 0x94, 0x14,
    0x56, 0x4E, 0x6F, 0x6B, 0xEB, 0xA9, 0xB1, 0x90, 0xD4, 0x5C, 0x3E, 0x26, 0x87, 0x83, 0x13, 0x00,
};
const uint8_t kRbiSequence[32] = {
    0x00, 0x00, 0x00, 0x00, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x6F, 0x00, 0x00, 0x00, 0x00, 0x94, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

const VsGameEntry* SelectedRow = nullptr;
int32_t SelectedKind = 5;
uint64_t SelectedKey = 0;
const uint8_t* Sequence = nullptr;  // null: the game has no 0x5E00 device
uint8_t XeviousFlag = 0;            // the answer device's one bit; the program's power, not ours

ReadHandler SavedRead2002 = nullptr;
WriteHandler SavedWrite2000 = nullptr;
WriteHandler SavedWrite2001 = nullptr;

bool IsVsGame() { return CurrentGame && CurrentGame->type == GAME_VSUNI; }

uint8_t ReadVsSequence(uint32_t address) {
  if ((address & 0xFFFF) == 0x5E00) {
    if (!PeekMode) VsSequencePosition = 0;
    return Cpu.dataBus;
  }
  uint8_t value = Sequence[VsSequencePosition & 0x1F];
  if (!PeekMode) VsSequencePosition = uint8_t(VsSequencePosition + 1);
  return value;
}

// The arcade PPUs that identify themselves: the low bits of 0x2002 are fixed by the chip.
uint8_t ReadVsPpuStatus(uint32_t address) {
  static const uint8_t kLowBits[3] = {0x3D, 0x1C, 0x1B};
  uint8_t value = SavedRead2002 ? SavedRead2002(address) : Cpu.dataBus;
  return uint8_t((value & 0xC0) | kLowBits[(SelectedKind - 7) % 3]);
}

// These PPUs have the control and mask registers at each other's address.
void WriteVsPpu2000(uint32_t, uint8_t value) {
  if (SavedWrite2001) SavedWrite2001(0x2001, value);
}
void WriteVsPpu2001(uint32_t, uint8_t value) {
  if (SavedWrite2000) SavedWrite2000(0x2000, value);
}

// The answer device on the Super Xevious board: four addresses answer, one of them flips the
// bit that two answers depend on.
uint8_t ReadXeviousDevice(uint32_t address) {
  switch (address & 0xFFFF) {
    case 0x54FF:
      return 0x05;
    case 0x5678:
      return XeviousFlag ? 0x00 : 0x01;
    case 0x578F:
      return XeviousFlag ? 0xD1 : 0x89;
    case 0x5567:
      if (!PeekMode) XeviousFlag ^= 1;
      return XeviousFlag ? 0x37 : 0x3E;
    default:
      return Cpu.dataBus;
  }
}

}  // namespace

void VsIdentifyGame(uint32_t keyLow, uint32_t keyHigh, int* mapper, uint8_t* mirroring) {
  SelectedRow = nullptr;
  SelectedKind = 5;
  SelectedKey = 0;
  Sequence = nullptr;
  uint64_t key = (uint64_t(keyHigh) << 32) | keyLow;
  const VsGameEntry* row = VsGameTable;
  while (row->name != nullptr && row->key != key) row++;
  if (row->name == nullptr) return;

  if (row->ppuKind >= 0 && row->ppuKind <= 4) PaletteTableIndex = uint8_t(row->ppuKind);
  if (mapper) *mapper = row->mapper;
  if (mirroring) *mirroring = uint8_t(row->mirroring);
  if (CurrentGame) {
    CurrentGame->type = GAME_VSUNI;
    CurrentGame->specialHardware = 3;
    CurrentGame->expansionDevice = EXP_NONE;
    if (row->flags & VsLightGun) {
      CurrentGame->portDevice[0] = PORT_ZAPPER;
      CurrentGame->portDevice[1] = PORT_NONE;
    } else {
      CurrentGame->portDevice[0] = PORT_GAMEPAD;
      CurrentGame->portDevice[1] = PORT_GAMEPAD;
    }
  }
  SelectedRow = row;
  SelectedKind = row->ppuKind;
  SelectedKey = key;
  if (key == kKeyTkoBoxing) Sequence = kTkoSequence;
  if (key == kKeyRbiBaseball) Sequence = kRbiSequence;
  VsDipSwitches = (row->flags & VsDipPreset) ? uint8_t(row->dipPreset) : 0;
}

const VsGameEntry* VsCurrentGame() { return IsVsGame() ? SelectedRow : nullptr; }

void VsPower() {
  VsCoinCounter = 0;
  VsSequencePosition = 0;
  if (!SelectedRow) return;
  if (Sequence) MapReadRange(0x5E00, 0x5E01, ReadVsSequence);
  if (SelectedKind >= 7 && SelectedKind <= 9) {
    SavedRead2002 = QueryReadHandler(0x2002);
    MapReadRange(0x2002, 0x2002, ReadVsPpuStatus);
  }
  if (SelectedKind >= 6 && SelectedKind <= 9) {
    SavedWrite2000 = QueryWriteHandler(0x2000);
    SavedWrite2001 = QueryWriteHandler(0x2001);
    MapWriteRange(0x2000, 0x2000, WriteVsPpu2000);
    MapWriteRange(0x2001, 0x2001, WriteVsPpu2001);
  }
  if (SelectedKey == kKeySuperXevious) MapReadRange(0x5400, 0x57FF, ReadXeviousDevice);
}

void VsToggleDipSwitch(int n) {
  // The number comes from movies and netplay as well as the menu.
  if (n < 0 || n > 7) return;
  VsDipSwitches = uint8_t(VsDipSwitches ^ (1 << n));
}

void VsInsertCoin() { VsCoinCounter = 6; }

void VsCountDownCoin() {
  if (VsCoinCounter) VsCoinCounter--;
}

void VsSwapPads(uint8_t* pad0, uint8_t* pad1) {
  const VsGameEntry* row = VsCurrentGame();
  if (!row || !(row->flags & VsSwappedPads) || !pad0 || !pad1) return;
  // Select and Start (the coin-op's service buttons) stay where they are.
  constexpr uint8_t kKept = PAD_SELECT | PAD_START;
  uint8_t a = *pad0, b = *pad1;
  *pad0 = uint8_t((a & kKept) | (b & ~kKept));
  *pad1 = uint8_t((b & kKept) | (a & ~kKept));
}

uint8_t VsGetDipSwitches() { return VsDipSwitches; }

void VsSetDipSwitch(int n, int value) {
  if (n < 0 || n > 7) return;
  if (((VsDipSwitches >> n) & 1) == (value ? 1 : 0)) return;
  // Through the simple command, so movies and netplay see the change.
  RequestSimpleCommand(SIMPLE_CMD_DIPSWITCH + n);
}
