// Harnesses of the game files: whole loads through LoadGame, every board driven through its
// registers, IPS patches, and gzip and zip archives. Also the pieces the harnesses share.
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "core/apu/sound.h"
#include "core/cartridge/board_table.h"
#include "core/cartridge/game_stream.h"
#include "core/loaders/vs_system.h"
#include "core/machine/commands.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/states/save_state.h"
#include "core/states/state_var.h"
#include "harnesses.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace fuzz {

// ---- Shared pieces ---------------------------------------------------------------------------

static std::string Dir() { return driver_double::BaseDir() + "/fuzz"; }

// Only joins the path. The directory itself is made by CoreReady, so that has to succeed before a
// file is written here.
std::string FilePath(const std::string& name) { return Dir() + "/" + name; }

// An empty input skips fwrite, since an empty vector may hand over a null pointer, and still makes
// an empty file. fclose stands first in the result so the file is closed after a failed write too,
// and its own failure counts because buffered bytes may only reach the disk then.
bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

Bytes ReadBytes(const std::string& path) { return test_roms::ReadFile(path); }

// The caller owns the returned file. It comes from tmpfile, so closing it also deletes it and no
// input leaves one behind.
FILE* BytesFile(const uint8_t* data, size_t size) {
  FILE* file = std::tmpfile();
  if (!file) return nullptr;
  if (size && std::fwrite(data, 1, size, file) != size) {
    std::fclose(file);
    return nullptr;
  }
  std::rewind(file);
  return file;
}

bool CoreReady() {
  // The lambda runs once per process and its answer is kept, a failure included: later calls
  // neither start the core again nor rewrite the BIOS file.
  static const bool ready = [] {
    if (!rom_harness::EnsureCore()) return false;
    std::error_code ignored;
    std::filesystem::create_directories(Dir(), ignored);
    SetBaseDir(Dir().c_str());
    // The stand-in disk BIOS, so disk images load as far as they can.
    Bytes bios = test_roms::ReadFile(test_roms::FixturePath("fds_bios.nes"));
    return WriteBytes(FilePath("disksys.rom"), bios.data(), bios.size());
  }();
  return ready;
}

bool FixtureGameLoaded() {
  if (!CoreReady()) return false;
  // Whatever game is loaded already is accepted, so a harness that needs the fixture itself has to
  // close the other game first.
  if (CurrentGame) return true;
  return rom_harness::Load(test_roms::FixturePath("states_machine.nes")) != nullptr;
}

void SoundOn(uint32_t choice) {
  static const int kRates[] = {44100, 48000, 96000, 22050};
  static const int kVolumes[] = {100, 150, 0};  // the default and the ends the settings allow
  SetSoundQuality(int(choice % 3));
  SetSoundRate(kRates[choice / 3 % 4]);
  SetSoundVolume(kVolumes[choice / 12 % 3]);
}

void CloseAndForget() {
  CloseGame();
  SetSoundRate(0);
  SetSoundVolume(100);
  std::error_code ignored;
  for (const char* sub : {"sav", "cheats"}) std::filesystem::remove_all(FilePath(sub), ignored);
}

// ---- Synthetic images --------------------------------------------------------------------------

static void Append(Bytes* out, const Bytes& part) { out->insert(out->end(), part.begin(), part.end()); }

// Lowest byte first: 0x04034b50 goes out as 50 4B 03 04.
static void PutLe32(Bytes* out, uint32_t v) {
  for (int i = 0; i < 4; i++) out->push_back(uint8_t(v >> (8 * i)));
}

// The mapper number is split over two header bytes: for 66 (0x42) the low digit gives 0x20, joined
// with flags6, and the high digit gives 0x40 in the next byte. A chr8k of 0 adds no CHR data,
// which is how an image asks for CHR RAM.
static Bytes InesImage(int mapper, uint8_t prg16k, uint8_t chr8k, uint8_t flags6) {
  Bytes image = rom_harness::MakeInesHeader(prg16k, chr8k, uint8_t(((mapper & 0x0F) << 4) | flags6),
                                            uint8_t(mapper & 0xF0));
  Append(&image, rom_harness::NumberedBanks(prg16k * 16384u, 8192));
  if (chr8k) Append(&image, rom_harness::NumberedBanks(chr8k * 8192u, 1024));
  return image;
}

// The id must have at least four characters; exactly four are copied, without a terminator, then
// the data length and the data.
static Bytes UnifChunk(const char* id, const Bytes& data) {
  Bytes chunk(id, id + 4);
  PutLe32(&chunk, uint32_t(data.size()));
  Append(&chunk, data);
  return chunk;
}

static Bytes UnifImage(const char* board, uint32_t prgSize, uint32_t chrSize) {
  Bytes image = {'U', 'N', 'I', 'F'};
  PutLe32(&image, 7);
  // The mark and the version take 8 bytes; zeros fill the header up to its fixed 32, where the
  // first chunk starts.
  image.resize(32, 0);
  // The + 1 keeps the terminating zero of the board name inside the chunk.
  Append(&image, UnifChunk("MAPR", Bytes(board, board + std::strlen(board) + 1)));
  Append(&image, UnifChunk("PRG0", rom_harness::NumberedBanks(prgSize, 8192)));
  if (chrSize) Append(&image, UnifChunk("CHR0", rom_harness::NumberedBanks(chrSize, 1024)));
  return image;
}

// One side of 65500 bytes, with or without the 16-byte header in front of it.
static Bytes DiskImage(bool header) {
  Bytes image;
  if (header) image = {'F', 'D', 'S', 0x1A, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes side(65500, 0);
  const char kMark[] = "*NINTENDO-HVC*";
  side[0] = 1;
  // 14 is the length of the mark without its terminator, so it fills bytes 1 to 14. The disk
  // information block is 56 bytes long, which puts the next block at offset 56.
  std::memcpy(&side[1], kMark, 14);
  side[56] = 2, side[57] = 1;  // the file-count block
  Append(&image, side);
  return image;
}

// Goes through a file because gzopen writes only to one, so the harness directory must exist. Each
// call overwrites the same file, and a failed open gives empty bytes.
static Bytes Gzipped(const Bytes& data) {
  std::string path = FilePath("seed.gz");
  gzFile gz = gzopen(path.c_str(), "wb9");
  if (!gz) return {};
  gzwrite(gz, data.data(), unsigned(data.size()));
  gzclose(gz);
  return ReadBytes(path);
}

// A zip archive of stored members: local headers with the data, the central directory and
// its end record.
static Bytes Zipped(const std::vector<std::pair<std::string, Bytes>>& members) {
  Bytes out, central;
  auto put16 = [](Bytes* b, uint32_t v) { b->push_back(uint8_t(v)), b->push_back(uint8_t(v >> 8)); };
  for (const auto& member : members) {
    const std::string& name = member.first;
    const Bytes& data = member.second;
    uint32_t crc = uint32_t(crc32(0, data.data(), uInt(data.size())));
    // Taken before the local header is appended, since the central directory must point at the
    // start of that header.
    uint32_t offset = uint32_t(out.size());
    // The run of fields that both headers share: version 20, no flags, method 0 (stored), time,
    // date, checksum, sizes and name length. Both sizes are equal because nothing is compressed.
    auto common = [&](Bytes* b) {
      put16(b, 20), put16(b, 0), put16(b, 0), put16(b, 0), put16(b, 0x21);
      PutLe32(b, crc), PutLe32(b, uint32_t(data.size())), PutLe32(b, uint32_t(data.size()));
      put16(b, uint32_t(name.size())), put16(b, 0);
    };
    PutLe32(&out, 0x04034b50);
    common(&out);
    out.insert(out.end(), name.begin(), name.end());
    Append(&out, data);
    PutLe32(&central, 0x02014b50);
    // The central header has one more version field, the maker's, ahead of the shared ones.
    put16(&central, 20);
    common(&central);
    // Comment length, disk number and attributes, all zero, then the place of the local header.
    put16(&central, 0), put16(&central, 0), put16(&central, 0), PutLe32(&central, 0),
        PutLe32(&central, offset);
    central.insert(central.end(), name.begin(), name.end());
  }
  // Must be read before the directory is appended; afterwards out.size() would be the end of the
  // directory, not its start.
  uint32_t centralOffset = uint32_t(out.size());
  Append(&out, central);
  PutLe32(&out, 0x06054b50), put16(&out, 0), put16(&out, 0);
  // The member count is stored twice: for this disk and for the whole archive.
  put16(&out, uint32_t(members.size())), put16(&out, uint32_t(members.size()));
  PutLe32(&out, uint32_t(central.size())), PutLe32(&out, centralOffset), put16(&out, 0);
  return out;
}

// ---- Whole game files ----------------------------------------------------------------------------

// The size chooses the sound (any byte of the file may matter to a loader).
bool RunGame(const uint8_t* data, size_t size) {
  if (!CoreReady()) return false;
  CloseAndForget();
  std::string path = FilePath("game.nes");
  if (!WriteBytes(path, data, size)) return false;
  SoundOn(uint32_t(size));
  bool loaded = rom_harness::Load(path) != nullptr;
  if (loaded) rom_harness::RunFrames(3);
  CloseAndForget();
  return loaded;
}

std::vector<Bytes> GameSeeds() {
  CoreReady();
  std::vector<Bytes> seeds;
  for (const char* name : {"smoke.nes", "nsf_player.nes", "mmc3_split.nes"})
    seeds.push_back(test_roms::ReadFile(test_roms::FixturePath(name)));
  // NSF files that declare every expansion sound chip, one of them bank-switched.
  for (const char* name : {"nsf_player.nes", "nsf_banked.nes"}) {
    Bytes nsf = test_roms::ReadFile(test_roms::FixturePath(name));
    if (nsf.size() > 123) nsf[123] = 0x3F;
    seeds.push_back(nsf);
  }
  seeds.push_back(InesImage(1, 2, 1, 0x02));
  seeds.push_back(InesImage(4, 2, 2, 0));
  seeds.push_back(UnifImage("NROM", 16384, 8192));
  seeds.push_back(DiskImage(true));
  seeds.push_back(Gzipped(InesImage(2, 2, 0, 1)));
  seeds.push_back(Zipped({{"readme.txt", {'h', 'i'}}, {"game.nes", InesImage(3, 1, 2, 0)}}));
  return seeds;
}

// ---- Every board through its registers -------------------------------------------------------------

namespace {

struct Board {
  int mapper;             // iNES mapper number, or -1 for a UNIF board
  const char* unif;       // the UNIF board name
  const VsGameEntry* vs;  // a VS UniSystem row played on its board, or null
};

// Every iNES board, every UNIF board, then every VS row on the board it names.
const std::vector<Board>& Boards() {
  static const std::vector<Board> boards = [] {
    std::vector<Board> list;
    for (int n = 0; n < 256; n++) {
      bool known = MapperInitTable[n] != nullptr;
      for (const InesBoardEntry* e = InesBoardTable; e->init && !known; e++) known = e->number == n;
      if (known) list.push_back({n, nullptr, nullptr});
    }
    for (const UnifBoardEntry* e = UnifBoardTable; e->name; e++) list.push_back({-1, e->name, nullptr});
    for (const VsGameEntry* row = VsGameTable; row->name; row++) list.push_back({row->mapper, nullptr, row});
    return list;
  }();
  return boards;
}

// The image of a board (and, for iNES, header flags), written once per process. A VS row's
// image has the row's mirroring, as its identification would give it.
std::string BoardImage(const Board& board, uint8_t flags) {
  static std::map<std::pair<int, std::string>, std::string> written;
  if (board.vs) flags = uint8_t((flags & 6) | (board.vs->mirroring == 2 ? 8 : board.vs->mirroring & 1));
  std::pair<int, std::string> key{board.mapper * 16 + flags, board.unif ? board.unif
                                                             : board.vs ? board.vs->name
                                                                        : ""};
  auto found = written.find(key);
  if (found != written.end()) return found->second;
  bool chrRam = flags & 4;
  Bytes image = board.unif ? UnifImage(board.unif, 128 * 1024, chrRam ? 0 : 64 * 1024)
                           : InesImage(board.mapper, 8, chrRam ? 0 : 8, uint8_t(flags & 0x0B));
  std::string path = FilePath("board" + std::to_string(written.size()) + (board.unif ? ".unf" : ".nes"));
  if (!WriteBytes(path, image.data(), image.size())) return {};
  written[key] = path;
  return path;
}

// A VS game is told by its MD5, which no made image can have: the iNES loader's result is
// identified with the row's key instead, as the loader would have done with its own. The
// board started as the row's (the image names it), so only the VS records are added here.
const VsGameEntry* ForcedVsRow = nullptr;
GameLoader PlainInesLoader = nullptr;

int LoadAsVsGame(const char* path, GameStream* stream, int32_t guessPal) {
  if (!PlainInesLoader(path, stream, guessPal)) return 0;
  VsIdentifyGame(uint32_t(ForcedVsRow->key), uint32_t(ForcedVsRow->key >> 32), nullptr, nullptr);
  AddExState(VsStateTable, StateSubTable, 0, nullptr);
  return 1;
}

GameDescription* LoadBoard(const Board& board, const std::string& path) {
  if (!board.vs) return rom_harness::Load(path);
  ForcedVsRow = board.vs;
  PlainInesLoader = GameLoaders[0];
  GameLoaders[0] = LoadAsVsGame;
  GameDescription* game = rom_harness::Load(path);
  GameLoaders[0] = PlainInesLoader;
  return VsCurrentGame() == board.vs ? game : nullptr;
}

void SaveAndLoadState() {
  FILE* file = std::tmpfile();
  if (!file) return;
  // Loading is tried only after a complete save, and from the start of the file, where the save
  // left off at the end.
  if (SaveStateFile(file) == 1) {
    std::rewind(file);
    LoadStateFile(file, STATE_LOAD_PLAIN);
  }
  std::fclose(file);
}

}  // namespace

// Bytes 0-1 choose the board, byte 2 the image (bit 0 vertical mirroring, bit 1 battery,
// bit 2 CHR RAM instead of ROM, bit 3 four-screen) and the sound (bits 4-7); the rest are
// operations: writes and reads anywhere from $4020 up, picture unit register writes, frames
// (three at most, so that one input stays quick), state save and load cycles (two at most),
// resets and the VS coin and DIP switches.
bool RunBoard(const uint8_t* data, size_t size) {
  if (size < 3 || !CoreReady()) return false;
  const Board& board = Boards()[(data[0] | (data[1] << 8)) % Boards().size()];
  std::string path = BoardImage(board, data[2] & 0x0F);
  CloseAndForget();
  SoundOn(data[2] >> 4);
  if (path.empty() || !LoadBoard(board, path)) return false;
  int frames = 0, cycles = 0;
  size_t at = 3;
  auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
  auto nextAddress = [&]() {
    uint32_t low = next();
    uint32_t high = next();
    return 0x4020u + (low | high << 8) % 0xBFE0u;
  };
  while (at < size) {
    uint8_t op = next();
    switch (op & 7) {
      case 0:
      case 1:
      case 2: {
        uint32_t address = nextAddress();
        WriteHandlers[address](address, next());
        break;
      }
      case 3: {
        uint32_t address = 0x2000u + (op >> 3 & 7);
        WriteHandlers[address](address, next());
        break;
      }
      case 4: {
        uint32_t address = nextAddress();
        ReadHandlers[address](address);
        break;
      }
      case 5:
        if (frames++ < 3) rom_harness::RunFrames(1);
        break;
      case 6:
        if (cycles++ < 2) SaveAndLoadState();
        break;
      default:
        if (op & 0x80) {
          RequestResetOrPower(op & 0x40 ? 1 : 0);
        } else if (op & 0x40) {
          ExecuteSimpleCommand(SIMPLE_CMD_INSERT_COIN);
        } else {
          ExecuteSimpleCommand(SIMPLE_CMD_DIPSWITCH + (op >> 3 & 7));
        }
        break;
    }
  }
  rom_harness::RunFrames(1);
  CloseAndForget();
  return true;
}

std::vector<Bytes> BoardSeeds() {
  CoreReady();
  // Per board: rendering and the frame interrupt on, writes over the usual register ranges
  // (the expansion sound chips' among them), a coin, a frame, a state cycle, more writes,
  // a DIP switch and a frame.
  Bytes ops = {0x0B, 0x18, 0x03, 0x80};
  auto write = [&ops](uint32_t address, uint8_t value) {
    uint32_t offset = address - 0x4020u;
    ops.insert(ops.end(), {0x00, uint8_t(offset), uint8_t(offset >> 8), value});
  };
  for (uint32_t address : {0x8000u, 0x8001u, 0xA000u, 0xC000u, 0xE000u, 0x6000u, 0x5000u, 0x4100u})
    write(address, 0x03);
  // Tones on: VRC6 at $9000 and $B000 (the saw), VRC7 at $9010 / $9030, MMC5 at $5000 (and
  // its PCM at $5011), Namco 163 through $F800 / $4800 and FME-07 through $C000 / $E000.
  const std::pair<uint32_t, uint8_t> kTones[] = {
      {0x9000, 0x9F}, {0x9001, 0x40}, {0x9002, 0x81}, {0xB000, 0x2A}, {0xB001, 0x80},
      {0xB002, 0x81}, {0x9010, 0x30}, {0x9030, 0x1F}, {0x5015, 0x03}, {0x5000, 0x9F},
      {0x5002, 0x40}, {0x5003, 0x08}, {0x5011, 0x60}, {0xF800, 0xFF}, {0x4800, 0x7F},
      {0xC000, 0x07}, {0xE000, 0x38}, {0xC000, 0x08}, {0xE000, 0x0F}};
  for (const auto& tone : kTones) write(tone.first, tone.second);
  ops.insert(ops.end(), {0x47, 0x05, 0x06});
  for (uint32_t address : {0x8000u, 0x9000u, 0xB003u, 0xC001u, 0xE001u, 0xF000u}) write(address, 0x81);
  ops.insert(ops.end(), {0x0F, 0x05});
  // The boards with a sound chip (MMC5, Namco 163, VRC6, FME-07, VRC7) get a seed at each
  // quality besides their own.
  auto hasSoundChip = [](const Board& board) {
    if (board.vs) return false;
    if (board.unif) {
      for (const char* name : {"EKROM", "ELROM", "ETROM", "EWROM"})
        if (!std::strcmp(board.unif, name)) return true;
      return false;
    }
    for (int mapper : {5, 19, 24, 26, 69, 85})
      if (board.mapper == mapper) return true;
    return false;
  };
  std::vector<Bytes> seeds;
  for (size_t i = 0; i < Boards().size(); i++) {
    uint8_t image = uint8_t(i % 5 == 0 ? 4 : i & 3);
    std::vector<uint32_t> sounds = {uint32_t(i % 12)};
    if (hasSoundChip(Boards()[i])) sounds.insert(sounds.end(), {3, 7, 11});  // low, high, highest
    for (uint32_t sound : sounds) {
      Bytes seed = {uint8_t(i), uint8_t(i >> 8), uint8_t(image | sound << 4)};
      Append(&seed, ops);
      seeds.push_back(seed);
    }
  }
  return seeds;
}

// ---- UNIF images: the board name and the chunk list --------------------------------------------

namespace {

// The name prefixes the loader drops; the last choice stores the name with its NUL.
const char* const kUnifPrefixes[] = {"", "NES-", "UNL-", "HVC-", "BTL-", "BMC-", ""};
constexpr size_t kUnifPrefixCount = sizeof kUnifPrefixes / sizeof kUnifPrefixes[0];

size_t UnifBoardCount() {
  size_t count = 0;
  while (UnifBoardTable[count].name) count++;
  return count;
}

}  // namespace

// Bytes 0-1 choose a board of the UNIF table, byte 2 bits 0-2 how its name chunk is made (0-5
// with the prefix "", "NES-", "UNL-", "HVC-", "BTL-" or "BMC-", 6 with a NUL, 7 none), bits
// 3-7 the sound; the rest is the chunk list as it stands in the file after the header and
// that name chunk (so it may name another board, or none).
bool RunUnif(const uint8_t* data, size_t size) {
  if (size < 3 || !CoreReady()) return false;
  CloseAndForget();
  Bytes image = {'U', 'N', 'I', 'F'};
  PutLe32(&image, 7);
  image.resize(32, 0);
  if ((data[2] & 7) < kUnifPrefixCount) {
    std::string name = std::string(kUnifPrefixes[data[2] & 7]) +
                       UnifBoardTable[(data[0] | data[1] << 8) % UnifBoardCount()].name;
    Bytes chunk(name.begin(), name.end());
    if ((data[2] & 7) == kUnifPrefixCount - 1) chunk.push_back(0);
    Append(&image, UnifChunk("MAPR", chunk));
  }
  image.insert(image.end(), data + 3, data + size);
  std::string path = FilePath("game.unf");
  if (!WriteBytes(path, image.data(), image.size())) return false;
  SoundOn(data[2] >> 3);
  bool loaded = rom_harness::Load(path) != nullptr;
  if (loaded) {
    rom_harness::RunFrames(2);
    SaveAndLoadState();
    rom_harness::RunFrames(1);
  }
  CloseAndForget();
  return loaded;
}

std::vector<Bytes> UnifSeeds() {
  // Per board: PRG and CHR chips of several sizes (or no CHR chip: CHR RAM; or, for every
  // fourth board, no PRG chip), and in turn
  // each of the other chunks the loader knows, one it skips, a second chip and a name chunk
  // that replaces the board's.
  const Bytes kDumpInfo = [] {
    Bytes info(204, 0);
    std::memcpy(info.data(), "dumper", 6);
    info[100] = 31, info[101] = 12, info[102] = 0xCF, info[103] = 0x07;  // 31 December 1999
    std::memcpy(info.data() + 104, "agent", 5);
    return info;
  }();
  const std::vector<Bytes> kExtras[] = {
      {UnifChunk("MIRR", {1}), UnifChunk("BATR", {0})},
      {UnifChunk("MIRR", {5}), UnifChunk("NAME", {'g', 'a', 'm', 'e', 0})},
      {UnifChunk("TVCI", {1}), UnifChunk("CTRL", {3})},
      {UnifChunk("DINF", kDumpInfo), UnifChunk("VROR", {1, 2, 3})},
      {UnifChunk("PRG1", rom_harness::NumberedBanks(8192, 2048)), UnifChunk("CHR1", Bytes(4096, 0x55))},
      {UnifChunk("MIRR", {4}), UnifChunk("MAPR", {'N', 'E', 'S', '-', 'T', 'L', 'R', 'O', 'M', 0})},
  };
  constexpr size_t kExtraCount = sizeof kExtras / sizeof kExtras[0];
  std::vector<Bytes> seeds;
  for (size_t i = 0; i < UnifBoardCount(); i++) {
    Bytes seed = {uint8_t(i), uint8_t(i >> 8), uint8_t(i % kUnifPrefixCount | (i % 12) << 3)};
    if (i % 4 != 3)
      Append(&seed, UnifChunk("PRG0", rom_harness::NumberedBanks(i % 3 == 0 ? 24576 : 65536, 8192)));
    if (i % 2) Append(&seed, UnifChunk("CHR0", rom_harness::NumberedBanks(i % 4 == 1 ? 8192 : 32768, 1024)));
    for (const Bytes& chunk : kExtras[i % kExtraCount]) Append(&seed, chunk);
    seeds.push_back(seed);
  }
  return seeds;
}

// ---- IPS patches ---------------------------------------------------------------------------------------

bool RunIps(const uint8_t* data, size_t size) {
  driver_double::Reset();  // the messages of earlier inputs
  FILE* file = BytesFile(data, size);
  if (!file) return false;
  MemoryImage image{static_cast<uint8_t*>(AllocateOrReport(64)), 64, 0};
  if (!image.data) {
    std::fclose(file);
    return false;
  }
  std::memset(image.data, 0x5A, 64);
  ApplyIpsPatch(file, &image);  // closes the file
  // The pointer is taken from image again, not from a copy made earlier, because the patch may
  // have grown the data.
  FreeMemory(image.data);
  // Only the opening mark decides: a patch with broken records still counts as taken.
  return size >= 5 && std::memcmp(data, "PATCH", 5) == 0;
}

std::vector<Bytes> IpsSeeds() {
  // A record is a 3-byte offset, a 2-byte size and the data, high bytes first. Size 0 means a run:
  // a 2-byte length and one value, so offset 60 with length 40 reaches byte 99 of a 64-byte image.
  auto patch = [](const Bytes& records, bool end) {
    Bytes p = {'P', 'A', 'T', 'C', 'H'};
    Append(&p, records);
    if (end) Append(&p, {'E', 'O', 'F'});
    return p;
  };
  return {
      patch({0, 0, 4, 0, 2, 0xAA, 0xBB}, true),
      patch({0, 0, 60, 0, 0, 0, 40, 0x11, 0, 0, 1, 0, 1, 0x22}, true),  // a run that grows the image
      patch({1, 0, 0, 0, 3, 1, 2, 3}, false),                           // far, and no end mark
  };
}

// ---- gzip and zip archives
// ---------------------------------------------------------------------------------

// Byte 0 bit 0: a patch lies beside the file. The rest is the file.
bool RunArchive(const uint8_t* data, size_t size) {
  driver_double::Reset();  // the messages of earlier inputs
  if (size < 1 || !CoreReady()) return false;
  std::string path = FilePath("archive.bin");
  std::string ips = FilePath("archive.ips");
  if (!WriteBytes(path, data + 1, size - 1)) return false;
  // The patch sets the byte at offset 2 to 0x77. Without the bit, a patch file left by an earlier
  // input does not matter, since no patch path is passed.
  if (data[0] & 1) {
    const uint8_t patch[] = {'P', 'A', 'T', 'C', 'H', 0, 0, 2, 0, 1, 0x77, 'E', 'O', 'F'};
    if (!WriteBytes(ips, patch, sizeof patch)) return false;
  }
  GameStream* stream = OpenGameStream(path.c_str(), (data[0] & 1) ? ips.c_str() : nullptr, "rb", nullptr);
  if (!stream) return false;
  // What the loaders do: size, read, seek back, read again.
  uint32_t total = GameStreamSize(stream);
  static uint8_t block[65536];
  uint32_t read = 0;
  // A short block ends the loop, and so does passing the reported size, which bounds the reading
  // even if the stream kept filling blocks.
  while (read <= total && ReadGameStream(block, 1, sizeof block, stream) == sizeof block)
    read += sizeof block;
  SeekGameStream(stream, 0, 0);
  uint32_t word;
  // Results are ignored from here on: a file too short for these reads still counts as taken,
  // because it was opened.
  ReadGameStream32(&word, stream);
  SeekGameStream(stream, 7, 1);
  GetcGameStream(stream);
  CloseGameStream(stream);
  return true;
}

// Covers each container with and without the patch bit: the plain image and the first zip go
// without it, the gzip file and the last zip with it. The last zip holds a single member without a
// game's extension.
std::vector<Bytes> ArchiveSeeds() {
  CoreReady();
  Bytes game = InesImage(0, 1, 1, 0);
  Bytes plain = {0};
  Append(&plain, game);
  Bytes gzip = {1};
  Append(&gzip, Gzipped(game));
  Bytes zip = {0};
  Append(&zip, Zipped({{"a.txt", {'x'}}, {"b.NES", game}}));
  Bytes patchedZip = {1};
  Append(&patchedZip, Zipped({{"only.bin", Bytes(100, 3)}}));
  return {plain, gzip, zip, patchedZip};
}

}  // namespace fuzz
