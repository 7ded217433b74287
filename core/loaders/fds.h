// Famicom Disk System: disk images (with or without the 16-byte header), the user's BIOS,
// the drive and timer registers at 0x4020-0x4033, the changed-disk file kept beside the
// other per-game files, and the disk system's wavetable sound unit.
#pragma once

#include <cstdint>

struct GameStream;

constexpr uint32_t kFdsSideSize = 65500;
constexpr int32_t kFdsMaxSides = 8;
constexpr uint32_t kFdsBiosSize = 8192;
constexpr uint8_t kFdsNoDisk = 255;  // FdsInsertedSide while the drive is empty

// ---- Loader (core/loaders/fds.cpp) -------------------------------------------------------

// The last loader LoadGame tries. 1 when the image is a disk image and the BIOS was read;
// the console is then a disk system (RAM, BIOS, CHR RAM, drive, sound). 0 otherwise,
// with nothing left allocated.
int FdsLoad(const char* fileName, GameStream* stream);
// Reads the sides of a disk image (the stream at its start) into FdsSides and sets
// FdsSideCount and CurrentGame->md5. The number of sides is bounded by what the file holds
// (at least 1, at most 8); a side cut short by the end of the file is filled with zeros.
// 0 when the stream is not a disk image or memory runs out (nothing left allocated).
int FdsReadImage(GameStream* stream);
// GameCallback of a disk game: 2 power, 3 close (saves a changed disk, frees the sides);
// 1 reset does nothing.
void FdsGameCallback(int event);

// ---- Drive (core/loaders/fds_drive.cpp) --------------------------------------------------

// Simple command 24: inserts the selected side into an empty drive, else ejects the disk.
void FdsEjectInsertDisk();
// Simple command 26: with the drive empty, selects the next side (of the first four).
void FdsSelectNextSide();

// The disk, as loaded (or changed by the game). Exposed for the loader's files and tests.
extern uint8_t* FdsSides[kFdsMaxSides];  // kFdsSideSize bytes each, null past FdsSideCount
extern int32_t FdsSideCount;             // 0 while no disk game is loaded
extern uint8_t FdsSelectedSide;          // "SELD" 0 .. sides-1: disk n >> 1, side A/B by bit 0
extern uint8_t FdsInsertedSide;          // "INDI" kFdsNoDisk while ejected
extern uint8_t FdsDiskWritten;           // "DSKW" set by the first write; saves at close

// Drive registers and timing, registered by the loader.
struct FdsDriveState {
  uint8_t regs[6];         // "FREG" last values written to 0x4020-0x4025
  int32_t timerLatch;      // "IQL1" 0x4020 low byte, 0x4021 high byte
  int32_t timerCounter;    // "IRQC" CPU cycles left
  uint8_t timerControl;    // "IRQA" 0x4022 bit 0 repeat, bit 1 enabled
  uint8_t writeSkip;       // "WSKI" bytes 0x4024 drops after switching to write mode
  int32_t position;        // "DPTR" byte index within the inserted side
  int32_t transferCycles;  // "DSIR" CPU cycles until the next byte's IRQ
};
extern FdsDriveState FdsDrive;

// Power-on of the drive: registers cleared, vertical mirroring, the CHR RAM mapped, the
// cycle and restore hooks set, the drive and sound handlers installed, side 0 inserted.
void FdsPowerDrive();
// After a state load: mirroring from 0x4025 bit 3, restored values bounded; states of
// version 9810 and later hold each side they read as its difference from the loaded side.
void FdsRestoreState(int version);
// Every side XORed with the side as loaded (pristine copy): turns the disk into the
// difference the "DDT%d" records hold, and back. Sides without a pristine copy stay.
void FdsToggleDifference();
extern uint8_t* FdsPristineSides[kFdsMaxSides];

// ---- Sound (core/loaders/fds_sound.cpp) --------------------------------------------------

struct FdsSoundState {
  uint8_t regs[11];         // "SPSG" 0x4080-0x408A as last written (0x4085: table index)
  uint8_t gain[2];          // "AMPL" volume gain, modulation gain (0-63)
  uint8_t wave[64];         // "WAVE" 6-bit samples
  uint8_t modTable[32];     // "MWAV" 3-bit entries
  uint32_t frequency;       // "B60" wave frequency, shifted once per sub-step
  uint32_t nextPhase;       // "B66"
  uint32_t phase;           // "B68" 25 bits; bits 19-24 index the wave
  uint32_t modAccumulator;  // "B76" bits 13-17 index the modulation table
  int32_t subStep;          // "CLOC" 0-7
  uint8_t multiplier;       // "B88" serial multiplier, 0x80 = no modulation
};
extern FdsSoundState FdsSound;

// Clears the sound unit, takes the step from the current rate and quality, installs the
// 0x4040-0x4092 handlers and fills expansion-sound slots 0, 2, 3 and 4.
void FdsSoundPower();
// The ten sound records, "WAVE" .. "B76" (NSF player; the disk loader adds them itself).
void FdsSoundAddState();
// The value the unit outputs now (wave sample times gains), before the 1.5 mix factor.
int32_t FdsSoundOutput();
