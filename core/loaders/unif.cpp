// The UNIF loader: a 32-byte header, then tagged chunks that name the board and carry its
// PRG and CHR chips, mirroring, battery, controllers, TV system, title and dump details.
// Every chunk is bounded by its own length, by what the file still holds and by the size no
// game image exceeds, so a damaged or endless image is refused instead of read past its end.
#include "core/loaders/unif.h"

#include <cstdio>
#include <cstring>

#include "core/cartridge/board_table.h"
#include "core/cartridge/cartridge.h"
#include "core/cartridge/game_stream.h"
#include "core/input/input.h"
#include "core/loaders/md5.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/states/state_var.h"

int32_t UnifMirroring = 0;
CartridgeInfo UnifCartridge = {};

namespace {

constexpr int kChipSlotsUsed = 16;
constexpr uint32_t kHeaderSize = 32;
constexpr uint32_t kMaxBoardName = 127;  // longer than any board; more can never match
constexpr uint32_t kMaxTitle = 99;
constexpr uint32_t kDumpInfoSize = 100 + 1 + 1 + 2 + 100;

uint8_t* PrgChunks[kChipSlotsUsed];
uint32_t PrgChunkSizes[kChipSlotsUsed];
uint8_t* ChrChunks[kChipSlotsUsed];
uint32_t ChrChunkSizes[kChipSlotsUsed];
char* BoardName = nullptr;
const char* LookupName = nullptr;  // inside BoardName
uint8_t FourScreenNametables[2048];
uint8_t* LoaderChrRam = nullptr;  // the CHR RAM this loader made (also ChrRamBuffer)
char* TitleMade = nullptr;        // CurrentGame->name when a "NAME" chunk set it

// The reader's position in the stream and the stream's length: every chunk is checked
// against what remains, and against kMaxGameImageSize, before anything is read or allocated
// for it. A gzip stream's length is counted only to one byte past that size, so past it the
// length says nothing of where the stream ends.
GameStream* Stream = nullptr;
uint32_t Position = 0;
uint32_t StreamSize = 0;
uint32_t ChunkLeft = 0;  // bytes of the current chunk not read yet

uint32_t Remaining() { return StreamSize > Position ? StreamSize - Position : 0; }

// Reads n bytes of the current chunk; 0 when the chunk or the file has fewer.
int ReadChunkBytes(void* destination, uint32_t n) {
  if (n > ChunkLeft) return 0;
  if (n == 0) return 1;
  if (ReadGameStream(destination, n, 1, Stream) != 1) return 0;
  Position += n;
  ChunkLeft -= n;
  return 1;
}

int ReadChunkByte(uint8_t* out) { return ReadChunkBytes(out, 1); }

int SkipBytes(uint32_t n) {
  return SkipInSteps(n, [](uint32_t step) {
    if (SeekGameStream(Stream, int32_t(step), 1) != 0) return false;
    Position += step;
    return true;
  });
}

void FreeLoaderState() {
  for (int i = 0; i < kChipSlotsUsed; i++) {
    FreeMemory(PrgChunks[i]);
    FreeMemory(ChrChunks[i]);
    PrgChunks[i] = ChrChunks[i] = nullptr;
    PrgChunkSizes[i] = ChrChunkSizes[i] = 0;
  }
  FreeMemory(BoardName);
  BoardName = nullptr;
  LookupName = nullptr;
  if (LoaderChrRam != nullptr && ChrRamBuffer == LoaderChrRam) ChrRamBuffer = nullptr;
  FreeMemory(LoaderChrRam);
  LoaderChrRam = nullptr;
  UnifMirroring = 0;
}

// A failed load leaves nothing that points into the buffers it frees.
int FailLoad() {
  UnmapAllPages();
  ResetExState(nullptr, nullptr);
  if (TitleMade != nullptr && CurrentGame != nullptr && CurrentGame->name == TitleMade) {
    CurrentGame->name = nullptr;
    FreeMemory(TitleMade);
  }
  TitleMade = nullptr;
  FreeLoaderState();
  return 0;
}

// ---- Chunk handlers (each reads only inside its chunk) ----------------------------------------

int ReadCtrlChunk(const char*) {
  uint8_t f;
  if (!ReadChunkByte(&f)) return 0;
  if (CurrentGame != nullptr) {
    CurrentGame->portDevice[0] = CurrentGame->portDevice[1] = (f & 1) ? PORT_GAMEPAD : PORT_NONE;
    if (f & 2) CurrentGame->portDevice[1] = PORT_ZAPPER;
  }
  return 1;
}

int ReadTvciChunk(const char*) {
  static const char* const kNames[3] = {"NTSC", "PAL", "NTSC and PAL"};
  uint8_t t;
  if (!ReadChunkByte(&t)) return 0;
  if (t > 2) return 1;
  if (t < 2) {
    if (CurrentGame != nullptr) CurrentGame->videoSystem = (t == 0) ? VIDEO_NTSC : VIDEO_PAL;
    SetPalMode(t);
  }
  PrintMessage(" TV Standard Compatibility: %s\n", kNames[t]);
  return 1;
}

int ReadBatrChunk(const char*) {
  uint8_t unused;
  PrintMessage(" Battery-backed.\n");
  if (!ReadChunkByte(&unused)) return 0;
  UnifCartridge.hasBattery = 1;
  return 1;
}

int ReadMirrChunk(const char*) {
  static const char* const kNames[6] = {"Horizontal", "Vertical",        "$2000",
                                        "$2400",      "\"Four-screen\"", "Controlled by Mapper Hardware"};
  uint8_t m;
  if (!ReadChunkByte(&m)) return 0;
  UnifMirroring = m;
  if (m < 6) PrintMessage(" Name/Attribute Table Mirroring: %s\n", kNames[m]);
  return 1;
}

// "PRG0".."PRG?" and "CHR0".."CHR?": one ROM chip each, in a power-of-two buffer whose bytes
// past the chunk read 0xFF as an unprogrammed ROM does.
int ReadChipChunk(const char* id) {
  bool prg = id[0] == 'P';
  int index = uint8_t(id[3]) - 48;
  if (index < 0 || index >= kChipSlotsUsed) return 0;
  uint32_t length = ChunkLeft;
  PrintMessage(prg ? " PRG ROM %d size: %u" : " CHR ROM %d size: %u", index, length);
  uint8_t** slot = prg ? &PrgChunks[index] : &ChrChunks[index];
  uint32_t* slotSize = prg ? &PrgChunkSizes[index] : &ChrChunkSizes[index];
  FreeMemory(*slot);
  *slot = nullptr;
  *slotSize = 0;
  uint32_t minimum = prg ? 2048 : 8192;
  uint32_t size = length < minimum ? minimum : RoundUpPow2(length);
  auto* buffer = static_cast<uint8_t*>(AllocateOrReport(size));
  if (buffer == nullptr) return 0;
  *slot = buffer;
  *slotSize = size;
  std::memset(buffer + length, 0xFF, size - length);
  if (!ReadChunkBytes(buffer, length)) {
    PrintMessage("Read Error!\n");
    return 0;
  }
  PrintMessage("\n");
  if (prg)
    RegisterPrgChip(index, buffer, size, 0);
  else
    RegisterChrChip(index, buffer, size, 0);
  return 1;
}

int ReadNameChunk(const char*) {
  char text[kMaxTitle + 1];
  uint32_t kept = 0;
  uint8_t c = 0;
  // Up to the terminating 0 or the chunk's end; what does not fit is read and dropped.
  while (ChunkLeft > 0) {
    if (!ReadChunkByte(&c)) return 0;
    if (c == 0) break;
    if (kept < kMaxTitle) text[kept++] = char(c);
  }
  text[kept] = 0;
  PrintMessage(" Name: %s\n", text);
  if (CurrentGame != nullptr && CurrentGame->name == nullptr) {
    auto* copy = static_cast<char*>(AllocateOrReport(kept + 1));
    if (copy == nullptr) return 0;
    std::memcpy(copy, text, kept + 1);
    CurrentGame->name = copy;
    TitleMade = copy;
  }
  return 1;
}

int ReadMaprChunk(const char*) {
  static const char* const kPrefixes[5] = {"NES-", "UNL-", "HVC-", "BTL-", "BMC-"};
  uint32_t kept = ChunkLeft < kMaxBoardName ? ChunkLeft : kMaxBoardName;
  auto* name = static_cast<char*>(AllocateOrReport(kept + 1));
  if (name == nullptr) return 0;
  if (!ReadChunkBytes(name, kept)) {
    FreeMemory(name);
    return 0;
  }
  name[kept] = 0;
  FreeMemory(BoardName);
  BoardName = name;
  LookupName = name;
  for (const char* prefix : kPrefixes)
    if (std::strncmp(name, prefix, 4) == 0) LookupName = name + 4;
  PrintMessage(" Board name: %s\n", name);
  return 1;
}

int ReadDinfChunk(const char*) {
  static const char* const kMonths[12] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
  uint8_t raw[kDumpInfoSize];
  if (!ReadChunkBytes(raw, kDumpInfoSize)) return 0;
  char dumper[100], agent[100];
  std::memcpy(dumper, raw, 99);
  dumper[99] = 0;
  std::memcpy(agent, raw + 104, 99);
  agent[99] = 0;
  int day = raw[100], month = raw[101], year = LoadLe16(raw + 102);
  PrintMessage(" Dumped by: %s\n", dumper);
  PrintMessage(" Dumped with: %s\n", agent);
  if (month >= 1 && month <= 12)
    PrintMessage(" Dumped on: %s %d, %d\n", kMonths[month - 1], day, year);
  else
    PrintMessage(" Dumped on: month %d %d, %d\n", month, day, year);
  return 1;
}

struct ChunkRow {
  const char* id;  // compared over its own length: "PRG" takes any fourth character
  int (*handler)(const char* id);
};

const ChunkRow kChunkTable[] = {
    {"CTRL", ReadCtrlChunk}, {"TVCI", ReadTvciChunk}, {"BATR", ReadBatrChunk}, {"MIRR", ReadMirrChunk},
    {"PRG", ReadChipChunk},  {"CHR", ReadChipChunk},  {"NAME", ReadNameChunk}, {"MAPR", ReadMaprChunk},
    {"DINF", ReadDinfChunk}, {nullptr, nullptr},
};

}  // namespace

const char* UnifBoardName() { return BoardName; }
const char* UnifLookupName() { return LookupName; }

int UnifReadChunks(GameStream* stream) {
  Stream = stream;
  for (;;) {
    char id[4];
    uint32_t got = ReadGameStream(id, 1, 4, stream);
    if (got == 0) return 1;
    Position += got;
    if (got < 4) return 0;
    uint32_t length;
    if (!ReadGameStream32(&length, stream)) return 0;
    Position += 4;
    // The length is the file's word: a chunk cannot hold more than the file still has, nor
    // end past the size of the largest game image. So nothing is allocated for a chunk no
    // game has, and reading stops there even in a stream that goes on (a gzip stream of
    // zeros is otherwise an endless run of empty chunks).
    if (length > Remaining() && StreamSize <= kMaxGameImageSize) {
      PrintError("The UNIF chunk \"%.4s\" claims %u bytes, but only %u remain in the file.", id, length,
                 Remaining());
      return 0;
    }
    if (uint64_t(Position) + length > kMaxGameImageSize) {
      ReportGameImageTooLarge();
      return 0;
    }
    ChunkLeft = length;
    const ChunkRow* row = kChunkTable;
    while (row->id != nullptr && std::strncmp(id, row->id, std::strlen(row->id)) != 0) row++;
    if (row->id != nullptr && !row->handler(id)) return 0;
    // Whatever a chunk holds beyond what its handler reads is skipped, so the next ID is
    // always read at the next chunk.
    uint32_t rest = ChunkLeft;
    ChunkLeft = 0;
    if (!SkipBytes(rest)) return 0;
  }
}

int UnifStartBoard() {
  if (LookupName == nullptr) return 0;
  const UnifBoardEntry* entry = UnifBoardTable;
  while (entry->name != nullptr && std::strcmp(entry->name, LookupName) != 0) entry++;
  if (entry->name == nullptr) {
    PrintError("Board type not supported.");
    return 0;
  }
  if (ChrChunks[0] == nullptr) {
    uint32_t size = (entry->flags & UnifChrRam16k) ? 16384 : 8192;
    LoaderChrRam = static_cast<uint8_t*>(AllocateOrReport(size));
    if (LoaderChrRam == nullptr) return 0;
    std::memset(LoaderChrRam, 0, size);
    RegisterChrChip(0, LoaderChrRam, size, 1);
    AddExState(LoaderChrRam, size, 0, "CHRR");
    ChrRamBuffer = LoaderChrRam;
  }
  if (entry->flags & UnifFourScreen) UnifMirroring = 4;
  if (UnifMirroring >= 0 && UnifMirroring <= 3) {
    SetupMirroring(UnifMirroring, 1, nullptr);
  } else if (UnifMirroring == 4) {
    std::memset(FourScreenNametables, 0, sizeof FourScreenNametables);
    SetupMirroring(MirrorFourScreen, 1, FourScreenNametables);
    AddExState(FourScreenNametables, sizeof FourScreenNametables, 0, "EXNR");
  } else {
    SetupMirroring(MirrorHorizontal, 0, nullptr);
  }
  entry->init(&UnifCartridge);
  return 1;
}

int UnifLoad(const char*, GameStream* stream) {
  char magic[4];
  if (SeekGameStream(stream, 0, 0) != 0) return 0;
  if (ReadGameStream(magic, 1, 4, stream) != 4 || std::memcmp(magic, "UNIF", 4) != 0) return 0;

  UnmapAllPages();
  ResetExState(nullptr, nullptr);
  FreeLoaderState();
  TitleMade = nullptr;
  UnifCartridge = CartridgeInfo{};
  ChrRamBuffer = nullptr;

  Stream = stream;
  StreamSize = GameStreamSize(stream);
  Position = 4;
  uint32_t revision;
  if (!ReadGameStream32(&revision, stream) || StreamSize < kHeaderSize ||
      SeekGameStream(stream, int32_t(kHeaderSize), 0) != 0)
    return FailLoad();
  Position = kHeaderSize;

  if (!UnifReadChunks(stream)) return FailLoad();

  Md5Context md5;
  Md5Init(&md5);
  for (int i = 0; i < kChipSlotsUsed; i++)
    if (PrgChunks[i]) Md5Update(&md5, PrgChunks[i], PrgChunkSizes[i]);
  for (int i = 0; i < kChipSlotsUsed; i++)
    if (ChrChunks[i]) Md5Update(&md5, ChrChunks[i], ChrChunkSizes[i]);
  Md5Final(&md5, UnifCartridge.md5);
  if (CurrentGame != nullptr) std::memcpy(CurrentGame->md5, UnifCartridge.md5, 16);
  char digest[64] = " ROM MD5:  0x";
  for (int i = 0; i < 16; i++) std::snprintf(digest + 13 + 2 * i, 3, "%02x", UnifCartridge.md5[i]);
  PrintMessage("%s\n", digest);

  if (!UnifStartBoard()) return FailLoad();

  TitleMade = nullptr;
  LoadBatteryFile(&UnifCartridge);
  GameCallback = UnifGameCallback;
  return 1;
}

void UnifGameCallback(int event) {
  switch (event) {
    case 2:
      if (UnifCartridge.power) UnifCartridge.power();
      if (ChrRamBuffer != nullptr && ChrRamBuffer == LoaderChrRam) std::memset(ChrRamBuffer, 0, 8192);
      break;
    case 1:
      if (UnifCartridge.reset) UnifCartridge.reset();
      break;
    case 3:
      SaveBatteryFile(&UnifCartridge);
      if (UnifCartridge.close) UnifCartridge.close();
      FreeLoaderState();
      break;
    default:
      break;
  }
}
