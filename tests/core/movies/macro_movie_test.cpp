// A macro recorded while a movie plays holds the movie's pads: played after a power-on it
// gives the game the same pads frame by frame as the movie did (the game logs both pads to
// RAM each frame).
#include <gtest/gtest.h>

#include <vector>

#include "core/machine/commands.h"
#include "core/movies/movie_fixture.h"
#include "drivers/common/tool_windows/macro_editor.h"

namespace {

using namespace movie_test;

// Pads 1 and 2 as the e2e fixture read them in the frame's NMI ($10, $11).
uint16_t PadLog() { return uint16_t(rom_harness::Peek(0x10) | rom_harness::Peek(0x11) << 8); }

TEST_F(MovieTest, AMacroRecordedFromAMoviePlaysBackTheSamePads) {
  CloseGame();
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("e2e_pads.nes")), nullptr) << rom_harness::JoinedLog();
  BindPads();
  ClearMacros();
  MacroView = {};
  MacroFrameAdvance = MacroPauseAfterPlayback = 0;
  MacroSkipPlayer[0] = MacroSkipPlayer[1] = 0;
  constexpr int kFrames = 90;

  std::string path = PathIn("macro.zlm");
  ASSERT_EQ(RecordMovie(path.c_str(), MOVIE_START_POWER, nullptr), 1) << JoinedErrors();
  RunScripted(0, kFrames);
  StopMovie();

  ASSERT_EQ(PlayMovie(path.c_str(), 1, 0), 1) << JoinedErrors();
  CurrentMacro = 7;
  StartMacroRecording(0);
  ASSERT_EQ(MacroRecording, 1);
  std::vector<uint16_t> movieLog;
  for (int i = 0; i < kFrames; i++) {
    Pads = 0;  // the live pads play no part while the movie plays
    rom_harness::RunFrames(1);
    movieLog.push_back(PadLog());
  }
  // One step more for the last frame's pads, which the input update hands over a frame late.
  Pads = 0;
  rom_harness::RunFrames(1);
  StopMovie();
  StopMacroRecording();
  ASSERT_GE(Macros[7].length, kFrames - 1);
  int pressed = 0;
  for (uint16_t pads : movieLog) pressed += pads != 0;
  ASSERT_GT(pressed, kFrames / 2) << "the script should press buttons";

  ExecuteSimpleCommand(SIMPLE_CMD_POWER);
  StartMacroPlayback();
  std::vector<uint16_t> macroLog;
  for (int i = 0; i < kFrames; i++) {
    Pads = 0;  // the front end refills its buffer every frame
    rom_harness::RunFrames(1);
    macroLog.push_back(PadLog());
  }
  StopMacroPlayback();
  for (int i = 0; i < kFrames; i++) EXPECT_EQ(macroLog[size_t(i)], movieLog[size_t(i)]) << "frame " << i;
}

}  // namespace
