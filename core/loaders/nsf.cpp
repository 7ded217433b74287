// NSF loader and player: the header, the data mapped into 0x6000-0xFFFF (4 KB banks), the
// driver stub at 0x3800 with its registers at 0x3FF0-0x3FF5, the vectors that lead the
// processor into the stub, and the expansion sound chip the file names.
#include "core/loaders/nsf.h"

#include <cstring>

#include "boards/konami/vrc6_sound.h"
#include "boards/konami/vrc7.h"
#include "boards/mmc5/mmc5_sound.h"
#include "boards/namco/namco163.h"
#include "boards/sunsoft/fme07_sound.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/cartridge.h"
#include "core/cartridge/file_paths.h"
#include "core/cartridge/game_stream.h"
#include "core/input/input.h"
#include "core/loaders/fds.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

NsfPlayerState Nsf;

namespace {

constexpr uint8_t kMagic[5] = {0x4E, 0x45, 0x53, 0x4D, 0x1A};
constexpr uint32_t kRamPlain = 0x2000;
constexpr uint32_t kRamDisk = 0xA000;
constexpr uint16_t kStubBase = 0x3800;
constexpr uint16_t kNmiEntry = 0x3800;
constexpr uint16_t kResetEntry = 0x3820;
constexpr uint32_t kInitOperand = 0x12;  // after the first JSR opcode (0x20) of the stub
constexpr uint32_t kPlayOperand = kInitOperand + 7;

// NMI entry at 0x3800, reset entry at 0x3820; the two JSR operands are patched at load.
constexpr uint8_t kStubTemplate[kNsfStubSize] = {
    0x8D, 0xF4, 0x3F,  // STA $3FF4   NMI: play no longer pending
    0xA2, 0xFF,        // LDX #$FF
    0x9A,              // TXS
    0xAD, 0xF0, 0x3F,  // LDA $3FF0   song request (read clears it)
    0xF0, 0x09,        // BEQ $3814
    0xAD, 0xF1, 0x3F,  // LDA $3FF1   sound and bank reset; A := song - 1
    0xAE, 0xF3, 0x3F,  // LDX $3FF3   X := 1 PAL, 0 NTSC
    0x20, 0x00, 0x00,  // JSR init
    0xA9, 0x00,        // LDA #$00
    0xAA,              // TAX
    0xA8,              // TAY
    0x20, 0x00, 0x00,  // JSR play
    0x8D, 0xF5, 0x3F,  // STA $3FF5   play returned
    0x90, 0xFE,        // BCC $381E   wait for the next NMI
    0x8D, 0xF3, 0x3F,  // STA $3FF3   reset: idle loop reached
    0x18,              // CLC
    0x90, 0xFE,        // BCC $3824
};

const char* const kChipNames[6] = {"Konami VRCVI",  "Konami VRCVII", "Nintendo FDS",
                                   "Nintendo MMC5", "Namco 106",     "Sunsoft FME-07"};

bool HasDiskChip() { return Nsf.chip == NSF_CHIP_FDS; }

void FreePlayer() {
  FreeMemory(Nsf.data);
  FreeMemory(Nsf.ram);
  Nsf.data = nullptr;
  Nsf.ram = nullptr;
  Nsf.ramSize = 0;
  Nsf.pageCount = 0;
}

// Window w (0x6000 .. 0xF000) := data page b. The disk chip's programs run from RAM, so
// there the page is copied; elsewhere the window shows the read-only data.
void MapBank(uint32_t window, uint8_t bank) {
  uint32_t index = ((window & 0xF000) - 0x6000) >> 12;
  if (index >= 10) return;
  Nsf.banks[index] = bank;
  Nsf.dataWindows |= static_cast<uint16_t>(1u << index);
  uint32_t page = bank & Nsf.pageMask;
  if (HasDiskChip()) {
    std::memcpy(Nsf.ram + index * kNsfPageSize, Nsf.data + page * kNsfPageSize, kNsfPageSize);
  } else {
    SetPrgBank4k(window & 0xF000, static_cast<int32_t>(page));
  }
}

void MapInitialBanks() {
  for (uint32_t i = 0; i < 8; i++) MapBank(0x8000 + 0x1000 * i, Nsf.initialBanks[i]);
}

void WriteThroughHandlers(uint32_t address, uint8_t value) { WriteHandlers[address](address, value); }

// Before init runs: fresh console RAM and a silent audio unit, as the file's driver expects
// from a console just switched on.
void ResetSoundAndBanks() {
  std::memset(RAM, 0, kRamSize);
  WriteThroughHandlers(0x4015, 0);
  for (uint32_t a = 0x4000; a <= 0x4013; a++) WriteThroughHandlers(a, 0);
  WriteThroughHandlers(0x4015, 0x0F);
  if (HasDiskChip()) {
    WriteThroughHandlers(0x4017, 0xC0);
    WriteThroughHandlers(0x4089, 0x80);
    WriteThroughHandlers(0x408A, 0xE8);
  } else {
    std::memset(Nsf.ram, 0, Nsf.ramSize);
    WriteThroughHandlers(0x4017, 0xC0);
    WriteThroughHandlers(0x4017, 0xC0);
    WriteThroughHandlers(0x4017, 0x40);
  }
  if (Nsf.bankSwitched) MapInitialBanks();
}

uint8_t PalFlag() { return PalEmulation ? 1 : 0; }

uint8_t ReadStub(uint32_t address) { return NsfStub[(address & 0xFFFF) - kStubBase]; }

uint8_t ReadPlayerRegister(uint32_t address) {
  switch (address & 0xFFFF) {
    case 0x3FF0: {
      uint8_t request = Nsf.songRequest;
      if (!PeekMode) Nsf.songRequest = 0;
      return request;
    }
    case 0x3FF1:
      if (PeekMode) return PalFlag();
      ResetSoundAndBanks();
      return static_cast<uint8_t>(Nsf.currentSong - 1);
    case 0x3FF3:
      return PalFlag();
    default:
      return 0;
  }
}

void WritePlayerRegister(uint32_t address, uint8_t) {
  switch (address & 0xFFFF) {
    case 0x3FF3:
      Nsf.flags |= NSF_FLAG_IDLE;
      break;
    case 0x3FF4:
      Nsf.flags &= static_cast<uint8_t>(~NSF_FLAG_PLAYED);
      break;
    case 0x3FF5:
      Nsf.flags |= NSF_FLAG_PLAYED;
      break;
    default:
      break;
  }
}

void WriteBankRegister(uint32_t address, uint8_t value) {
  address &= 0xFFFF;
  if (address >= 0x5FF8) {
    MapBank(0x8000 + 0x1000 * (address - 0x5FF8), value);
  } else if (HasDiskChip()) {
    MapBank(0x6000 + 0x1000 * (address - 0x5FF6), value);
  }
}

bool StubWanted() {
  return ((Nsf.flags & NSF_FLAG_IDLE) && Nsf.songRequest) || (Nsf.flags & NSF_FLAG_PLAYED) || Nsf.powerFlag;
}

// While the player needs the processor in its stub, NMI and reset lead there; otherwise the
// file's own vectors show (a driver may read them, or take an IRQ through its own).
uint8_t ReadVector(uint32_t address) {
  address &= 0xFFFF;
  if (!StubWanted()) return ReadCpuPage(address);
  switch (address) {
    case 0xFFFA:
      return kNmiEntry & 0xFF;
    case 0xFFFB:
      return kNmiEntry >> 8;
    case 0xFFFC:
      return kResetEntry & 0xFF;
    case 0xFFFD:
      if (!PeekMode) Nsf.powerFlag = 0;
      return kResetEntry >> 8;
    default:
      return Cpu.dataBus;
  }
}

void PowerChip() {
  switch (Nsf.chip) {
    case NSF_CHIP_VRC6:
      Vrc6Sound_NsfInit();
      break;
    case NSF_CHIP_FDS:
      FdsSoundPower();
      break;
    case NSF_CHIP_FME07:
      Fme07Sound_NsfInit();
      break;
    case NSF_CHIP_VRC7:
      Vrc7Sound_NsfInit();
      break;
    case NSF_CHIP_MMC5:
      Mmc5Sound_NsfInit();
      break;
    case NSF_CHIP_NAMCO106:
      Namco106Sound_NsfInit();
      break;
    default:
      break;
  }
}

void StartPlayer() {
  Nsf.powerFlag = 1;
  UnmapAllPages();
  std::memset(Nsf.ram, 0, Nsf.ramSize);
  if (HasDiskChip()) {
    RegisterPrgChip(0, Nsf.ram, Nsf.ramSize, 1);
    SetPrgBank32k(0x6000, 0);
    SetPrgBank8k(0xE000, 4);
    MapWriteRange(0x6000, 0xDFFF, WriteCpuPage);
    MapReadRange(0x6000, 0xFFFF, ReadCpuPage);
  } else {
    RegisterPrgChip(0, Nsf.data, Nsf.pageCount * kNsfPageSize, 0);
    RegisterPrgChip(1, Nsf.ram, Nsf.ramSize, 1);
    SetPrgBank8kFromChip(1, 0x6000, 0);
    MapReadRange(0x6000, 0x7FFF, ReadCpuPage);
    MapWriteRange(0x6000, 0x7FFF, WriteCpuPage);
    MapReadRange(0x8000, 0xFFFF, ReadCpuPage);
  }
  std::memset(Nsf.banks, 0, sizeof Nsf.banks);
  Nsf.dataWindows = 0;
  if (Nsf.bankSwitched) {
    for (uint32_t i = 0; i < 8; i++) {
      if (HasDiskChip() && i >= 6) MapBank(0x6000 + 0x1000 * (i - 6), Nsf.initialBanks[i]);
      MapBank(0x8000 + 0x1000 * i, Nsf.initialBanks[i]);
    }
  } else {
    // Data page 0 at the load address's page, the rest following it.
    uint32_t first = Nsf.loadAddress & 0xF000;
    for (uint32_t w = first; w <= 0xF000; w += 0x1000) MapBank(w, static_cast<uint8_t>((w - first) >> 12));
  }

  // The picture unit is disconnected: the stub and its registers live in its range.
  MapReadRange(0x2000, 0x3FFF, nullptr);
  MapWriteRange(0x2000, 0x3FFF, nullptr);
  MapReadRange(kStubBase, kStubBase + kNsfStubSize - 1, ReadStub);
  MapReadRange(0x3FF0, 0x3FFF, ReadPlayerRegister);
  MapWriteRange(0x3FF0, 0x3FFF, WritePlayerRegister);
  MapWriteRange(0x5FF6, 0x5FFF, WriteBankRegister);
  MapReadRange(0xFFFA, 0xFFFD, ReadVector);

  PowerChip();
  Nsf.currentSong = Nsf.startSong;
  Nsf.songRequest = kNsfRestartSong;
  Nsf.flags = 0;
}

// A state from another file (or edited) may hold anything: songs and flags are bounded and
// the banks masked by MapBank before the windows are mapped again.
void RestorePlayerState(int) {
  if (Nsf.currentSong < 1) Nsf.currentSong = 1;
  if (Nsf.currentSong > Nsf.songCount) Nsf.currentSong = Nsf.songCount;
  Nsf.flags &= NSF_FLAG_IDLE | NSF_FLAG_PLAYED;
  Nsf.powerFlag = Nsf.powerFlag ? 1 : 0;
  if (HasDiskChip()) return;  // the windows are RAM, restored whole
  for (uint32_t i = 0; i < 10; i++) {
    if (Nsf.dataWindows & (1u << i)) MapBank(0x6000 + 0x1000 * i, Nsf.banks[i]);
  }
}

void AddPlayerState() {
  if (HasDiskChip()) FdsSoundAddState();
  AddExState(Nsf.ram, Nsf.ramSize, 0, "NSFR");
  AddExState(&Nsf.currentSong, 1, 0, "CSNG");
  AddExState(&Nsf.songRequest, 1, 0, "SREQ");
  AddExState(&Nsf.flags, 1, 0, "NFLG");
  AddExState(&Nsf.powerFlag, 1, 0, "NPWR");
  AddExState(Nsf.banks, sizeof Nsf.banks, 0, "NBNK");
  StateRestoreHook = RestorePlayerState;
}

void LogFileInformation() {
  PrintMessage("NSF Loaded.  File information:\n\n");
  PrintMessage(" Name:       %s\n Artist:     %s\n Copyright:  %s\n\n", Nsf.name, Nsf.artist, Nsf.copyright);
  for (int j = 0; j < 6; j++) {
    if (Nsf.chip == (1u << j)) PrintMessage(" Expansion hardware:  %s\n", kChipNames[j]);
  }
  if (Nsf.bankSwitched) PrintMessage(" Bank-switched.\n");
  PrintMessage(" Load address:  $%04x\n Init address:  $%04x\n Play address:  $%04x\n", Nsf.loadAddress,
               Nsf.initAddress, Nsf.playAddress);
  PrintMessage(" %s\n", (Nsf.videoByte & 1) ? "PAL" : "NTSC");
  PrintMessage(" Starting song:  %d / %d\n\n", Nsf.startSong, Nsf.songCount);
}

void CopyText(char* out, const uint8_t* field) {
  std::memcpy(out, field, kNsfTextSize);
  out[kNsfTextSize - 1] = 0;
}

}  // namespace

uint8_t NsfStub[kNsfStubSize];

int NsfLoad(GameStream* stream) {
  uint8_t header[kNsfHeaderSize];
  if (!CurrentGame) return 0;
  if (SeekGameStream(stream, 0, 0) != 0) return 0;
  if (ReadGameStream(header, 1, kNsfHeaderSize, stream) != kNsfHeaderSize) return 0;
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return 0;

  uint16_t load = LoadLe16(header + 8);
  if (load < 0x6000) {
    ZELVD_ShowErrorBox("Invalid load address.");
    return 0;
  }

  // Bank numbers are bytes, so past 256 pages nothing of the file can ever be seen: a larger
  // size from the file would only make the buffer (and its rounding) grow without bound.
  uint32_t offset = load & 0xFFF;
  uint32_t total = GameStreamSize(stream);
  uint32_t size = total > kNsfHeaderSize ? total - kNsfHeaderSize : 0;
  uint32_t room = kNsfMaxPages * kNsfPageSize - offset;
  if (size > room) size = room;
  uint32_t pages = RoundUpPow2((size + offset + kNsfPageSize - 1) / kNsfPageSize);
  if (pages < 1) pages = 1;

  // Only one chip is used: the lowest bit among the six the player knows.
  uint8_t chipBits = header[123] & 0x3F;
  uint8_t chip = static_cast<uint8_t>(chipBits & -chipBits);
  uint32_t ramSize = chip == NSF_CHIP_FDS ? kRamDisk : kRamPlain;

  auto* data = static_cast<uint8_t*>(AllocateOrReport(pages * kNsfPageSize));
  auto* ram = data ? static_cast<uint8_t*>(AllocateOrReport(ramSize)) : nullptr;
  if (!ram) {
    FreeMemory(data);
    return 0;
  }
  std::memset(data, 0, pages * kNsfPageSize);
  if (SeekGameStream(stream, static_cast<int32_t>(kNsfHeaderSize), 0) == 0) {
    ReadGameStream(data + offset, 1, size, stream);  // a short read leaves zeros
  }

  FreePlayer();  // a previous file's buffers, should its close not have run
  Nsf = NsfPlayerState{};
  Nsf.data = data;
  Nsf.pageCount = pages;
  Nsf.pageMask = pages - 1;
  Nsf.ram = ram;
  Nsf.ramSize = ramSize;
  Nsf.loadAddress = load;
  Nsf.initAddress = LoadLe16(header + 10);
  Nsf.playAddress = LoadLe16(header + 12);
  // A file claiming no songs still has the one its init plays; the start lies among them.
  Nsf.songCount = header[6] ? header[6] : 1;
  Nsf.startSong = header[7] < 1 ? 1 : (header[7] > Nsf.songCount ? Nsf.songCount : header[7]);
  CopyText(Nsf.name, header + 14);
  CopyText(Nsf.artist, header + 46);
  CopyText(Nsf.copyright, header + 78);
  std::memcpy(Nsf.initialBanks, header + 112, 8);
  for (uint8_t bank : Nsf.initialBanks) Nsf.bankSwitched |= bank != 0;
  Nsf.chip = chip;
  Nsf.videoByte = header[122];
  Nsf.screenEnabled = 1;

  CurrentGame->type = GAME_NSF;
  CurrentGame->portDevice[0] = CurrentGame->portDevice[1] = PORT_GAMEPAD;
  CurrentGame->specialHardware = 4;
  if (Nsf.videoByte == 0 || Nsf.videoByte == 1) CurrentGame->videoSystem = Nsf.videoByte;

  std::memcpy(NsfStub, kStubTemplate, kNsfStubSize);
  NsfStub[kInitOperand] = static_cast<uint8_t>(Nsf.initAddress & 0xFF);
  NsfStub[kInitOperand + 1] = static_cast<uint8_t>(Nsf.initAddress >> 8);
  NsfStub[kPlayOperand] = static_cast<uint8_t>(Nsf.playAddress & 0xFF);
  NsfStub[kPlayOperand + 1] = static_cast<uint8_t>(Nsf.playAddress >> 8);

  GameCallback = NsfGameCallback;
  LogFileInformation();
  AddPlayerState();
  // 2 marks a file for both systems (and higher values mean nothing): the user's choice stands.
  if (Nsf.videoByte <= 1) SetPalMode(Nsf.videoByte);
  return 1;
}

void NsfGameCallback(int event) {
  if (event == 1 || event == 2) {
    if (Nsf.data && Nsf.ram) StartPlayer();
  } else if (event == 3) {
    if (Nsf.chip == NSF_CHIP_MMC5) Mmc5Sound_NsfClose();  // the ExRAM its init made
    FreePlayer();
  }
}

void NsfVblank() {
  if (((Nsf.flags & NSF_FLAG_IDLE) && Nsf.songRequest) || (Nsf.flags & NSF_FLAG_PLAYED)) RequestNmi();
}

void NsfSetScreenEnabled(int32_t on) { Nsf.screenEnabled = on != 0; }

void NsfChangeSong(int32_t delta) {
  int32_t song = Nsf.currentSong + delta;
  if (song > Nsf.songCount) song = Nsf.songCount;
  if (song < 1) song = 1;
  Nsf.currentSong = static_cast<uint8_t>(song);
  Nsf.songRequest = kNsfRestartSong;
}

int32_t NsfGetInfo(char* name, char* artist, char* copyright, int32_t n) {
  const char* texts[3] = {Nsf.name, Nsf.artist, Nsf.copyright};
  char* outs[3] = {name, artist, copyright};
  for (int i = 0; i < 3; i++) {
    if (!outs[i] || n < 1) continue;
    std::strncpy(outs[i], texts[i], static_cast<size_t>(n) - 1);
    outs[i][n - 1] = 0;
  }
  return Nsf.songCount;
}
