// Save states: the state file. A header ("ZLS", 0xFF, section bytes, version) and typed
// sections of tagged records. The writer walks the fixed tables in a fixed order; the
// reader matches records by tag and size and skips what it does not know, so states of
// older and newer builds load as far as their contents allow. Everything read from a state
// is outside input: lengths are checked against what remains before they are used.
#include "core/states/save_state.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/apu/apu.h"
#include "core/cartridge/board_hooks.h"
#include "core/cartridge/file_paths.h"
#include "core/input/input.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/ppu/ppu.h"
#include "core/ppu/video.h"
#include "core/states/save_state_files.h"
#include "core/states/state_registry.h"
#include "cpu/cpu.h"

int32_t SelectedSlot = 1;
int32_t SlotUsed[kStateSlotCount] = {};
int32_t SlotDisplayTimer = 0;
int32_t StateValidateOnly = 0;
int32_t CpuSectionSeen = 0;
int32_t SoundSectionSeen = 0;
int32_t SoundSectionMissing = 0;
int32_t StateValidationOff = 0;
int32_t StateLoadFailed = 0;

// Sub-tables nest only a level or two; a deeper chain would be a broken table.
constexpr int kMaxTableDepth = 8;
constexpr uint32_t kSectionHeaderSize = 5;
constexpr uint32_t kRecordHeaderSize = 8;
constexpr uint32_t kSizeMask = 0x7FFFFFFFu;

// ---- File helpers ----------------------------------------------------------------------

static bool ReadExact(FILE* file, void* data, uint32_t size) {
  return size == 0 || std::fread(data, 1, size, file) == size;
}

static bool WriteExact(FILE* file, const void* data, uint32_t size) {
  return size == 0 || std::fwrite(data, 1, size, file) == size;
}

// The four bytes a tag is stored as: its first four characters, NUL-padded.
static void TagBytes(const char* tag, uint8_t out[4]) {
  std::memset(out, 0, 4);
  for (int i = 0; tag && i < 4 && tag[i]; i++) out[i] = uint8_t(tag[i]);
}

// ---- Writer ------------------------------------------------------------------------------

static uint32_t TableLength(const StateVar* table, int depth) {
  uint32_t length = 0;
  if (depth > kMaxTableDepth) return 0;
  for (const StateVar* v = table; v && v->pointer; v++) {
    if (v->size == StateSubTable)
      length += TableLength(static_cast<const StateVar*>(v->pointer), depth + 1);
    else
      length += kRecordHeaderSize + (v->size & kSizeMask);
  }
  return length;
}

static bool WriteRecords(FILE* file, const StateVar* table, int depth) {
  if (depth > kMaxTableDepth) return true;
  for (const StateVar* v = table; v && v->pointer; v++) {
    if (v->size == StateSubTable) {
      if (!WriteRecords(file, static_cast<const StateVar*>(v->pointer), depth + 1)) return false;
      continue;
    }
    uint8_t header[kRecordHeaderSize];
    TagBytes(v->tag, header);
    uint32_t size = v->size & kSizeMask;
    StoreLe32(header + 4, size);
    if (!WriteExact(file, header, sizeof header) || !WriteExact(file, v->pointer, size)) return false;
  }
  return true;
}

static bool WriteSectionHeader(FILE* file, uint8_t type, uint32_t length, uint32_t* total) {
  uint8_t header[kSectionHeaderSize] = {type};
  StoreLe32(header + 1, length);
  *total += kSectionHeaderSize + length;
  return WriteExact(file, header, sizeof header);
}

// A table without records is still written, as a section of length 0.
static bool WriteTableSection(FILE* file, uint8_t type, const StateVar* table, uint32_t* total) {
  return WriteSectionHeader(file, type, TableLength(table, 0), total) && WriteRecords(file, table, 0);
}

int32_t SaveStateFile(FILE* file) {
  long start = std::ftell(file);
  if (start < 0) return 0;
  uint8_t header[kStateHeaderSize] = {'Z', 'L', 'S', 0xFF};
  StoreLe32(header + 8, kStateVersion);
  bool ok = WriteExact(file, header, sizeof header);

  PpuSaveAddresses();
  ApuPreSave();
  uint32_t total = 0;
  ok = ok && WriteTableSection(file, STATE_SECTION_CPU, CpuRegisterStateTable, &total);
  ok = ok && WriteTableSection(file, STATE_SECTION_CPU_INTERNAL, CpuInternalStateTable, &total);
  ok = ok && WriteTableSection(file, STATE_SECTION_PPU, PpuStateTable, &total);
  ok = ok && WriteTableSection(file, STATE_SECTION_INPUT, InputStateTable, &total);
  ok = ok && WriteTableSection(file, STATE_SECTION_SOUND, SoundStateTable, &total);
  if (ok && GetMovieMode() != 0) {
    ok = WriteTableSection(file, STATE_SECTION_MOVIE, MovieStateTable, &total);
    uint32_t dataSize = WriteMovieStateData(nullptr);
    ok = ok && WriteSectionHeader(file, STATE_SECTION_MOVIE_DATA, dataSize, &total) &&
         WriteMovieStateData(file) == dataSize;
  }
  if (ok && FrameBackBuffer) {
    SettleBackBuffer();
    ok = WriteSectionHeader(file, STATE_SECTION_SCREEN, kFrameBufferSize, &total) &&
         WriteExact(file, FrameBackBuffer, kFrameBufferSize);
  }
  if (ok) {
    // The disk system builds its difference records just for the write.
    if (PreSaveHook) PreSaveHook();
    ok = WriteTableSection(file, STATE_SECTION_EXTRA, ExStateTable, &total);
    if (PreSaveHook && PostSaveHook) PostSaveHook();
  }
  if (!ok) return 0;

  long end = std::ftell(file);
  uint8_t sizeField[4];
  StoreLe32(sizeField, total);
  if (end < 0 || std::fseek(file, start + 4, SEEK_SET) != 0 || !WriteExact(file, sizeField, 4) ||
      std::fseek(file, end, SEEK_SET) != 0)
    return 0;
  return 1;
}

// ---- Reader ------------------------------------------------------------------------------

// 1 when an entry carries the tag (*found is then that entry, or null when its size is
// another), 0 when the table does not have it.
static int SearchTable(const StateVar* table, uint32_t size, const uint8_t tag[4], const StateVar** found,
                       int depth) {
  if (depth > kMaxTableDepth) return 0;
  for (const StateVar* v = table; v && v->pointer; v++) {
    if (v->size == StateSubTable) {
      if (SearchTable(static_cast<const StateVar*>(v->pointer), size, tag, found, depth + 1)) return 1;
      continue;
    }
    uint8_t own[4];
    TagBytes(v->tag, own);
    if (std::memcmp(own, tag, 4) != 0) continue;
    *found = (v->size & kSizeMask) == size ? v : nullptr;
    return 1;
  }
  return 0;
}

const StateVar* FindStateVar(const StateVar* table, uint32_t size, const uint8_t tag[4]) {
  const StateVar* found = nullptr;
  SearchTable(table, size, tag, &found, 0);
  return found;
}

enum RecordsResult { RECORDS_OK, RECORDS_CORRUPT, RECORDS_END_OF_FILE };

// ---- Staging -----------------------------------------------------------------------------
// A load reads every record into scratch memory first; the records reach their variables
// only once the whole state was read and found sound. A state cut short or damaged part way
// therefore leaves the machine exactly as it was, backup or not. A variable that comes twice
// keeps one slot (the later record wins, as it would when read in place), so the scratch
// memory never outgrows what the tables register.

struct StagedRecord {
  void* pointer;
  uint32_t size;
  uint32_t offset;  // in StagedBytes
  bool extra;       // a record of section 16
};

static StagedRecord* Staged;
static uint32_t StagedCount, StagedCapacity;
static uint8_t* StagedBytes;
static uint32_t StagedUsed, StagedBytesCapacity;

// Grows a staging array to hold need items of itemSize bytes; false when memory ran out.
static bool GrowStaging(void** array, uint32_t* capacity, uint32_t need, uint32_t itemSize) {
  if (need <= *capacity) return true;
  uint64_t grown = *capacity ? uint64_t(*capacity) * 2 : 64;
  if (grown < need) grown = need;
  if (grown * itemSize > UINT32_MAX) return false;
  void* bigger = std::realloc(*array, size_t(grown * itemSize));
  if (!bigger) {
    PrintError("Error allocating memory!");
    return false;
  }
  *array = bigger;
  *capacity = uint32_t(grown);
  return true;
}

// The scratch bytes a record of size bytes bound for pointer is read into; null when memory
// ran out.
static uint8_t* StageRecord(void* pointer, uint32_t size, bool extra) {
  for (uint32_t i = 0; i < StagedCount; i++) {
    if (Staged[i].pointer == pointer && Staged[i].size == size) return StagedBytes + Staged[i].offset;
  }
  if (size > UINT32_MAX - StagedUsed) return nullptr;
  void* records = Staged;
  void* bytes = StagedBytes;
  bool room = GrowStaging(&records, &StagedCapacity, StagedCount + 1, sizeof(StagedRecord));
  Staged = static_cast<StagedRecord*>(records);
  room = room && GrowStaging(&bytes, &StagedBytesCapacity, StagedUsed + size, 1);
  StagedBytes = static_cast<uint8_t*>(bytes);
  if (!room) return nullptr;
  Staged[StagedCount++] = {pointer, size, StagedUsed, extra};
  StagedUsed += size;
  return StagedBytes + Staged[StagedCount - 1].offset;
}

static void ReleaseStaging() {
  std::free(Staged);
  std::free(StagedBytes);
  Staged = nullptr;
  StagedBytes = nullptr;
  StagedCount = StagedCapacity = StagedUsed = StagedBytesCapacity = 0;
}

// The extra records the last load put in place: a restore hook that turns a record back
// into live data (the disk's differences) must touch only what this load brought in.
static const void* ExtraRecordsRead[SFMDATA_SIZE];
static int32_t ExtraRecordsReadCount;

int32_t StateRecordLoaded(const void* pointer) {
  for (int32_t i = 0; i < ExtraRecordsReadCount; i++) {
    if (ExtraRecordsRead[i] == pointer) return 1;
  }
  return 0;
}

// Puts every staged record in place, in the order the state first brought each variable.
static void CommitStagedRecords() {
  ExtraRecordsReadCount = 0;
  Cpu.prevP = 0xFF;  // marks "no MooP record read"
  bool picture = false;
  for (uint32_t i = 0; i < StagedCount; i++) {
    const StagedRecord& r = Staged[i];
    std::memcpy(r.pointer, StagedBytes + r.offset, r.size);
    if (r.extra && ExtraRecordsReadCount < SFMDATA_SIZE)
      ExtraRecordsRead[ExtraRecordsReadCount++] = r.pointer;
    if (r.pointer == FrameBackBuffer) picture = true;
  }
  if (Cpu.prevP == 0xFF) Cpu.prevP = Cpu.P;
  if (picture) {
    ZELVD_BlitFrame(FrameBackBuffer);
    ZELVD_ProcessWindowEvents();
  }
}

// Reads the records of one section body of length bytes for table into the staging area. A
// record that would run past the body's end is corruption; the rest of the body is then
// skipped.
static RecordsResult ReadSectionRecords(FILE* file, uint32_t length, const StateVar* table) {
  uint32_t left = length;
  while (left > 0) {
    if (left < kRecordHeaderSize) return SkipFileBytes(file, left) ? RECORDS_CORRUPT : RECORDS_END_OF_FILE;
    uint8_t header[kRecordHeaderSize];
    if (!ReadExact(file, header, sizeof header)) return RECORDS_END_OF_FILE;
    left -= kRecordHeaderSize;
    uint32_t size = LoadLe32(header + 4);
    if (size > left) return SkipFileBytes(file, left) ? RECORDS_CORRUPT : RECORDS_END_OF_FILE;
    const StateVar* v = FindStateVar(table, size, header);
    if (v) {
      uint8_t* scratch = StageRecord(v->pointer, size, table == ExStateTable);
      if (!scratch) return SkipFileBytes(file, left) ? RECORDS_CORRUPT : RECORDS_END_OF_FILE;
      if (!ReadExact(file, scratch, size)) return RECORDS_END_OF_FILE;
    } else if (!SkipFileBytes(file, size)) {
      return RECORDS_END_OF_FILE;
    }
    left -= size;
  }
  return RECORDS_OK;
}

static const StateVar* SectionTable(uint8_t type) {
  switch (type) {
    case STATE_SECTION_CPU:
      return CpuRegisterStateTable;
    case STATE_SECTION_CPU_INTERNAL:
      return CpuInternalStateTable;
    case STATE_SECTION_PPU:
      return PpuStateTable;
    case STATE_SECTION_INPUT:
      return InputStateTable;
    case STATE_SECTION_SOUND:
      return SoundStateTable;
    case STATE_SECTION_EXTRA:
      return ExStateTable;
    default:
      return nullptr;
  }
}

// Section 7 goes to the movie, which reads it its own way; the reader carries on right
// after the body whatever the movie consumed.
static bool ReadMovieSection(FILE* file, uint32_t length, int32_t* result) {
  long start = std::ftell(file);
  if (!ReadMovieStateData(file, length)) *result = 0;
  if (start < 0) return true;
  long long end = (long long)start + length;
  if (end > LONG_MAX) return false;
  return std::fseek(file, long(end), SEEK_SET) == 0;
}

// The picture of the state. A validating read shows it at once (a movie's state shows its
// picture); a load shows it when the records are put in place.
static bool ReadScreenSection(FILE* file, uint32_t length, int32_t* result) {
  if (!FrameBackBuffer) return SkipFileBytes(file, length);
  // The state's picture replaces the owed one; a short one leaves the rest of the back
  // buffer as it was, so the debt is settled first.
  SettleBackBuffer();
  uint32_t take = length < kFrameBufferSize ? length : kFrameBufferSize;
  uint8_t* into = StateValidateOnly ? FrameBackBuffer : StageRecord(FrameBackBuffer, take, false);
  if (!into || !ReadExact(file, into, take)) {
    *result = 0;
    return false;
  }
  if (StateValidateOnly) {
    ZELVD_BlitFrame(FrameBackBuffer);
    ZELVD_ProcessWindowEvents();
  }
  return SkipFileBytes(file, length - take);
}

int32_t ReadStateSections(FILE* file, uint32_t size) {
  CpuSectionSeen = 0;
  SoundSectionSeen = 0;
  int32_t result = 1;
  bool warned = false;
  if (!StateValidateOnly) {
    ReleaseStaging();
    ExtraRecordsReadCount = 0;
  }

  uint32_t remaining = size;
  while (remaining > 0) {
    uint8_t header[kSectionHeaderSize];
    if (!ReadExact(file, header, 1)) break;
    if (!ReadExact(file, header + 1, 4)) break;
    uint8_t type = header[0];
    uint32_t length = LoadLe32(header + 1);
    // A section claiming more than the state holds is corruption, not something to read.
    if (remaining < kSectionHeaderSize || length > remaining - kSectionHeaderSize) {
      result = 0;
      break;
    }
    remaining -= kSectionHeaderSize + length;

    bool inStep = true;  // false: the file cannot be followed any further
    if (type == STATE_SECTION_CPU_INTERNAL) CpuSectionSeen = 1;
    if (type == STATE_SECTION_SOUND) SoundSectionSeen = 1;
    const StateVar* table = SectionTable(type);
    if (type == STATE_SECTION_MOVIE && GetMovieMode() != 0) table = MovieStateTable;

    if (table) {
      if (StateValidateOnly) {
        inStep = SkipFileBytes(file, length);
      } else {
        RecordsResult r = ReadSectionRecords(file, length, table);
        if (r != RECORDS_OK) result = 0;
        inStep = r != RECORDS_END_OF_FILE;
      }
    } else if (type == STATE_SECTION_MOVIE) {
      inStep = SkipFileBytes(file, length);  // no movie running to take the position
    } else if (type == STATE_SECTION_MOVIE_DATA) {
      // A validating read only looks at the file: the movie's input stays its own.
      inStep = StateValidateOnly ? SkipFileBytes(file, length) : ReadMovieSection(file, length, &result);
    } else if (type == STATE_SECTION_SCREEN) {
      inStep = ReadScreenSection(file, length, &result);
    } else {
      if (!StateValidateOnly && !warned) {
        warned = true;
        PrintError(
            "Warning: Found unknown save chunk of type %d.\nThis could indicate the save state is "
            "corrupted\nor made with a different (incompatible) emulator version.",
            type);
      }
      inStep = SkipFileBytes(file, length);
    }
    if (!inStep) break;
  }

  SoundSectionMissing = SoundSectionSeen ? 0 : 1;
  return result;
}

// ---- Loading -----------------------------------------------------------------------------

// The processor's run loop adds to its budget and reports pending cycles to the cycle hooks
// and the audio unit: values from a file are brought into the range a running machine has
// (a DMA plus an interrupt and a JAM stay far below these limits).
constexpr int32_t kCpuBudgetLimit = 1 << 20;
constexpr int32_t kPendingCyclesLimit = 4096;

static void FixCpuAfterStateLoad() {
  if (Cpu.cycleBudget > kCpuBudgetLimit) Cpu.cycleBudget = kCpuBudgetLimit;
  if (Cpu.cycleBudget < -kCpuBudgetLimit) Cpu.cycleBudget = -kCpuBudgetLimit;
  if (Cpu.pendingCycles < 0) Cpu.pendingCycles = 0;
  if (Cpu.pendingCycles > kPendingCyclesLimit) Cpu.pendingCycles = kPendingCyclesLimit;
  Cpu.jammed = Cpu.jammed ? 1 : 0;
}

// The machine as it was before a load that may fail, in a file of its own: the netplay
// receiver's file (PATH_NET_TEMP) holds the very state being loaded.
static char* MakeBackupPath() {
  char* netTemp = MakeFilePath(PATH_NET_TEMP, 0, nullptr);
  char* path = nullptr;
  if (netTemp) FormatAlloc(&path, "%s.bak", netTemp);
  FreeMemory(netTemp);
  return path;
}

static char* WriteMachineBackup() {
  char* path = MakeBackupPath();
  FILE* file = path ? ZELVD_OpenFile(path, "wb") : nullptr;
  if (file) {
    bool ok = SaveStateFile(file) != 0;
    if (std::fclose(file) != 0) ok = false;
    if (ok) return path;
    RemoveCoreFile(path);
  }
  // The load goes ahead without a safety net (a read-only base directory must not stop it).
  PrintMessage("The machine could not be backed up to \"%s\"; no backup was kept for this load.\n",
               path ? path : "(no path)");
  FreeMemory(path);
  return nullptr;
}

static void RestoreMachineBackup(const char* path) {
  FILE* file = ZELVD_OpenFile(path, "rb");
  int32_t ok = file ? LoadStateFile(file, STATE_LOAD_PLAIN) : 0;
  if (file) std::fclose(file);
  if (!ok) PrintMessage("The machine could not be restored from \"%s\".\n", path);
}

int32_t LoadStateFile(FILE* file, int32_t mode) {
  if (mode == STATE_LOAD_VALIDATE && StateValidationOff) return 1;

  // A file that is not a state is refused before anything changes.
  uint8_t header[kStateHeaderSize];
  if (!ReadExact(file, header, sizeof header) || std::memcmp(header, "ZLS", 3) != 0) return 0;
  uint32_t size = LoadLe32(header + 4);
  uint32_t version = header[3] == 0xFF ? LoadLe32(header + 8) : header[3] * 100u;
  if (version > uint32_t(INT_MAX)) version = uint32_t(INT_MAX);

  if (mode == STATE_LOAD_VALIDATE) {
    StateValidateOnly = 1;
    int32_t r = ReadStateSections(file, size);
    StateValidateOnly = 0;
    return r;
  }

  char* backup = nullptr;
  if (mode == STATE_LOAD_WITH_BACKUP) backup = WriteMachineBackup();
  // The audio countdowns lag behind the audio unit's event countdown: brought up to date
  // first, a countdown the state does not hold keeps the cycles counted since the last event.
  SyncApuCountdowns();
  ClearMovieDataLoaded();
  int32_t r = ReadStateSections(file, size);
  // A running movie cannot go on from a state without its input: such a load changes nothing.
  if (r && MovieStateDataMissing()) r = 0;
  if (r) {
    CommitStagedRecords();
    if (CpuSectionSeen && version <= 9499) Cpu.interruptRequests = 0;
    FixCpuAfterStateLoad();
    if (StateRestoreHook) StateRestoreHook(int(version));
    PpuRestoreAddresses(int(version));
    FixApuAfterStateLoad();
    r = CheckMovieDataLoaded();
  }
  ReleaseStaging();

  if (backup) {
    if (!r) RestoreMachineBackup(backup);
    RemoveCoreFile(backup);
    FreeMemory(backup);
  }
  return r;
}
