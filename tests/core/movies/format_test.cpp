// The movie file: header layout, the event coding written and read, the game name moved
// within the header, and version 1 files.
#include <cstring>

#include "movie_fixture.h"

using namespace movie_test;

namespace {

Bytes InputOf(const Bytes& file) {
  if (file.size() < 52) return {};
  uint32_t offset = LoadLe32(&file[28]);
  uint32_t length = LoadLe32(&file[20]);
  if (offset > file.size() || length > file.size() - offset) return {};
  return Bytes(file.begin() + offset, file.begin() + offset + length);
}

void SetPads(uint32_t pads, int frames) {
  Pads = pads;
  rom_harness::RunFrames(frames);
}

}  // namespace

TEST_F(MovieTest, HeaderLayout) {
  std::string path = PathIn("layout.zlm");
  std::string longAuthor(600, 'x');
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_POWER, "Author \xE2\x9C\x93"), 1);
  RunScripted(0, 10);
  StopMovie();
  Bytes f = ReadFile(path);
  ASSERT_GE(f.size(), 100u);
  EXPECT_EQ(0, std::memcmp(f.data(), "ZLM\x1A", 4));
  EXPECT_EQ(LoadLe32(&f[4]), 2u);
  EXPECT_EQ(f[8], (PalEmulation ? 0x04 : 0) | 0x12);  // power-on becomes bit 1; this recorder
  EXPECT_EQ(f[9] | f[10] | f[11], 0);
  EXPECT_EQ(LoadLe32(&f[12]), 10u);
  EXPECT_EQ(LoadLe32(&f[16]), 0u);
  uint32_t stateOffset = LoadLe32(&f[24]);
  uint32_t inputOffset = LoadLe32(&f[28]);
  EXPECT_EQ(stateOffset % 4, 0u);
  EXPECT_EQ(inputOffset % 4, 0u);
  EXPECT_EQ(LoadLe32(&f[20]), f.size() - inputOffset);
  EXPECT_EQ(0, std::memcmp(&f[32], CurrentGame->md5, 16));
  EXPECT_EQ(LoadLe32(&f[48]), 9816u);
  const char texts[] = "states_machine\0Author \xE2\x9C\x93";
  ASSERT_GT(stateOffset, 52 + sizeof texts);
  EXPECT_EQ(0, std::memcmp(&f[52], texts, sizeof texts));
  for (uint32_t i = 52 + sizeof texts; i < stateOffset; i++) EXPECT_EQ(f[i], 0) << i;
  ASSERT_LT(stateOffset + 4, f.size());
  EXPECT_EQ(0, std::memcmp(&f[stateOffset], "ZLS\xFF", 4));
  EXPECT_EQ(f[inputOffset], 0x82);  // the power-on is the first event

  // An author beyond 511 bytes is cut to 511.
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, longAuthor.c_str()), 1);
  StopMovie();
  f = ReadFile(path);
  ASSERT_GT(f.size(), 52u + 15 + 512);
  EXPECT_EQ(f[52 + 15 + 511], 0);
  EXPECT_EQ(f[52 + 15 + 510], 'x');
}

// What each frame's pads and commands become in the input data.
TEST_F(MovieTest, EventsAreWrittenAsTheCodingSays) {
  std::string path = PathIn("events.zlm");
  Pads = 0;
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  SetPads(0x00000001, 3);  // pad 1 A: toggle 0, no delta; then two frames without change
  SetPads(0x00000007, 1);  // two buttons in one frame: the first carries the delta 3
  SetPads(0x04800007, 1);  // pad 3 bit 7, pad 4 bit 2
  SetPads(0x04800007, 300);
  ResetConsole();  // a command with a two-byte delta (301 frames)
  MovieEventDelta = kMovieDeltaMax - 1;
  SetPads(0x04800007, 2);  // the delta field is full: an empty command carries the frames
  StopMovie();             // the closing empty command counts the last frame
  Bytes expected = {0x00, 0x21, 0x03, 0x02, 0x37, 0x01, 0x1A, 0xC1, 0x2D, 0x01,
                    0xE0, 0xFF, 0xFF, 0xFF, 0xA0, 0x01};
  EXPECT_EQ(InputOf(ReadFile(path)), expected);
}

// Hand-made input data read back: toggles at their frames, a one-byte zero delta followed
// by its higher byte, and the end of the data ending the replay.
TEST_F(MovieTest, EventsAreReadAsTheCodingSays) {
  std::string path = PathIn("decode.zlm");
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  StopMovie();
  Bytes f = ReadFile(path);
  uint32_t inputOffset = LoadLe32(&f[28]);
  f.resize(inputOffset);
  Bytes events = {0x00, 0x21, 0x02, 0x20, 0x00, 0x01, 0x08 | 0x06, 0xA0, 0x03};
  f.insert(f.end(), events.begin(), events.end());
  StoreLe32(&f[20], uint32_t(events.size()));
  ASSERT_TRUE(WriteFile(path, f));

  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1);
  struct Step {
    int frames;
    uint32_t pads;
  } steps[] = {{1, 0x01}, {1, 0x01}, {1, 0x03}, {255, 0x03}, {1, 0x4002}, {2, 0x4002}};
  int frame = 0;
  for (const Step& s : steps) {
    RunReplay(s.frames);
    frame += s.frames;
    EXPECT_EQ(MovieLastPads, s.pads) << "frame " << frame;
  }
  EXPECT_LT(GetMovieMode(), 0);
  RunReplay(1);
  EXPECT_EQ(GetMovieMode(), 0);
  EXPECT_EQ(GetMovieFrameCount(), 261u);  // the due closing event ends it before counting
}

// A game name of another length moves the state and input behind it; the offsets follow
// and the movie still replays.
TEST_F(MovieTest, AGameNameOfAnotherLengthMovesTheRestOfTheFile) {
  for (const char* name : {"states_machine_renamed", "sm"}) {
    SCOPED_TRACE(name);
    std::string path = PathIn("renamed.zlm");
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("states_machine.nes")), nullptr);
    BindPads();
    ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, "a"), 1);
    Prints recorded = RunScripted(0, 20);
    Bytes before = ReadFile(path);
    uint32_t stateBefore = LoadLe32(&before[24]);
    std::snprintf(GameBaseName, sizeof GameBaseName, "%s", name);
    UpdateMovieHeader();
    recorded = Join(recorded, RunScripted(20, 20));
    StopMovie();
    Bytes f = ReadFile(path);
    int32_t shift = int32_t(std::strlen(name)) - int32_t(std::strlen("states_machine"));
    EXPECT_EQ(LoadLe32(&f[24]), uint32_t(int32_t(stateBefore) + shift));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[52])), name);
    EXPECT_EQ(0, std::memcmp(&f[LoadLe32(&f[24])], "ZLS\xFF", 4));

    ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1) << JoinedErrors();
    EXPECT_EQ(RunReplay(40), recorded);
    StopMovie();
  }
}

TEST_F(MovieTest, VersionOneFilesPlayAndDescribeThemselves) {
  std::string recordedPath = PathIn("v2.zlm");
  ASSERT_EQ(RecordMovie(recordedPath.c_str(), MOVIE_START_NOW, nullptr), 1);
  Prints recorded = RunScripted(0, 40);
  StopMovie();
  Bytes v2 = ReadFile(recordedPath);
  uint32_t stateOffset = LoadLe32(&v2[24]);
  uint32_t inputOffset = LoadLe32(&v2[28]);

  // Header to offset 32, then the author in UTF-16LE ("Zoë" and a character beyond 16 bits).
  Bytes v1(v2.begin(), v2.begin() + 32);
  StoreLe32(&v1[4], 1);
  v1[8] = 0;  // an older recorder
  const uint16_t author[] = {'Z', 'o', 0x00EB, 0xD83D, 0xDE00, 0};
  for (uint16_t c : author) v1.push_back(uint8_t(c)), v1.push_back(uint8_t(c >> 8));
  while (v1.size() % 4) v1.push_back(0);
  StoreLe32(&v1[24], uint32_t(v1.size()));
  v1.insert(v1.end(), v2.begin() + stateOffset, v2.begin() + inputOffset);
  StoreLe32(&v1[28], uint32_t(v1.size()));
  v1.insert(v1.end(), v2.begin() + inputOffset, v2.end());
  std::string path = PathIn("v1.zlm");
  ASSERT_TRUE(WriteFile(path, v1));

  char name[32] = "junk";
  char text[64] = "junk";
  MovieInfo info{};
  info.romName = name;
  info.romNameSize = sizeof name;
  info.author = text;
  info.authorSize = sizeof text;
  ASSERT_EQ(GetMovieInfo(path.c_str(), &info), 1);
  EXPECT_EQ(info.version, 1);
  EXPECT_EQ(info.frameCount, 40u);
  EXPECT_EQ(info.md5Valid, 0);
  EXPECT_EQ(info.emulatorVersion, 0u);
  EXPECT_EQ(std::string(name), "");
  EXPECT_EQ(std::string(text), "Zo\xC3\xAB\xF0\x9F\x98\x80");

  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1) << JoinedErrors();
  EXPECT_EQ(MovieCompatMode, 1);
  EXPECT_EQ(RunReplay(40), recorded);
}

// A movie of an older recorder whose embedded state has no sound section says so (the
// replay dialog then asks for the missing numbers); the movie as recorded has the section.
TEST_F(MovieTest, InfoTellsWhetherTheEmbeddedStateLacksTheSoundSection) {
  std::string path = PathIn("nosound.zlm");
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  RunScripted(0, 10);
  StopMovie();
  MovieInfo info{};
  ASSERT_EQ(GetMovieInfo(path.c_str(), &info), 1);
  EXPECT_EQ(info.soundSectionMissing, 0);

  Bytes f = ReadFile(path);
  uint32_t stateOffset = LoadLe32(&f[24]);
  uint32_t inputOffset = LoadLe32(&f[28]);
  Bytes stripped(f.begin(), f.begin() + stateOffset + 16);
  for (size_t pos = stateOffset + 16; pos + 5 <= inputOffset;) {
    uint32_t length = LoadLe32(&f[pos + 1]);
    if (f[pos] != 5)
      stripped.insert(stripped.end(), f.begin() + long(pos), f.begin() + long(pos + 5 + length));
    pos += 5 + length;
  }
  StoreLe32(&stripped[stateOffset + 4], uint32_t(stripped.size() - stateOffset - 16));
  while (stripped.size() % 4) stripped.push_back(0);
  StoreLe32(&stripped[28], uint32_t(stripped.size()));
  stripped.insert(stripped.end(), f.begin() + inputOffset, f.end());
  stripped[8] &= uint8_t(~MOVIE_THIS_RECORDER);
  ASSERT_TRUE(WriteFile(path, stripped));
  info = MovieInfo{};
  ASSERT_EQ(GetMovieInfo(path.c_str(), &info), 1);
  EXPECT_EQ(info.soundSectionMissing, 1);
  EXPECT_EQ(info.flags & MOVIE_THIS_RECORDER, 0);

  // While the dialog scans without reading the states, nothing is known to be missing.
  StateValidationOff = 1;
  info = MovieInfo{};
  EXPECT_EQ(GetMovieInfo(path.c_str(), &info), 1);
  EXPECT_EQ(info.soundSectionMissing, 0);
  StateValidationOff = 0;
}
