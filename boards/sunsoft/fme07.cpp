// iNES 69: the FME-07 board: a command/parameter pair switching eight 1 KB CHR banks, four
// 8 KB PRG windows (0x6000 as ROM or work RAM), mirroring and a 16-bit down-counting IRQ,
// plus the FME-07 sound chip.
#include "boards/board_inits.h"
#include "boards/sunsoft/fme07_sound.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

namespace {

// InesMapperBytes layout.
constexpr int kCommand = 0;  // [0] $8000-$9FFF command, low 4 bits used at the parameter
constexpr int kWindow = 1;   // [1] command 8: bit 7 RAM enabled, bit 6 RAM selected, 0-5 ROM bank
constexpr int kWramChip = 16;

void ApplyWindow(uint8_t value) {
  if ((value & 0x40) == 0) {
    SetPrgBank8k(0x6000, value);
  } else if (value & 0x80) {
    SetPrgBank8kFromChip(kWramChip, 0x6000, 0);
  }
  // RAM selected but disabled: the mapping stays; reads see the open bus.
}

void WriteRegisters(uint32_t address, uint8_t value) {
  if ((address & 0xE000) == 0x8000) {
    InesMapperBytes[kCommand] = value;
    return;
  }
  uint8_t command = InesMapperBytes[kCommand] & 0x0F;
  InesMapperBytes[kCommand] = command;
  switch (command) {
    case 8:
      InesMapperBytes[kWindow] = value;
      ApplyWindow(value);
      break;
    case 9:
      SetInesPrgBank8k(0x8000, value);
      break;
    case 10:
      SetInesPrgBank8k(0xA000, value);
      break;
    case 11:
      SetInesPrgBank8k(0xC000, value);
      break;
    case 12:
      SetInesMirroringCode(value);
      break;
    case 13:
      InesIrqEnable = value;
      ClearIrq(IrqBoard);
      break;
    case 14:
      InesIrqCounter = (InesIrqCounter & 0xFF00) | value;
      ClearIrq(IrqBoard);
      break;
    case 15:
      InesIrqCounter = (InesIrqCounter & 0x00FF) | (int32_t(value) << 8);
      ClearIrq(IrqBoard);
      break;
    default:  // 0-7
      SetInesChrBank1k(uint32_t(command) * 0x400, value);
      break;
  }
}

bool WramWritable() { return (InesMapperBytes[kWindow] & 0xC0) == 0xC0; }

void WriteWram(uint32_t address, uint8_t value) {
  if (WramWritable()) GameMemBlock[(address - 0x6000) & 0x1FFF] = value;
}

uint8_t ReadWindow(uint32_t address) {
  if ((InesMapperBytes[kWindow] & 0xC0) == 0x40) return Cpu.dataBus;
  return ReadCpuPage(address);
}

void IrqClock(int cycles) {
  if (InesIrqEnable == 0) return;
  InesIrqCounter -= cycles;
  if (InesIrqCounter <= 0) {
    RaiseIrq(IrqBoard);
    InesIrqEnable = 0;
    InesIrqCounter = 0xFFFF;
  }
}

// After RestoreInesBanks re-mapped the recorded banks: the 0x6000 window and the values
// from the state file cut to their widths.
void Restore(int /*version*/) {
  InesIrqCounter &= 0xFFFF;
  Fme07SoundSelect = uint8_t(Fme07SoundSelect % kFme07SoundRegs);
  ApplyWindow(InesMapperBytes[kWindow]);
}

}  // namespace

void InitMapper69() {
  Fme07SoundSelect = 0;
  RegisterPrgChip(kWramChip, GameMemBlock, 8192, 1);
  // The select register is the board's, and a state taken between a select and its data
  // write needs it; older states lack the record and keep the current one.
  AddExState(&Fme07SoundSelect, 1, 0, "FMSL");
  MapWriteRange(0x8000, 0xBFFF, WriteRegisters);
  MapWriteRange(0xC000, 0xDFFF, Fme07Sound_SelectReg);
  MapWriteRange(0xE000, 0xFFFF, Fme07Sound_WriteReg);
  MapWriteRange(0x6000, 0x7FFF, WriteWram);
  MapReadRange(0x6000, 0x7FFF, ReadWindow);
  Fme07Sound_Setup();
  CpuCycleHook = IrqClock;
  InesRestoreHook = Restore;
}
