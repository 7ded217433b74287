// Harnesses of the inputs besides game files: movies, save states, cheat files, the
// configuration file, the memory-watch list, the netplay server's bytes and the command line.
#include <algorithm>
#include <cstring>
#include <functional>

#include "core/cheats/cheats.h"
#include "core/machine/helpers.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/netplay/fake_peer.h"
#include "core/netplay/netplay.h"
#include "core/states/save_state.h"
#include "drivers/common/settings/command_line.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/tool_windows/memwatch.h"
#include "harnesses.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace fuzz {

namespace {

// The fixture game loaded afresh, so no input sees what an earlier one did.
bool LoadFixtureGame() {
  // A false result means the core or the fixture is not there, and the callers then give up before
  // touching any game state.
  if (!CoreReady()) return false;
  CloseAndForget();
  return rom_harness::Load(test_roms::FixturePath("states_machine.nes")) != nullptr;
}

// Takes the current file position as the length, so it must be called while the file still stands
// at the end of what was written. A failed ftell, an empty file and a short read all give an empty
// result.
Bytes FileBytes(FILE* file) {
  Bytes bytes;
  long end = std::ftell(file);
  if (end <= 0) return bytes;
  bytes.resize(size_t(end));
  std::rewind(file);
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
  return bytes;
}

// Needs a loaded game. The result is empty when no temporary file opens or the save does not
// return 1.
Bytes SavedState() {
  Bytes state;
  if (FILE* file = std::tmpfile()) {
    if (SaveStateFile(file) == 1) state = FileBytes(file);
    std::fclose(file);
  }
  return state;
}

// Fills the whole buffer with the first byte, then copies the rest over it from index 1:
// Prefixed(1, {7, 8}) gives {1, 7, 8}.
Bytes Prefixed(uint8_t first, const Bytes& rest) {
  Bytes out(rest.size() + 1, first);
  std::copy(rest.begin(), rest.end(), out.begin() + 1);
  return out;
}

// Stops at the first NUL, so seeds with NULs inside are built from their arrays with sizeof
// instead.
Bytes Text(const char* text) { return Bytes(text, text + std::strlen(text)); }

}  // namespace

// ---- Movies: the loader and the information reader ------------------------------------------

// The size chooses the sound.
bool RunMovie(const uint8_t* data, size_t size) {
  if (!LoadFixtureGame()) return false;
  std::string path = FilePath("movie.zlm");
  if (!WriteBytes(path, data, size)) return false;
  SoundOn(uint32_t(size));
  bool played = PlayMovie(path.c_str(), 1, 0) == 1;
  if (played) rom_harness::RunFrames(4);
  StopMovie();
  ReadMovieInfo(path);
  CloseAndForget();
  return played;
}

void ReadMovieInfo(const std::string& path) {
  char name[64], author[64];
  MovieInfo info{};
  info.romName = name;
  info.romNameSize = sizeof name;
  info.author = author;
  info.authorSize = sizeof author;
  GetMovieInfo(path.c_str(), &info);
}

// A version-1 movie made of a version-2 one: the header up to offset 32 with version 1, the
// author in UTF-16LE, then the same state and input.
static Bytes VersionOneMovie(const Bytes& v2, uint8_t flags, const std::vector<uint16_t>& author) {
  if (v2.size() < kMovieHeaderFixedSize) return {};
  uint32_t stateOffset = LoadLe32(&v2[24]), inputOffset = LoadLe32(&v2[28]);
  if (stateOffset > inputOffset || inputOffset > v2.size()) return {};
  Bytes v1(v2.begin(), v2.begin() + kMovieHeaderV1Size);
  StoreLe32(&v1[4], 1);
  v1[8] = flags;
  for (uint16_t c : author) v1.push_back(uint8_t(c)), v1.push_back(uint8_t(c >> 8));
  v1.insert(v1.end(), {0, 0});
  while (v1.size() % 4) v1.push_back(0);
  StoreLe32(&v1[24], uint32_t(v1.size()));
  v1.insert(v1.end(), v2.begin() + stateOffset, v2.begin() + inputOffset);
  StoreLe32(&v1[28], uint32_t(v1.size()));
  v1.insert(v1.end(), v2.begin() + inputOffset, v2.end());
  return v1;
}

std::vector<Bytes> MovieSeeds() {
  std::vector<Bytes> seeds;
  for (uint8_t start : {MOVIE_START_NOW, MOVIE_START_RESET}) {
    if (!LoadFixtureGame()) break;
    std::string path = FilePath("seed.zlm");
    if (RecordMovie(path.c_str(), start, "seed") != 1) continue;
    rom_harness::RunFrames(6);
    StopMovie();
    seeds.push_back(ReadBytes(path));
  }
  CloseAndForget();
  if (seeds.size() == 2) {
    // Version 1: an older recorder's (no recorder flag) with a character beyond 16 bits, and
    // one from a reset with an unpaired surrogate.
    seeds.push_back(VersionOneMovie(seeds[0], 0, {'Z', 'o', 0x00EB, 0xD83D, 0xDE00}));
    seeds.push_back(VersionOneMovie(seeds[1], MOVIE_FROM_RESET | MOVIE_THIS_RECORDER, {0xDC00, 'x', 0xD800}));
  }
  return seeds;
}

// ---- Save states --------------------------------------------------------------------------------

// Byte 0 bit 0 picks the validating load, bits 1-7 the sound; the rest is the state.
bool RunState(const uint8_t* data, size_t size) {
  if (size < 1 || !LoadFixtureGame()) return false;
  SoundOn(data[0] >> 1);
  FILE* file = BytesFile(data + 1, size - 1);
  if (!file) return false;
  bool loaded = LoadStateFile(file, (data[0] & 1) ? STATE_LOAD_VALIDATE : STATE_LOAD_PLAIN) == 1;
  std::fclose(file);
  // Run what was loaded: restored values are used as indexes and loop bounds.
  rom_harness::RunFrames(1);
  CloseAndForget();
  return loaded;
}

std::vector<Bytes> StateSeeds() {
  std::vector<Bytes> seeds;
  if (LoadFixtureGame()) {
    rom_harness::RunFrames(5);
    Bytes state = SavedState();
    // The plain and the validating load at low quality, then at high and highest.
    seeds = {Prefixed(0, state), Prefixed(1, state), Prefixed(1 << 1, state), Prefixed(2 << 1 | 1, state)};
  }
  CloseAndForget();
  return seeds;
}

// ---- Cheat files --------------------------------------------------------------------------------

bool RunCheats(const uint8_t* data, size_t size) {
  if (!LoadFixtureGame()) return false;
  FILE* file = BytesFile(data, size);
  if (!file) return false;
  LoadCheats(file);
  std::fclose(file);
  int count = 0;
  // Counts the entries through the user pointer; the comma expression bumps the counter and
  // returns 1. The count must be taken before FlushCheats empties the list.
  ListCheats([](char*, uint32_t, uint8_t, int32_t, int32_t, int32_t,
                void* user) { return ++*static_cast<int*>(user), 1; },
             &count);
  rom_harness::RunFrames(1);  // the cheats applied
  if (FILE* out = std::tmpfile()) {
    FlushCheats(out, 0);  // written back, and the list emptied
    std::fclose(out);
  }
  // Still needed when no temporary file could be opened, as FlushCheats has not run then.
  FreeCheatList();
  CloseAndForget();
  return count > 0;
}

// The second text holds the odd shapes: an empty field, a three-digit address, letters that are
// not hex digits and blank lines.
std::vector<Bytes> CheatsSeeds() {
  return {Text("SC:8000:05:ff:Lives\n0300:63:Power\n:07ff:00:\nS9001:c8:Jump high\nC6000:01:02:Both\n"),
          Text("0300::05:Name\n300:05:Name\nzz:qq:broken\nC0302:05:Name\n\n")};
}

// ---- The configuration file ------------------------------------------------------------------------

bool RunConfig(const uint8_t* data, size_t size) {
  driver_double::Reset();  // the messages of earlier inputs
  if (!CoreReady()) return false;
  std::string path = FilePath("zelv98.cfg");
  if (!WriteBytes(path, data, size)) return false;
  // Reset before reading so that settings the file leaves out do not keep values from an earlier
  // input; the reset after validation does the same for whatever runs next.
  ResetSettings();
  ReadMainConfig(path.c_str());
  ValidateSettings();
  ResetSettings();
  // Tells only that the input was not empty, not that the file was accepted.
  return size > 0;
}

std::vector<Bytes> ConfigSeeds() {
  std::vector<Bytes> seeds;
  if (!CoreReady()) return seeds;
  std::string path = FilePath("seed.cfg");
  ResetSettings();
  if (WriteMainConfig(path.c_str()) == 1) seeds.push_back(ReadBytes(path));
  // The string records too.
  const char record[] = "gfsdir\0\4\0\0\0abc\0\"odmisc\"\0\3\0\0\0C:\\";
  // Each record is a name with its NUL, a four-byte count with the low byte first, then that many
  // bytes: 4 covers "abc" and its NUL, 3 covers the drive path. The - 1 drops the NUL the compiler
  // adds to the literal.
  seeds.push_back(Bytes(record, record + sizeof record - 1));
  ResetSettings();
  return seeds;
}

// ---- The memory-watch list ---------------------------------------------------------------------------

bool RunMemWatch(const uint8_t* data, size_t size) {
  driver_double::Reset();  // the messages of earlier inputs
  if (!CoreReady()) return false;
  std::string path = FilePath("watch.txt");
  if (!WriteBytes(path, data, size)) return false;
  bool read = ReadMemWatchList(path.c_str()) == 1;
  // Every row as the window shows it, which parses its address.
  char value[kWatchValueSize * 2];
  for (int row = 0; row < kWatchRows; row++)
    FormatWatchValue(value, WatchAddressTexts[row], [](uint16_t address) { return uint8_t(address); });
  return read;
}

std::vector<Bytes> MemWatchSeeds() {
  return {Text("x07F0 lives|left\n| a|b\n| |\n!0010 |\n"), Text("0300 hp\n1FFF x\nzzzz y\n")};
}

// ---- Netplay: the server's bytes through the scripted peer ---------------------------------------------

// Byte 0: bits 0-1 the local players less one, bits 2-3 the divisor less one; the rest is
// what the server sends.
bool RunNetplay(const uint8_t* data, size_t size) {
  if (size < 1 || !LoadFixtureGame()) return false;
  fake_peer::Install();
  fake_peer::Raw(Bytes(data + 1, data + size));
  int divisor = 1 + (data[0] >> 2 & 3);
  StartNetplay(1 + (data[0] & 3), divisor);
  int exchanges = 0;
  for (; exchanges < 32 * divisor && NetplayActive && fake_peer::ReadAt < fake_peer::ToClient.size();
       exchanges++) {
    uint8_t pads[4] = {uint8_t(exchanges), 0, 0, 0};
    NetplayExchange(pads);
  }
  bool active = NetplayActive != 0;
  if (NetplayActive) StopNetplay();
  UseDriverNetplayLink();
  rom_harness::RunFrames(1);  // whatever state or cheats arrived
  CloseAndForget();
  return active;
}

std::vector<Bytes> NetplaySeeds() {
  std::vector<Bytes> seeds;
  if (!LoadFixtureGame()) return seeds;
  rom_harness::RunFrames(3);
  Bytes state = SavedState();
  // Two players every frame, one player every third frame, four players every second frame.
  auto script = [](uint8_t setup, const std::function<void()>& make) {
    fake_peer::Install();
    make();
    Bytes bytes = Prefixed(setup, fake_peer::ToClient);
    UseDriverNetplayLink();
    return bytes;
  };
  seeds.push_back(script(0x01, [] {
    fake_peer::Block(0x11, 0x22, 0x33, 0x44, 0);
    fake_peer::Block(0, 0, 0, 0, 3);  // a simple command
    fake_peer::Block(0x55, 0x66, 0x77, 0x88, 0);
  }));
  seeds.push_back(script(0x08, [&] {
    Bytes payload = fake_peer::Pack(state);
    fake_peer::LengthBlock(uint32_t(payload.size()), NETPLAY_CMD_STATE);
    fake_peer::Raw(payload);
    fake_peer::Block(1, 2, 3, 4, 0);
  }));
  seeds.push_back(script(0x07, [] {
    Bytes payload = fake_peer::Pack(Text("0300:63:Power\n"));
    fake_peer::LengthBlock(uint32_t(payload.size()), NETPLAY_CMD_CHEATS);
    fake_peer::Raw(payload);
    Bytes chat = Text("hello");
    fake_peer::LengthBlock(uint32_t(chat.size()), NETPLAY_CMD_CHAT);
    fake_peer::Raw(chat);
    fake_peer::Block(0, 0, 0, 0, NETPLAY_CMD_REQUEST);
    fake_peer::Block(0, 0, 0, 0, 0);
  }));
  CloseAndForget();
  return seeds;
}

// ---- The command line ---------------------------------------------------------------------------------

// The bytes are the arguments, each ended by a NUL (the last one need not be).
bool RunCommandLine(const uint8_t* data, size_t size) {
  driver_double::Reset();  // the messages of earlier inputs
  if (!CoreReady()) return false;
  std::vector<std::string> words = {"zelvar.exe"};
  std::string word;
  // The limit counts the program name, so at most 64 words come out and the rest of a longer input
  // is ignored.
  for (size_t i = 0; i < size && words.size() < 64; i++) {
    if (data[i]) {
      word += char(data[i]);
    } else {
      // Two NULs in a row give an empty argument here; an empty word at the very end is not added.
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  // The pointers are collected only once the list is complete, because a growing vector moves its
  // strings and would leave earlier pointers dangling.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  // Ends the array as main's argv ends; the count passed below leaves it out.
  argv.push_back(nullptr);
  ResetSettings();
  const char* game = ParseCommandLine(int(words.size()), argv.data());
  ValidateSettings();
  ResetSettings();
  return game != nullptr;
}

std::vector<Bytes> CommandLineSeeds() {
  // The NUL is spelled \000 before a digit because \01 would be a single character of value 1. The
  // bytes split into -pal, 1, -gg, 1, -no8lim, 0 and game.nes, the last without a NUL.
  const char a[] = "-pal\0001\0-gg\0001\0-no8lim\0000\0game.nes";
  const char b[] = "-clipsides\0001\0-nothrottle\0001\0-noicon\0001\0-fcexp\0x\0C:\\games\\a.nes";
  return {Bytes(a, a + sizeof a - 1), Bytes(b, b + sizeof b - 1)};
}

}  // namespace fuzz
