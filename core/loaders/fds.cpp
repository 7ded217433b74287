// Famicom Disk System loader: disk images with or without the 16-byte header, the user's
// BIOS, the changed-disk file that replaces the image at the next load, the save-state
// records (each side kept as its difference from the side as loaded) and the close.
#include "core/loaders/fds.h"

#include <cstdio>
#include <cstring>

#include "core/cartridge/cartridge.h"
#include "core/cartridge/file_paths.h"
#include "core/cartridge/game_stream.h"
#include "core/loaders/md5.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/states/save_state_files.h"
#include "core/states/state_registry.h"
#include "core/states/state_var.h"

extern uint8_t* FdsBios;  // core/loaders/fds_drive.cpp

namespace {

constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kRamSize = 0x8000;
constexpr uint32_t kChrRamOffset = 0x8000;
constexpr uint32_t kChrRamSize = 0x2000;

void FreeSides() {
  for (uint8_t*& side : FdsSides) {
    FreeMemory(side);
    side = nullptr;
  }
  FdsSideCount = 0;
}

void FreeDisk() {
  FreeSides();
  for (uint8_t*& side : FdsPristineSides) {
    FreeMemory(side);
    side = nullptr;
  }
  FreeMemory(FdsBios);
  FdsBios = nullptr;
  FdsInsertedSide = kFdsNoDisk;
  FdsSelectedSide = 0;
  FdsDiskWritten = 0;
}

bool IsHeader(const uint8_t* bytes, uint32_t count) {
  return count >= 4 && std::memcmp(bytes, "FDS\x1A", 4) == 0;
}

bool IsBareSide(const uint8_t* bytes, uint32_t count) {
  return count >= 15 && std::memcmp(bytes + 1, "*NINTENDO-HVC*", 14) == 0;
}

// 1 when the BIOS was read whole; reports why not.
int ReadBios() {
  FdsBios = static_cast<uint8_t*>(AllocateOrReport(kFdsBiosSize));
  if (!FdsBios) return 0;
  char* path = MakeFilePath(PATH_FDS_BIOS, 0, nullptr);
  FILE* file = path ? ZELVD_OpenFile(path, "rb") : nullptr;
  FreeMemory(path);
  if (!file) {
    PrintError("FDS BIOS ROM image missing!");
    return 0;
  }
  size_t got = std::fread(FdsBios, 1, kFdsBiosSize, file);
  std::fclose(file);
  if (got != kFdsBiosSize) {
    PrintError("Error reading FDS BIOS ROM image.");
    return 0;
  }
  return 1;
}

int CopyPristineSides() {
  for (int32_t i = 0; i < FdsSideCount; i++) {
    FdsPristineSides[i] = static_cast<uint8_t*>(AllocateOrReport(kFdsSideSize));
    if (!FdsPristineSides[i]) return 0;
    std::memcpy(FdsPristineSides[i], FdsSides[i], kFdsSideSize);
  }
  return 1;
}

// The changed disk from an earlier session, when there is one: -1 unreadable, 0 none, 1 read.
int ReadDiskSave() {
  char* path = MakeFilePath(PATH_FDS_DISK_SAVE, 0, nullptr);
  GameStream* stream = path ? OpenGameStream(path, nullptr, "rb", nullptr) : nullptr;
  FreeMemory(path);
  if (!stream) return 0;
  FreeSides();
  int ok = FdsReadImage(stream);
  CloseGameStream(stream);
  if (!ok) {
    PrintError("Error reading auxillary FDS file.");
    return -1;
  }
  return 1;
}

void RegisterState() {
  ResetExState(FdsToggleDifference, FdsToggleDifference);
  FdsSoundAddState();
  for (int32_t i = 0; i < FdsSideCount; i++) {
    char tag[] = "DDT0";
    tag[3] = char('0' + i);  // at most eight sides
    AddExState(FdsSides[i], kFdsSideSize, 0, tag);
  }
  AddExState(GameMemBlock, kRamSize, 0, "FDSR");
  AddExState(FdsDrive.regs, sizeof FdsDrive.regs, 0, "FREG");
  AddExState(GameMemBlock + kChrRamOffset, kChrRamSize, 0, "CHRR");
  AddExState(&FdsDrive.timerCounter, 4, 1, "IRQC");
  AddExState(&FdsDrive.timerLatch, 4, 1, "IQL1");
  AddExState(&FdsDrive.timerControl, 1, 0, "IRQA");
  AddExState(&FdsDrive.writeSkip, 1, 0, "WSKI");
  AddExState(&FdsDrive.position, 4, 1, "DPTR");
  AddExState(&FdsDrive.transferCycles, 4, 1, "DSIR");
  AddExState(&FdsSelectedSide, 1, 0, "SELD");
  AddExState(&FdsInsertedSide, 1, 0, "INDI");
  AddExState(&FdsDiskWritten, 1, 0, "DSKW");
}

// The changed disk replaces the old file only once it is written whole.
void SaveDisk() {
  char* path = MakeFilePath(PATH_FDS_DISK_SAVE, 0, nullptr);
  auto writeSides = [](FILE* file) {
    for (int32_t i = 0; i < FdsSideCount; i++) {
      if (!FdsSides[i] || std::fwrite(FdsSides[i], 1, kFdsSideSize, file) != kFdsSideSize) return false;
    }
    return true;
  };
  bool saved = WriteFileReplacing(path, "wb", writeSides) == 1;
  if (!saved) PrintError("Error saving FDS image!");
  FreeMemory(path);
}

}  // namespace

int FdsReadImage(GameStream* stream) {
  // The header is checked first: sizing a gzip stream inflates it, which no other file
  // should cost.
  uint8_t head[kHeaderSize] = {};
  uint32_t got = ReadGameStream(head, 1, kHeaderSize, stream);
  bool header = IsHeader(head, got);
  if (!header && !IsBareSide(head, got)) return 0;
  uint32_t size = GameStreamSize(stream);
  int32_t sides = 0;
  if (header) {
    // The header's count is believed only as far as the file holds sides; a last side cut
    // short still counts.
    uint32_t data = size > kHeaderSize ? size - kHeaderSize : 0;
    if (data == 0) {
      PrintError("The disk image holds no disk sides.");
      return 0;
    }
    int64_t held = (int64_t(data) + kFdsSideSize - 1) / kFdsSideSize;
    sides = head[4];
    if (sides < 1) sides = 1;
    if (sides > held) sides = int32_t(held);
  } else {
    uint32_t held = size / kFdsSideSize;  // a file shorter than one side still holds one
    sides = held < 1 ? 1 : (held > uint32_t(kFdsMaxSides) ? kFdsMaxSides : int32_t(held));
    if (SeekGameStream(stream, 0, 0) != 0) return 0;
  }
  if (sides > kFdsMaxSides) sides = kFdsMaxSides;

  FreeSides();
  Md5Context md5;
  Md5Init(&md5);
  for (int32_t i = 0; i < sides; i++) {
    FdsSides[i] = static_cast<uint8_t*>(AllocateOrReport(kFdsSideSize));
    if (!FdsSides[i]) {
      FreeSides();
      return 0;
    }
    FdsSideCount = i + 1;
    // What a short file does not hold reads as zeros.
    uint32_t read = ReadGameStream(FdsSides[i], 1, kFdsSideSize, stream);
    if (read < kFdsSideSize) std::memset(FdsSides[i] + read, 0, kFdsSideSize - read);
    Md5Update(&md5, FdsSides[i], kFdsSideSize);
  }
  uint8_t digest[16];
  Md5Final(&md5, digest);
  if (CurrentGame) std::memcpy(CurrentGame->md5, digest, sizeof digest);
  return 1;
}

int FdsLoad(const char*, GameStream* stream) {
  if (!CurrentGame || !GameMemBlock) return 0;
  FreeDisk();
  if (SeekGameStream(stream, 0, 0) != 0 || !FdsReadImage(stream)) return 0;
  if (!ReadBios() || !CopyPristineSides()) {
    FreeDisk();
    return 0;
  }
  int save = ReadDiskSave();
  if (save < 0) {
    FreeDisk();
    return 0;
  }
  // A disk from the save file is written back at close even if the game leaves it alone.
  if (save > 0) FdsDiskWritten = 1;

  GameCallback = FdsGameCallback;
  CurrentGame->type = GAME_FDS;
  FdsSelectedSide = 0;
  FdsInsertedSide = kFdsNoDisk;
  RegisterState();

  UnmapAllPages();
  RegisterChrChip(0, GameMemBlock + kChrRamOffset, kChrRamSize, 1);
  SetupMirroring(MirrorHorizontal, 0, nullptr);
  std::memset(GameMemBlock + kChrRamOffset, 0, kChrRamSize);
  std::memset(GameMemBlock, 0, kRamSize);

  PrintMessage(" Sides: %d\n\n", int(FdsSideCount));
  // Disk games run as NTSC.
  SetPalMode(0);
  return 1;
}

void FdsGameCallback(int event) {
  switch (event) {
    case 2:
      FdsPowerDrive();
      break;
    case 3:
      if (FdsDiskWritten && FdsSideCount > 0) SaveDisk();
      FreeDisk();
      break;
    default:  // 1: a reset leaves the drive as it is
      break;
  }
}
