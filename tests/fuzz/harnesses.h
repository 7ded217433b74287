// One fuzz harness per outside input: a function that feeds arbitrary bytes to the input's
// reader the way the program would, and the seeds it starts from. The libFuzzer entries
// (fuzz_entry.cc, clang only) and the fixed-seed mutation run of every build
// (mutation_test.cpp) share these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

struct Target {
  const char* name;  // null ends the table
  // Feeds one input; true when the reader took it (a game loaded, a movie played ...).
  bool (*run)(const uint8_t* data, size_t size);
  // The seed corpus, made by the project (fixtures, tiny synthetic images, sample files).
  std::vector<Bytes> (*seeds)();
  int mutants;  // how many mutants the fixed-seed run feeds
};

extern const Target kTargets[];
const Target* FindTarget(const std::string& name);

// The harnesses, one per input.
bool RunGame(const uint8_t* data, size_t size);
bool RunBoard(const uint8_t* data, size_t size);
bool RunUnif(const uint8_t* data, size_t size);
bool RunIps(const uint8_t* data, size_t size);
bool RunArchive(const uint8_t* data, size_t size);
bool RunMovie(const uint8_t* data, size_t size);
bool RunRecording(const uint8_t* data, size_t size);
bool RunState(const uint8_t* data, size_t size);
bool RunCheats(const uint8_t* data, size_t size);
bool RunConfig(const uint8_t* data, size_t size);
bool RunMemWatch(const uint8_t* data, size_t size);
bool RunNetplay(const uint8_t* data, size_t size);
bool RunCommandLine(const uint8_t* data, size_t size);
bool RunBotFile(const uint8_t* data, size_t size);
bool RunBotExpression(const uint8_t* data, size_t size);
bool RunMacroFile(const uint8_t* data, size_t size);

std::vector<Bytes> GameSeeds();
std::vector<Bytes> BoardSeeds();
std::vector<Bytes> UnifSeeds();
std::vector<Bytes> IpsSeeds();
std::vector<Bytes> ArchiveSeeds();
std::vector<Bytes> MovieSeeds();
std::vector<Bytes> RecordingSeeds();
std::vector<Bytes> StateSeeds();
std::vector<Bytes> CheatsSeeds();
std::vector<Bytes> ConfigSeeds();
std::vector<Bytes> MemWatchSeeds();
std::vector<Bytes> NetplaySeeds();
std::vector<Bytes> CommandLineSeeds();
std::vector<Bytes> BotFileSeeds();
std::vector<Bytes> BotExpressionSeeds();
std::vector<Bytes> MacroFileSeeds();

// Shared pieces.
// A file in the harnesses' own directory under the test base directory.
std::string FilePath(const std::string& name);
bool WriteBytes(const std::string& path, const uint8_t* data, size_t size);
Bytes ReadBytes(const std::string& path);
// A temporary file holding the bytes, positioned at the start (null on failure).
FILE* BytesFile(const uint8_t* data, size_t size);
// The core started, with the harnesses' directory as its base; the fixture game loaded for
// the inputs that need a running game.
bool CoreReady();
bool FixtureGameLoaded();
// The sound on for one input, so the channel renderers, the expansion chips, the mixer and
// the output filter run: quality choice % 3 (low, high, highest) at one of four rates
// (choice / 3 % 4: 44100, 48000, 96000 and 22050 Hz, each with its own filter set-up) and
// one of three volumes (choice / 12 % 3: 100, 150 and 0 percent).
void SoundOn(uint32_t choice);
// What the movie dialogs read of a movie file (GetMovieInfo).
void ReadMovieInfo(const std::string& path);
// Closes the game, turns the sound off (at the default volume) and removes the files a
// closed game leaves (battery saves, changed disks, cheat files), so no input sees what an
// earlier one left.
void CloseAndForget();

}  // namespace fuzz
