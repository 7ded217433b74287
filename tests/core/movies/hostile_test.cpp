// Movie files are outside input: cut or tampered files give a clear message and no movie,
// never a read past what the file holds; an old movie is replaced only by a complete new
// one; names handed to the converter's command line cannot change the command.
#include <cstring>
#include <random>

#include "movie_fixture.h"

using namespace movie_test;

namespace {

Bytes RecordSample(const std::string& path) {
  if (RecordMovie(path.c_str(), MOVIE_START_NOW, "sample") != 1) return {};
  RunScripted(0, 30);
  StopMovie();
  return ReadFile(path);
}

// Plays whatever the file is for a few frames and asks for its information.
int32_t TryFile(const std::string& path) {
  int32_t played = PlayMovie(path.c_str(), 1, 0);
  if (played) RunReplay(40);
  StopMovie();
  char name[8], text[8];
  MovieInfo info{};
  info.romName = name;
  info.romNameSize = sizeof name;
  info.author = text;
  info.authorSize = sizeof text;
  GetMovieInfo(path.c_str(), &info);
  return played;
}

}  // namespace

TEST_F(MovieTest, DamagedHeadersAreRefusedWithAMessage) {
  std::string samplePath = PathIn("sample.zlm");
  Bytes sample = RecordSample(samplePath);
  ASSERT_GT(sample.size(), 100u);
  uint32_t stateOffset = LoadLe32(&sample[24]);
  uint32_t inputOffset = LoadLe32(&sample[28]);
  struct Case {
    const char* what;
    uint32_t offset;
    uint32_t value;
  } cases[] = {
      {"input length beyond the file", 20, 0xFFFFFFFFu},
      {"input length one too many", 20, uint32_t(sample.size() - inputOffset + 1)},
      {"state offset beyond the file", 24, 0xFFFFFFF0u},
      {"state offset inside the fixed header", 24, 8},
      {"input before the state", 28, stateOffset - 4},
      {"input offset beyond the file", 28, uint32_t(sample.size() + 1)},
  };
  std::string path = PathIn("damaged.zlm");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes f = sample;
    StoreLe32(&f[c.offset], c.value);
    ASSERT_TRUE(WriteFile(path, f));
    driver_double::Reset();
    EXPECT_EQ(TryFile(path), 0);
    EXPECT_EQ(GetMovieMode(), 0);
    EXPECT_NE(JoinedErrors().find("is damaged"), std::string::npos) << JoinedErrors();
  }
  // Another magic or version is not a movie: ignored without a message.
  for (uint32_t offset : {0u, 4u}) {
    Bytes f = sample;
    f[offset] ^= 0x40;
    ASSERT_TRUE(WriteFile(path, f));
    driver_double::Reset();
    EXPECT_EQ(TryFile(path), 0);
    EXPECT_TRUE(driver_double::ErrorBoxes.empty()) << JoinedErrors();
  }
}

// Cut at every length and tampered with at random, a movie never makes the replay read
// outside the file (the sanitizer builds watch every access).
TEST_F(MovieTest, TruncatedAndMutatedFilesAreSafe) {
  std::string samplePath = PathIn("sample.zlm");
  Bytes sample = RecordSample(samplePath);
  ASSERT_GT(sample.size(), 100u);
  uint32_t stateOffset = LoadLe32(&sample[24]);
  uint32_t inputOffset = LoadLe32(&sample[28]);
  std::string path = PathIn("cut.zlm");
  std::vector<size_t> cuts = {0, 3, 4, 8, 20, 31, 32, 51, 52, 60, stateOffset, stateOffset + 5u,
                              stateOffset + 200u, inputOffset - 1u, inputOffset, inputOffset + 1u, sample.size() - 1};
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    ASSERT_TRUE(WriteFile(path, Bytes(sample.begin(), sample.begin() + long(cut))));
    // The header claims more than any cut file holds.
    EXPECT_EQ(TryFile(path), 0);
  }
  // Names and input data that never end, and random damage anywhere.
  Bytes endless = sample;
  std::memset(&endless[52], 'A', stateOffset - 52);
  std::memset(&endless[inputOffset], 0x7F, endless.size() - inputOffset);
  ASSERT_TRUE(WriteFile(path, endless));
  TryFile(path);
  std::mt19937 random(1234);
  for (int i = 0; i < 60; i++) {
    Bytes f = sample;
    for (int k = 0; k < 4; k++) {
      size_t at = random() % 3 == 0 ? random() % 52 : random() % f.size();
      f[at] = uint8_t(random());
    }
    ASSERT_TRUE(WriteFile(path, f));
    TryFile(path);
    EXPECT_EQ(GetMovieMode(), 0);
  }
}

// A state's movie data claiming more than the file holds fails the load.
TEST_F(MovieTest, AStateWhoseMovieDataRunsPastTheFileFailsToLoad) {
  std::string path = PathIn("rw.zlm");
  std::string state = PathIn("rw.zls");
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  RunScripted(0, 20);
  ASSERT_EQ(SaveState(state.c_str()), 1);
  Bytes s = ReadFile(state);
  for (size_t pos = 16; pos + 5 <= s.size();) {
    uint32_t length = LoadLe32(&s[pos + 1]);
    if (s[pos] == 7) {
      s.resize(pos + 5 + length / 2);  // the file ends inside the movie data
      break;
    }
    pos += 5 + length;
  }
  ASSERT_TRUE(WriteFile(state, s));
  EXPECT_EQ(LoadState(state.c_str()), 0);
  EXPECT_EQ(MovieRerecords, 0u);
  EXPECT_GT(GetMovieMode(), 0);
}

TEST_F(MovieTest, RecordingOverAMovieKeepsItUntilTheNewOneStands) {
  std::string path = PathIn("keep.zlm");
  Bytes old = RecordSample(path);
  ASSERT_FALSE(old.empty());
  // The temporary file cannot be made: the old movie stays whole.
  std::error_code ec;
  std::filesystem::create_directories(path + ".tmp", ec);
  driver_double::Reset();
  EXPECT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 0);
  EXPECT_EQ(GetMovieMode(), 0);
  EXPECT_EQ(ReadFile(path), old);
  EXPECT_FALSE(driver_double::ErrorBoxes.empty());
  std::filesystem::remove_all(path + ".tmp", ec);
  // Once it can, the new movie replaces the old one and no temporary file stays behind.
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  RunScripted(0, 5);
  StopMovie();
  EXPECT_NE(ReadFile(path), old);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(MovieTest, ForeignMovieNamesThatCannotBeQuotedAreRefused) {
  char out[kPathBufferSize];
  std::string plain = PathIn("plain.zlm");
  EXPECT_EQ(ConvertForeignMovie(plain.c_str(), out), plain.c_str());
  for (const char* name : {"a\"b.fmv", "a\tb.nmv", "a\x7F.vmv"}) {
    SCOPED_TRACE(name);
    std::string path = PathIn(name);
    driver_double::Reset();
    EXPECT_EQ(ConvertForeignMovie(path.c_str(), out), path.c_str());
    EXPECT_NE(JoinedErrors().find("cannot be passed to the converter"), std::string::npos) << JoinedErrors();
  }
  // No converter beside the program: reported once, and the movie is not played.
  std::string foreign = PathIn("other (U).fmv");
  ASSERT_TRUE(WriteFile(foreign, Bytes(64, 0)));
  driver_double::Reset();
  EXPECT_EQ(PlayMovie(foreign.c_str(), 1, 0), 0);
  EXPECT_NE(JoinedErrors().find("Filmshift not found"), std::string::npos) << JoinedErrors();
  driver_double::Reset();
  EXPECT_EQ(ConvertForeignMovie(foreign.c_str(), out), foreign.c_str());
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
}

// The converter runs without a command interpreter, from its absolute path under the base
// directory; every value is quoted, so names the interpreter would act on pass unchanged, and
// a value's trailing backslashes are doubled so they cannot escape its closing quote.
TEST_F(MovieTest, ConverterCommandLineNamesTheConverterUnderTheBaseDirectory) {
  struct Case {
    int32_t syncGiven, from, offset, pal;
    const char* gamePath;
    const char* expected;
  };
  const Case cases[] = {
      {0, 0, 5, 0, "",
       "\"C:\\Emu Dir\\util\\filmshift\\filmshift.exe\" -sromname=\"(unknown)\" -s -o 5 -spal=0 -szelvver=2 "
       "\"D:\\m\\a&b %PATH% ^!.nmv\" \"D:\\m\\a&b %PATH% ^!-autoconverted.zlm\" "},
      {1, 3, 7, 1, "C:\\games\\",
       "\"C:\\Emu Dir\\util\\filmshift\\filmshift.exe\" -smd5=\"C:\\games\\\\\" -sromname=\"Pac (MAYBE)\" -s "
       "-o 3:7 -spal=1 -szelvver=2 \"D:\\m\\a&b %PATH% ^!.nmv\" \"D:\\m\\a&b %PATH% ^!-autoconverted.zlm\" "},
  };
  std::string base = GetBaseDir();
  SetBaseDir("C:\\Emu Dir");
  int32_t keepGiven = MovieSyncGiven, keepFrom = MovieSyncFrom, keepOffset = MovieSyncOffset;
  int32_t keepPal = PalEmulation;
  std::string keepGamePath = GamePath, keepBaseName = GameBaseName;
  std::snprintf(GameBaseName, sizeof GameBaseName, "Pac");
  for (const Case& c : cases) {
    MovieSyncGiven = c.syncGiven, MovieSyncFrom = c.from, MovieSyncOffset = c.offset;
    PalEmulation = c.pal;
    std::snprintf(GamePath, sizeof GamePath, "%s", c.gamePath);
    char command[kPathBufferSize * 6];
    ASSERT_EQ(BuildConverterCommandLine(command, sizeof command, "D:\\m\\a&b %PATH% ^!.nmv",
                                        "D:\\m\\a&b %PATH% ^!-autoconverted.zlm", 2),
              1);
    EXPECT_STREQ(command, c.expected);
  }
  char small[40];
  EXPECT_EQ(BuildConverterCommandLine(small, sizeof small, "x.fmv", "x-autoconverted.zlm", 1), 0);
  EXPECT_STREQ(small, "");
  MovieSyncGiven = keepGiven, MovieSyncFrom = keepFrom, MovieSyncOffset = keepOffset;
  PalEmulation = keepPal;
  std::snprintf(GamePath, sizeof GamePath, "%s", keepGamePath.c_str());
  std::snprintf(GameBaseName, sizeof GameBaseName, "%s", keepBaseName.c_str());
  SetBaseDir(base.c_str());
}
