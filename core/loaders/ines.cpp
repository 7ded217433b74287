// iNES loader: header clean-up, the PRG and CHR images, digests, databases, board start,
// battery load, the PAL guess, the trainer and the game callback.
#include "core/loaders/ines.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/cartridge/game_stream.h"
#include "core/loaders/ines_databases.h"
#include "core/loaders/md5.h"
#include "core/loaders/vs_system.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/machine/shared_memory.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

// Builds a playable cartridge from an iNES stream and then serves its reset, power and close
// events. InesLoad takes first guesses from the header, fills the PRG and CHR images and computes
// their digests, which are the keys for the database lookups. Those lookups may rewrite the
// mapper, mirroring, battery bit and CHR ROM held in the globals, so the CHR chip, the mirroring
// and the board are set up only afterwards. InesGameCallback later works from the same globals and
// releases the images at close.
InesHeader InesHeaderBytes = {};
int32_t InesPrgRomSize16k = 0;
int32_t InesChrRomSize8k = 0;
int32_t InesMapperNumber = 0;
uint32_t InesCrc32 = 0;
uint8_t* InesPrgRom = nullptr;
uint8_t* InesChrRom = nullptr;
CartridgeInfo InesCartridge = {};

namespace {

constexpr uint32_t kPrgUnit = 16384;
constexpr uint32_t kChrUnit = 8192;
constexpr uint32_t kTrainerSize = 512;

// These blocks own the image memory; InesPrgRom and InesChrRom only point into them.
SharedBlock PrgBlock = {};
SharedBlock ChrBlock = {};
uint8_t* Trainer = nullptr;

// The first byte ends up on top: 01 02 .. 08 gives 0x0102030405060708.
uint64_t KeyFromBytes(const uint8_t* bytes) {
  uint64_t key = 0;
  for (int i = 0; i < 8; i++) key = (key << 8) | bytes[i];
  return key;
}

// Dump tools of the time left their names in the unused header bytes, which would
// otherwise read as the high mapper nibble.
void CleanUpHeader(uint8_t* h) {
  // Nine bytes from offset 7 reach the header's end. Left in place, the "T" (0x54) would add 0x50
  // to the mapper number, turning 4 into 84.
  if (std::memcmp(h + 7, "TapeTrix", 8) == 0) std::memset(h + 7, 0, 9);
  if (std::memcmp(h + 7, "quarvelon", 9) == 0) std::memset(h + 7, 0, 9);
  if (std::memcmp(h + 10, "Ni03", 4) == 0) {
    if (std::memcmp(h + 7, "Tap", 3) == 0) {
      std::memset(h + 7, 0, 9);
    } else {
      // The tag alone starts at offset 10, so byte 7 and its mapper nibble are kept.
      std::memset(h + 10, 0, 6);
    }
  }
}

// InesLoad calls this before anything is allocated too, so zeroed blocks must be accepted.
// ChrRamBuffer is cleared as well because CHR RAM made by CreateInesChrRam lives in ChrBlock.
void ReleaseImages() {
  ReleaseSharedBlock(&PrgBlock);
  ReleaseSharedBlock(&ChrBlock);
  InesPrgRom = nullptr;
  InesChrRom = nullptr;
  ChrRamBuffer = nullptr;
}

void FreeTrainer() {
  FreeMemory(Trainer);
  Trainer = nullptr;
}

// "zelv.ROM" and "zelv.VROM" let other processes read the images; a second instance (the
// name exists) keeps both images private.
bool CreateImages(uint32_t prgSize, uint32_t chrSize) {
  if (CreateSharedBlock(&PrgBlock, "zelv.ROM", prgSize, 0) == nullptr) return false;
  if (chrSize > 0) {
    // CHR follows whatever PRG got, so the two images are either both shared or both private.
    bool shared = PrgBlock.kind == SHARED_MAPPING;
    uint8_t* chr =
        shared ? CreateSharedBlock(&ChrBlock, "zelv.VROM", chrSize, 0) : CreateHeapBlock(&ChrBlock, chrSize);
    if (chr == nullptr) {
      ReleaseImages();
      return false;
    }
  }
  InesPrgRom = PrgBlock.data;
  InesChrRom = (chrSize > 0) ? ChrBlock.data : nullptr;
  std::memset(InesPrgRom, 0xFF, prgSize);
  if (InesChrRom != nullptr) std::memset(InesChrRom, 0xFF, chrSize);
  return true;
}

const char* MirroringName(int value) {
  static const char* const kNames[4] = {"Horizontal", "Vertical", "Four-screen", "Four-screen"};
  return kNames[value & 3];
}

// Runs before the databases are applied, so the mapper and mirroring shown are the header's own,
// not the corrected ones.
void LogImage(uint32_t prgSize, uint32_t chrSize) {
  PrintMessage(" PRG ROM:  %3d x 16KiB\n CHR ROM:  %3d x  8KiB\n ROM CRC32:  0x%08lx\n",
               InesHeaderBytes.prgCount, InesHeaderBytes.chrCount, (unsigned long)InesCrc32);
  // The 13-character prefix, 32 hex digits and the terminator need 46 bytes.
  char digest[64] = " ROM MD5:  0x";
  size_t length = std::strlen(digest);
  for (int i = 0; i < 16; i++) {
    std::snprintf(digest + length, sizeof digest - length, "%02x", InesCartridge.md5[i]);
    length += 2;
  }
  PrintMessage("%s\n", digest);
  const char* mirroring = (InesHeaderBytes.flags6 & 8)   ? "None(Four-screen)"
                          : (InesHeaderBytes.flags6 & 1) ? "Vertical"
                                                         : "Horizontal";
  PrintMessage(" Mapper:  %d\n Mirroring: %s\n", InesMapperNumber, mirroring);
  if (InesHeaderBytes.flags6 & 2) PrintMessage(" Battery-backed.\n");
  if (InesHeaderBytes.flags6 & 4) PrintMessage(" Trained.\n");
  (void)prgSize;
  (void)chrSize;
}

// Both digests run over PRG followed by CHR as one sequence, at the rounded sizes, so any 0xFF
// padding counts. Changing the fill or the rounding would change the database keys.
void ComputeDigests(uint32_t prgSize, uint32_t chrSize) {
  Md5Context md5;
  Md5Init(&md5);
  Md5Update(&md5, InesPrgRom, prgSize);
  if (InesChrRom != nullptr) Md5Update(&md5, InesChrRom, chrSize);
  Md5Final(&md5, InesCartridge.md5);
  if (CurrentGame != nullptr) std::memcpy(CurrentGame->md5, InesCartridge.md5, 16);
  uint32_t crc = CalcCrc32(0, InesPrgRom, prgSize);
  if (InesChrRom != nullptr) crc = CalcCrc32(crc, InesChrRom, chrSize);
  InesCrc32 = crc;
  InesCartridge.crc32 = crc;
}

// Values below 0x10 carry the orientation in bit 0 and a separate flag in bit 2: 5 passes 1 and 1,
// while 1 passes 1 and 0. From 0x10 up, bit 0 picks one of the two single-screen modes.
void SetUpMirroring() {
  if (InesMirroring == 2) {
    SetupMirroring(MirrorFourScreen, 1, GameMemBlock + 0xC000);
  } else if (InesMirroring < 0x10) {
    SetupMirroring(InesMirroring & 1, (InesMirroring >> 2) & 1, nullptr);
  } else {
    SetupMirroring(MirrorSingleLow + (InesMirroring & 1), 1, nullptr);
  }
}

// Release versions use upper case; the lower-case forms appear in many file names too.
bool NameSuggestsPal(const char* name) {
  static const char* const kTags[] = {"(E)", "(e)", "(F)", "(f)", "(G)", "(g)", "(I)", "(i)"};
  for (const char* tag : kTags) {
    if (std::strstr(name, tag) != nullptr) return true;
  }
  return false;
}

}  // namespace

// Frees the current CHR block before making the new one, so no pointer into the old CHR memory may
// still be in use. The result is null when allocation fails.
uint8_t* CreateInesChrRam(uint32_t size) {
  ReleaseSharedBlock(&ChrBlock);
  bool shared = PrgBlock.kind == SHARED_MAPPING;
  return shared ? CreateSharedBlock(&ChrBlock, "zelv.VROM", size, 0) : CreateHeapBlock(&ChrBlock, size);
}

int InesLoad(const char* fileName, GameStream* stream, int guessPal) {
  uint8_t raw[16];
  if (ReadGameStream(raw, 16, 1, stream) != 1) return 0;
  if (std::memcmp(raw, "NES\x1A", 4) != 0) return 0;

  // Whatever a failed earlier load may have left.
  ReleaseImages();
  FreeTrainer();

  // Hooks or callbacks left by an earlier game would otherwise run on this one's events.
  InesCartridge = CartridgeInfo{};
  InesResetHook = nullptr;
  InesCloseHook = nullptr;
  InesRestoreHook = nullptr;

  CleanUpHeader(raw);
  std::memcpy(&InesHeaderBytes, raw, 16);
  // A count byte of 0 stands for 256 units, which is 4 MB of PRG.
  uint32_t prgCount = (raw[4] == 0) ? 256 : raw[4];
  InesPrgRomSize16k = int32_t(RoundUpPow2(prgCount));
  InesChrRomSize8k = int32_t(RoundUpPow2(raw[5]));
  // Byte 6 gives the low nibble and byte 7 the high one: 0x41 and 0x10 make mapper 20.
  InesMapperNumber = (raw[6] >> 4) | (raw[7] & 0xF0);
  InesMirroring = (raw[6] & 8) ? 2 : (raw[6] & 1);

  uint32_t prgSize = uint32_t(InesPrgRomSize16k) * kPrgUnit;
  uint32_t chrSize = uint32_t(InesChrRomSize8k) * kChrUnit;
  if (!CreateImages(prgSize, chrSize)) {
    PrintError("Error allocating memory!");
    return 0;
  }

  // The trainer lies between the header and the PRG data, so it has to be read first; skipping it
  // would shift the whole PRG image by 512 bytes.
  if (raw[6] & 4) {
    Trainer = static_cast<uint8_t*>(AllocateOrReport(kTrainerSize));
    if (Trainer == nullptr) {
      ReleaseImages();
      return 0;
    }
    std::memset(Trainer, 0, kTrainerSize);
    ReadGameStream(Trainer, kTrainerSize, 1, stream);
  }

  UnmapAllPages();
  ResetExState(nullptr, nullptr);
  BindInesSharedState();
  RegisterPrgChip(0, InesPrgRom, prgSize, 0);
  RegisterPrgChip(1, GameMemBlock, 8192, 1);

  // A short file is not an error: what it lacks reads 0xFF, as an unprogrammed ROM.
  ReadGameStream(InesPrgRom, kPrgUnit, prgCount, stream);
  // Reads the header's count, not the rounded one: with 3 units in a 4-unit image, the last 8 KB
  // stay 0xFF.
  if (InesChrRom != nullptr) ReadGameStream(InesChrRom, kChrUnit, raw[5], stream);

  ComputeDigests(prgSize, chrSize);
  LogImage(prgSize, chrSize);

  const InesInputRow* input = FindInesInputRow(InesCrc32);
  if (input != nullptr && CurrentGame != nullptr) {
    CurrentGame->portDevice[0] = input->port0;
    CurrentGame->portDevice[1] = input->port1;
    CurrentGame->expansionDevice = input->expansion;
  }

  ApplyGameDatabases();
  // The arcade boards are told apart by MD5 only; a match replaces mapper and mirroring.
  uint64_t vsKey = KeyFromBytes(InesCartridge.md5);
  VsIdentifyGame(uint32_t(vsKey), uint32_t(vsKey >> 32), &InesMapperNumber, &InesMirroring);

  // Registered only now because ApplyGameDatabases may free the CHR ROM and zero its size; an
  // earlier registration would keep a pointer to freed memory.
  if (InesChrRomSize8k > 0) RegisterChrChip(0, InesChrRom, uint32_t(InesChrRomSize8k) * kChrUnit, 0);
  SetUpMirroring();

  // Taken from InesHeaderBytes rather than raw, since the battery correction sets the bit only
  // there.
  InesCartridge.hasBattery = (InesHeaderBytes.flags6 & 2) ? 1 : 0;
  InesCartridge.mirroring = InesMirroring;

  // Without a board from StartInesBoard, the generic power-up is used and the 8 KB work RAM
  // becomes the battery memory. This must be settled before LoadBatteryFile.
  if (!StartInesBoard(InesMapperNumber)) {
    InesCartridge.power = PowerUpInesMapper;
    if (InesHeaderBytes.flags6 & 2) {
      InesCartridge.batteryData[0] = GameMemBlock;
      InesCartridge.batterySize[0] = 8192;
    }
  }

  LoadBatteryFile(&InesCartridge);
  PrintMessage("\n");
  GameCallback = InesGameCallback;

  if (guessPal) SetPalMode(NameSuggestsPal(fileName) ? 1 : 0);
  return 1;
}

// Appends printf-formatted text at *length in buffer, as far as it fits.
__attribute__((format(printf, 4, 5))) static void AppendText(char* buffer, size_t size, int* length,
                                                              const char* format, ...) {
  // vsnprintf returns the length it wanted, so *length can pass the end: 500 plus a 40-character
  // text in 512 bytes gives 540. Later calls then stop here, before size - *length could wrap
  // around.
  if (*length < 0 || size_t(*length) >= size) return;
  va_list args;
  va_start(args, format);
  *length += std::vsnprintf(buffer + *length, size - size_t(*length), format, args);
  va_end(args);
}

void ApplyGameDatabases() {
  // The key is the second half of the MD5; the VS lookup in InesLoad uses the first half.
  uint64_t key = KeyFromBytes(InesCartridge.md5 + 8);
  enum { kFixMapper = 1, kFixMirroring = 2, kFixBattery = 4, kFixChrRom = 8 };
  int flags = 0;

  const InesBadDumpRow* bad = FindInesBadDump(key);
  if (bad != nullptr) {
    PrintError("The copy game you have loaded, \"%s\", is bad, and will not work properly on Zelvar.",
               bad->title);
  }

  const InesHeaderFixRow* fix = FindInesHeaderFix(InesCrc32);
  if (fix != nullptr) {
    // A negative field means no correction. The mapper field also carries a flag outside its low 8
    // bits, hence the masks below.
    if (fix->mapper >= 0) {
      if ((fix->mapper & kHeaderFixNoChrRom) && InesChrRomSize8k > 0) {
        ReleaseSharedBlock(&ChrBlock);
        InesChrRom = nullptr;
        InesChrRomSize8k = 0;
        flags |= kFixChrRom;
      }
      if ((fix->mapper & 0xFF) != InesMapperNumber) {
        InesMapperNumber = fix->mapper & 0xFF;
        flags |= kFixMapper;
      }
    }
    if (fix->mirroring >= 0) {
      int v = fix->mirroring;
      // This value only cancels four-screen, falling back to horizontal; other mirroring stays as
      // it was.
      if (v == kHeaderFixNotFourScreen) {
        if (InesMirroring == 2) {
          InesMirroring = 0;
          flags |= kFixMirroring;
        }
      } else if (v != InesMirroring) {
        // Bit 2 is ignored when deciding whether to report: a fix of 5 over a header value of 1 is
        // stored silently.
        int plain = v & ~4;
        if (plain != InesMirroring && plain <= 2) flags |= kFixMirroring;
        InesMirroring = uint8_t(v);
      }
    }
  }

  if (InesNeedsBattery(key) && !(InesHeaderBytes.flags6 & 2)) {
    InesHeaderBytes.flags6 |= 2;
    flags |= kFixBattery;
  }

  int mapper = InesMapperNumber;
  // Tests the mapper after the table's correction, so a corrected number gets these rules too.
  if ((mapper == 118 || mapper == 24 || mapper == 26) && InesMirroring == 2) {
    InesMirroring = 0;
    flags |= kFixMirroring;
  } else if (mapper == 99) {
    InesMirroring = 2;  // the VS boards have four-screen nametables
  }

  if (flags == 0) return;
  char text[512];
  int length = std::snprintf(text, sizeof text,
                             "The iNES header contains incorrect information.  For now, the "
                             "information will be corrected in RAM.  ");
  if (flags & kFixMapper)
    AppendText(text, sizeof text, &length, "The mapper number should be set to %d.  ", InesMapperNumber);
  if (flags & kFixMirroring) {
    AppendText(text, sizeof text, &length, "Mirroring should be set to \"%s\".  ",
               MirroringName(InesMirroring & 3));
  }
  if (flags & kFixBattery) AppendText(text, sizeof text, &length, "The battery-backed bit should be set.  ");
  if (flags & kFixChrRom) AppendText(text, sizeof text, &length, "This game should not have any CHR ROM.  ");
  AppendText(text, sizeof text, &length, "\n");
  PrintMessage("%s", text);
}

void InesGameCallback(int event) {
  switch (event) {
    case 1:
      if (InesResetHook != nullptr) InesResetHook();
      if (InesCartridge.reset != nullptr) InesCartridge.reset();
      break;
    case 2:
      // The board powers up first, so that its memory mapping is in place when the trainer is
      // written through the bus.
      if (InesCartridge.power != nullptr) InesCartridge.power();
      if (Trainer != nullptr) {
        // Copied through the bus as the trainer's loader would; a board without RAM at
        // 0x7000 still shows the trainer there.
        for (uint32_t i = 0; i < kTrainerSize; i++) {
          WriteDmaByte(0x7000 + i, Trainer[i]);
          if (ReadDmaByte(0x7000 + i) != Trainer[i]) {
            MapReadRange(0x7000, 0x71FF, ReadTrainer);
            break;
          }
        }
      }
      break;
    case 3:
      // Saved before the board's close and the release of the images, while the battery memory is
      // still valid.
      SaveBatteryFile(&InesCartridge);
      if (InesCartridge.close != nullptr) InesCartridge.close();
      ReleaseImages();
      // Runs after ReleaseImages, so a close hook finds InesPrgRom and InesChrRom null.
      if (InesCloseHook != nullptr) InesCloseHook();
      FreeTrainer();
      break;
    default:
      break;
  }
}

// The mask folds addresses into 8 KB: 0x6000 is offset 0 and 0x7000 is offset 0x1000.
uint8_t ReadInesWram(uint32_t address) { return GameMemBlock[address & 0x1FFF]; }
void WriteInesWram(uint32_t address, uint8_t value) { GameMemBlock[address & 0x1FFF] = value; }
uint8_t ReadTrainer(uint32_t address) {
  return (Trainer != nullptr) ? Trainer[address & 0x1FF] : Cpu.dataBus;
}
