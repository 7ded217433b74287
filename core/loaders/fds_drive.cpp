// The disk drive and timer registers at 0x4020-0x4033, the RAM and BIOS windows, the timer
// and byte-transfer interrupts, and the eject, insert and side-selection commands.
#include <cstring>

#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/loaders/fds.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"
#include "cpu/cpu.h"

uint8_t* FdsSides[kFdsMaxSides];
uint8_t* FdsPristineSides[kFdsMaxSides];
int32_t FdsSideCount = 0;
uint8_t FdsSelectedSide = 0;
uint8_t FdsInsertedSide = kFdsNoDisk;
uint8_t FdsDiskWritten = 0;
FdsDriveState FdsDrive;
uint8_t* FdsBios = nullptr;  // kFdsBiosSize bytes, owned by the loader

namespace {

constexpr uint32_t kRamOffset = 0x6000;  // 32 KB at GameMemBlock + 0
constexpr int32_t kLastPosition = int32_t(kFdsSideSize) - 1;
// A byte takes about 150 CPU cycles to pass the head; starting the motor or rewinding
// takes a little longer before the first one.
constexpr int32_t kFirstByteCycles = 200;
constexpr int32_t kNextByteCycles = 150;

bool DiskInserted() { return FdsInsertedSide < FdsSideCount && FdsSides[FdsInsertedSide]; }

uint8_t ReadStatus(uint32_t) {
  uint8_t value = 0;
  if (Cpu.interruptRequests & IrqBoard) value |= 1;
  if (Cpu.interruptRequests & IrqDisk) value |= 2;
  if (!PeekMode) ClearIrq(IrqBoard | IrqDisk);
  return value;
}

uint8_t LastDataByte = 0;

uint8_t ReadData(uint32_t) {
  if (DiskInserted()) {
    int32_t p = FdsDrive.position;
    if (p >= 0 && p <= kLastPosition) LastDataByte = FdsSides[FdsInsertedSide][p];
    if (!PeekMode) {
      if (FdsDrive.position <= 64998) FdsDrive.position++;
      FdsDrive.transferCycles = kNextByteCycles;
      ClearIrq(IrqDisk);
    }
  }
  return LastDataByte;
}

uint8_t ReadDriveStatus(uint32_t) {
  uint8_t value = Cpu.dataBus & 0xF8;
  if (!DiskInserted()) return value | 7;        // no disk, not ready, write-protected
  if ((FdsDrive.regs[5] & 3) != 1) value |= 2;  // ready only with the motor on, not rewinding
  return value;
}

uint8_t ReadExternalPort(uint32_t) { return 0x80; }

uint8_t ReadRamWindow(uint32_t address) { return GameMemBlock[(address & 0xFFFF) - kRamOffset]; }
void WriteRamWindow(uint32_t address, uint8_t value) {
  GameMemBlock[(address & 0xFFFF) - kRamOffset] = value;
}
uint8_t ReadBiosWindow(uint32_t address) { return FdsBios[(address & 0xFFFF) - 0xE000]; }

void WriteDataByte(uint8_t value) {
  const uint8_t control = FdsDrive.regs[5];
  if (!DiskInserted() || (control & 4) || !(FdsDrive.regs[3] & 1)) return;
  if (FdsDrive.position > kLastPosition) return;
  if (FdsDrive.writeSkip) {
    FdsDrive.writeSkip--;
    return;
  }
  // The head writes two bytes behind the position the reads have reached.
  if (FdsDrive.position > 1) {
    FdsSides[FdsInsertedSide][FdsDrive.position - 2] = value;
    FdsDiskWritten = 1;
  }
}

void WriteControl(uint8_t value) {
  ClearIrq(IrqDisk);
  if (DiskInserted()) {
    const uint8_t previous = FdsDrive.regs[5];
    if (!(value & 0x40) && (previous & 0x40) && !(value & 0x10)) {
      FdsDrive.transferCycles = kFirstByteCycles;
      // Kept at the side's start: a position below 0 would read before the side.
      FdsDrive.position = FdsDrive.position >= 2 ? FdsDrive.position - 2 : 0;
    }
    if (!(value & 4)) FdsDrive.writeSkip = 2;
    if (value & 2) {
      FdsDrive.position = 0;
      FdsDrive.transferCycles = kFirstByteCycles;
    }
    if (value & 0x40) FdsDrive.transferCycles = kFirstByteCycles;
  }
  SetMirroring(value & 8 ? MirrorHorizontal : MirrorVertical);
}

void WriteRegister(uint32_t address, uint8_t value) {
  switch (address & 0xFFFF) {
    case 0x4020:
      ClearIrq(IrqBoard);
      FdsDrive.timerLatch = (FdsDrive.timerLatch & 0xFF00) | value;
      break;
    case 0x4021:
      ClearIrq(IrqBoard);
      FdsDrive.timerLatch = (FdsDrive.timerLatch & 0x00FF) | (value << 8);
      break;
    case 0x4022:
      ClearIrq(IrqBoard);
      FdsDrive.timerCounter = FdsDrive.timerLatch;
      FdsDrive.timerControl = value & 3;
      break;
    case 0x4024:
      WriteDataByte(value);
      break;
    case 0x4025:
      WriteControl(value);
      break;
    default:  // 0x4023: bit 0 enables disk writes
      break;
  }
  // Stored last, so the actions above compare with the previous value.
  FdsDrive.regs[(address & 0xFFFF) & 7] = value;
}

void DriveCycleHook(int cycles) {
  if ((FdsDrive.timerControl & 2) && FdsDrive.timerCounter) {
    FdsDrive.timerCounter -= cycles;
    if (FdsDrive.timerCounter <= 0) {
      if (FdsDrive.timerControl & 1) {
        FdsDrive.timerCounter = FdsDrive.timerLatch;
      } else {
        FdsDrive.timerControl &= ~2;
        FdsDrive.timerLatch = 0;
        FdsDrive.timerCounter = 0;
      }
      RaiseIrq(IrqBoard);
    }
  }
  if (FdsDrive.transferCycles > 0) {
    FdsDrive.transferCycles -= cycles;
    if (FdsDrive.transferCycles <= 0 && (FdsDrive.regs[5] & 0x80)) RaiseIrq(IrqDisk);
  }
}

char SideLetter(int32_t side) { return (side & 1) ? 'B' : 'A'; }

}  // namespace

void FdsPowerDrive() {
  std::memset(&FdsDrive, 0, sizeof FdsDrive);
  LastDataByte = 0;
  SetMirroring(MirrorVertical);
  SetChrBank8kFromChip(0, 0, 0);
  CpuCycleHook = DriveCycleHook;
  StateRestoreHook = FdsRestoreState;
  MapWriteRange(0x4020, 0x4025, WriteRegister);
  MapReadRange(0x4030, 0x4030, ReadStatus);
  MapReadRange(0x4031, 0x4031, ReadData);
  MapReadRange(0x4032, 0x4032, ReadDriveStatus);
  MapReadRange(0x4033, 0x4033, ReadExternalPort);
  MapReadRange(0x6000, 0xDFFF, ReadRamWindow);
  MapWriteRange(0x6000, 0xDFFF, WriteRamWindow);
  MapReadRange(0xE000, 0xFFFF, ReadBiosWindow);
  FdsSoundPower();
  // The first side is in the drive at power-on.
  FdsInsertedSide = 0;
  FdsSelectedSide = 0;
}

static void ToggleSideDifference(int32_t i) {
  uint8_t* side = FdsSides[i];
  const uint8_t* pristine = FdsPristineSides[i];
  if (!side || !pristine) return;
  for (uint32_t k = 0; k < kFdsSideSize; k++) side[k] ^= pristine[k];
}

void FdsToggleDifference() {
  for (int32_t i = 0; i < FdsSideCount; i++) ToggleSideDifference(i);
}

void FdsRestoreState(int version) {
  // Restored values index the sides and the registers' tables: keep them in range.
  if (FdsSideCount > 0 && FdsSelectedSide >= FdsSideCount) FdsSelectedSide = 0;
  if (FdsInsertedSide != kFdsNoDisk && FdsInsertedSide >= FdsSideCount) FdsInsertedSide = kFdsNoDisk;
  if (FdsDrive.position < 0) FdsDrive.position = 0;
  if (FdsDrive.position > kLastPosition) FdsDrive.position = kLastPosition;
  FdsDrive.timerLatch &= 0xFFFF;
  FdsDrive.timerControl &= 3;
  FdsDiskWritten = FdsDiskWritten ? 1 : 0;
  FdsSound.subStep &= 7;
  for (uint8_t& g : FdsSound.gain) g &= 0x3F;
  for (uint8_t& w : FdsSound.wave) w &= 0x3F;
  for (uint8_t& m : FdsSound.modTable) m &= 7;
  SetMirroring(FdsDrive.regs[5] & 8 ? MirrorHorizontal : MirrorVertical);
  // Older states hold whole sides; newer ones their difference from the loaded disk. Only
  // the sides this load read hold a difference: the others are still the disk itself.
  if (version < 9810) return;
  for (int32_t i = 0; i < FdsSideCount; i++) {
    if (StateRecordLoaded(FdsSides[i])) ToggleSideDifference(i);
  }
}

void FdsEjectInsertDisk() {
  if (!CurrentGame || CurrentGame->type != GAME_FDS) {
    ShowMessage("Not FDS; can't eject disk.");
    return;
  }
  if (FdsInsertedSide == kFdsNoDisk) {
    FdsInsertedSide = FdsSelectedSide;
    ShowMessage("Disk %d Side %c Inserted", FdsSelectedSide >> 1, SideLetter(FdsSelectedSide));
  } else {
    ShowMessage("Disk %d Side %c Ejected", FdsInsertedSide >> 1, SideLetter(FdsInsertedSide));
    FdsInsertedSide = kFdsNoDisk;
  }
}

void FdsSelectNextSide() {
  if (!CurrentGame || CurrentGame->type != GAME_FDS) {
    ShowMessage("Not FDS; can't select disk.");
    return;
  }
  if (FdsInsertedSide != kFdsNoDisk) {
    ShowMessage("Eject disk before selecting.");
    return;
  }
  if (FdsSideCount <= 0) return;
  // Only the first four sides can be chosen, though images of up to eight load.
  FdsSelectedSide = uint8_t(((FdsSelectedSide + 1) % FdsSideCount) & 3);
  ShowMessage("Disk %d Side %c Selected", FdsSelectedSide >> 1, SideLetter(FdsSelectedSide));
}
