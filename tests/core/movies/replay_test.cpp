// Recording and replaying: a replay runs the machine exactly as the recording did, from
// power-on or from the moment recording began; states taken during a movie rerecord in
// read-and-write mode and only move the position when read-only.
#include "movie_fixture.h"

using namespace movie_test;

TEST_F(MovieTest, ReplayFromPowerOnMatchesTheRecording) {
  std::string path = PathIn("power.zlm");
  rom_harness::RunFrames(33);  // the recording must not depend on what ran before
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_POWER, "tester"), 1) << JoinedErrors();
  Prints recorded = RunScripted(0, 240);
  StopMovie();

  rom_harness::RunFrames(17);
  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1) << JoinedErrors();
  EXPECT_LT(GetMovieMode(), 0);
  EXPECT_EQ(RunReplay(240), recorded);
  EXPECT_EQ(GetMovieFrameCount(), 240u);
  // The closing event ends the replay on the next frame.
  rom_harness::RunFrames(1);
  EXPECT_EQ(GetMovieMode(), 0);
}

TEST_F(MovieTest, ReplayFromTheMomentRecordingBeganMatches) {
  std::string path = PathIn("now.zlm");
  RunScripted(0, 77, 3);
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  Prints recorded = RunScripted(77, 200);
  StopMovie();

  RunScripted(0, 50, 9);  // somewhere else entirely
  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1) << JoinedErrors();
  EXPECT_EQ(RunReplay(200), recorded);
}

TEST_F(MovieTest, LoadingAStateWhileRecordingRerecordsFromItsPosition) {
  std::string path = PathIn("rerecord.zlm");
  std::string state = PathIn("at60.zls");
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  Prints first = RunScripted(0, 60);
  ASSERT_EQ(SaveState(state.c_str()), 1);
  RunScripted(60, 60);  // the branch that is thrown away

  ASSERT_EQ(LoadState(state.c_str()), 1);
  EXPECT_GT(GetMovieMode(), 0);
  EXPECT_EQ(MovieRerecords, 1u);
  EXPECT_EQ(GetMovieFrameCount(), 60u);
  // Under external input the load is the driving program's and counts no rerecord.
  SetBotInputEnabled(1);
  ASSERT_EQ(LoadState(state.c_str()), 1);
  SetBotInputEnabled(0);
  EXPECT_EQ(MovieRerecords, 1u);

  Prints second = RunScripted(1000, 50, 7);
  StopMovie();
  Bytes file = ReadFile(path);
  ASSERT_GE(file.size(), 52u);
  EXPECT_EQ(LoadLe32(&file[12]), 110u);
  EXPECT_EQ(LoadLe32(&file[16]), 1u);

  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1);
  EXPECT_EQ(RunReplay(110), Join(first, second));
}

TEST_F(MovieTest, ReadOnlyLoadsMoveThePositionAndKeepTheMovie) {
  std::string path = PathIn("readonly.zlm");
  std::string at50 = PathIn("at50.zls");
  std::string at80 = PathIn("at80.zls");
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  Prints recorded = RunScripted(0, 50);
  ASSERT_EQ(SaveState(at50.c_str()), 1);
  recorded = Join(recorded, RunScripted(50, 70));
  StopMovie();
  Bytes before = ReadFile(path);

  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1);
  RunReplay(100);
  ASSERT_EQ(LoadState(at50.c_str()), 1);  // a state of the recording
  EXPECT_LT(GetMovieMode(), 0);
  EXPECT_EQ(GetMovieFrameCount(), 50u);
  EXPECT_EQ(RunReplay(30), Prints(recorded.begin() + 50, recorded.begin() + 80));
  // A state of the replay itself holds an event read ahead: it is read again after the load.
  ASSERT_EQ(SaveState(at80.c_str()), 1);
  RunReplay(25);
  ASSERT_EQ(LoadState(at80.c_str()), 1);
  EXPECT_EQ(RunReplay(40), Prints(recorded.begin() + 80, recorded.end()));
  EXPECT_EQ(MovieRerecords, 0u);
  StopMovie();
  EXPECT_EQ(ReadFile(path), before);

  // Read and write: the replay turns into a recording from the state's position.
  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1);
  RunReplay(30);
  CmdToggleReadOnly();
  EXPECT_EQ(std::string(MessageText), "Movie is now Read+Write.");
  ASSERT_EQ(LoadState(at50.c_str()), 1);
  EXPECT_GT(GetMovieMode(), 0);
  EXPECT_EQ(MovieRerecords, 1u);
  EXPECT_EQ(GetMovieFrameCount(), 50u);
}

// A load that fails leaves the machine as it was, whether a backup was written first or not
// (external input on); the movie, its file and its rerecord count stay as they were, and the
// recording goes on intact.
TEST_F(MovieTest, AFailedLoadLeavesTheRecordingAsItWas) {
  std::string path = PathIn("failed.zlm");
  std::string good = PathIn("good.zls");
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  Prints recorded = RunScripted(0, 60);
  ASSERT_EQ(SaveState(good.c_str()), 1);
  recorded = Join(recorded, RunScripted(60, 30));
  Bytes state = ReadFile(good);

  // Locate the sections of the good state.
  struct Section {
    uint8_t type;
    size_t start, end;
  };
  std::vector<Section> sections;
  for (size_t pos = 16; pos + 5 <= state.size();) {
    uint32_t length = LoadLe32(&state[pos + 1]);
    sections.push_back({state[pos], pos, pos + 5 + length});
    pos += 5 + length;
  }
  Bytes cutInScreen, withoutInput;
  for (const Section& s : sections) {
    if (s.type == 8) cutInScreen.assign(state.begin(), state.begin() + long(s.start + 100));
  }
  withoutInput.assign(state.begin(), state.begin() + 16);
  for (const Section& s : sections)
    if (s.type != 6 && s.type != 7)
      withoutInput.insert(withoutInput.end(), state.begin() + long(s.start), state.begin() + long(s.end));
  StoreLe32(&withoutInput[4], uint32_t(withoutInput.size() - 16));
  ASSERT_FALSE(cutInScreen.empty());

  for (int32_t externalInput : {0, 1}) {
    for (const Bytes* broken : {&cutInScreen, &withoutInput}) {
      std::string brokenPath = PathIn("broken.zls");
      ASSERT_TRUE(WriteFile(brokenPath, *broken));
      UpdateMovieHeader();
      Bytes fileBefore = ReadFile(path);
      uint64_t machineBefore = Print();
      SetBotInputEnabled(externalInput);
      EXPECT_EQ(LoadState(brokenPath.c_str()), 0);
      SetBotInputEnabled(0);
      EXPECT_EQ(Print(), machineBefore) << externalInput;
      EXPECT_GT(GetMovieMode(), 0);
      EXPECT_EQ(MovieRerecords, 0u);
      EXPECT_EQ(GetMovieFrameCount(), 90u);
      UpdateMovieHeader();
      EXPECT_EQ(ReadFile(path), fileBefore);
    }
  }
  recorded = Join(recorded, RunScripted(90, 30));
  StopMovie();
  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1);
  EXPECT_EQ(RunReplay(120), recorded);
}

TEST_F(MovieTest, PlaybackPausesAtTheStopFrame) {
  std::string path = PathIn("stop.zlm");
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_NOW, nullptr), 1);
  RunScripted(0, 60);
  StopMovie();
  ASSERT_EQ(PlayMovie(path.c_str(), 1, 25), 1);
  RunReplay(24);
  EXPECT_FALSE(IsPaused());
  RunReplay(1);
  EXPECT_TRUE(IsPaused());
  EXPECT_EQ(GetMovieFrameCount(), 25u);
  EXPECT_EQ(MovieStopFrame, 0u);
}

// A slot movie shows its indicator instead of a text; the frame counter follows the movie
// once other messages have had their time.
TEST_F(MovieTest, SlotMoviesAndTheFrameCounter) {
  MovieSlot = 3;
  ASSERT_EQ(RecordMovie(nullptr, MOVIE_START_NOW, nullptr), 1);
  EXPECT_EQ(std::string(MessageText), "-recording movie 3-");
  EXPECT_EQ(MovieSlotTimer, kMovieSlotFrames);
  MovieFrameDisplay = 1;
  RunScripted(0, 1);
  EXPECT_EQ(std::string(MessageText), "-recording movie 3-");  // a fresh message is kept
  RunScripted(1, 40);
  EXPECT_EQ(std::string(MessageText), "Recording frame 41");
  StopMovie();
  MovieFrameDisplay = 0;
  EXPECT_EQ(MovieSlotUsed[3], 1);
  char* path = MakeMovieSlotPath(1);
  ASSERT_NE(path, nullptr);
  EXPECT_NE(std::string(path).find("movie"), std::string::npos);
  FreeMemory(path);
  ScanMovieSlots();
  EXPECT_EQ(MovieSlotUsed[3], 1);
  EXPECT_EQ(MovieSlotUsed[4], 0);
  ASSERT_EQ(PlayMovie(nullptr, 1, 0), 1);
  EXPECT_EQ(std::string(MessageText), "-playing movie 3-");
  MovieSlot = 0;
}
