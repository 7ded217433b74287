// The macro editor's step, recording and save-state slot records, with a stand-in game and
// a view that only remembers the titles it was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "drivers/common/tool_windows/macro_editor.h"
#include "support/driver_double.h"

namespace {

// Drives the macro step one emulated frame at a time and checks the input words it gives, the pads
// it records and the slots it saves. A test fills Macros, starts playback or recording, then calls
// Frame, which runs the step before it hands over the pads. The results land in globals such as
// MacroInputPad1, MacroFrameIndex and Macros itself, so the fixture has to reset them around each
// test. The view's callbacks capture nothing and therefore write to the two variables here.
std::vector<std::string> Titles;
int Refreshes;

class MacroStep : public ::testing::Test {
 protected:
  GameDescription game = {};
  GameDescription* savedGame = nullptr;

  // Titles and Refreshes are cleared after StopMacroEditorRun, so nothing reported by a run left
  // over from before can be counted by the test.
  void SetUp() override {
    savedGame = CurrentGame;
    CurrentGame = &game;
    PauseFlags = 0;
    ClearMacros();
    StopMacroEditorRun();
    CurrentMacro = 0;
    ActiveMacro = -1;
    MacroSkipPlayer[0] = MacroSkipPlayer[1] = 0;
    MacroFrameAdvance = MacroPauseAfterPlayback = 0;
    MacroInputReady = 0;
    Titles.clear();
    Refreshes = 0;
    MacroView = {};
    MacroView.setTitle = [](const char* title) { Titles.emplace_back(title); };
    MacroView.refresh = [] { Refreshes++; };
    driver_double::Reset();
  }
  void TearDown() override {
    StopMacroEditorRun();
    MacroView = {};
    CurrentGame = savedGame;
    PauseFlags = 0;
    MacroInputReady = 0;
  }

  // One frame as the core runs it: the step, then the input update's call with the pads.
  void Frame(uint8_t pad1 = 0, uint8_t pad2 = 0) {
    // Cleared before the step, so a 1 afterwards proves that this very frame supplied input.
    MacroInputReady = 0;
    RunMacroFrame();
    RecordMacroInput(pad1, pad2);
  }
};

// The length is the index of the last frame, not a count: 0 still plays frame 0, and MacroPlaying
// drops within that same frame.
TEST_F(MacroStep, ALengthOfZeroPlaysOneFrame) {
  // The first index is the player and the second the frame, so these two lines give both players'
  // input for frame 0.
  Macros[0].frames[0][0] = 0x11;
  Macros[0].frames[1][0] = 0x22;
  StartMacroPlayback();
  ASSERT_EQ(MacroPlaying, 1);
  Frame();
  EXPECT_EQ(MacroInputReady, 1);
  EXPECT_EQ(MacroInputPad1, 0x11);
  EXPECT_EQ(MacroInputPad2, 0x22);
  EXPECT_EQ(MacroPlaying, 0);
  Frame();
  EXPECT_EQ(MacroInputReady, 0);
}

TEST_F(MacroStep, PlaybackGivesFramesZeroToLengthAndBit15OnTheLastWithPauseAfterPlayback) {
  Macros[3].length = 2;
  for (int f = 0; f < 3; f++) Macros[3].frames[0][f] = uint16_t(0x10 + f);
  Macros[3].frames[1][1] = 0x80;
  CurrentMacro = 3;
  MacroPauseAfterPlayback = 1;
  MacroSkipPlayer[1] = 1;
  StartMacroPlayback();
  std::vector<uint16_t> words;
  // Three frames are expected; the bound of 4 ends the loop even if playback fails to stop, and a
  // fourth word would then break the comparison.
  for (int i = 0; i < 4 && MacroPlaying; i++) {
    Frame();
    words.push_back(MacroInputPad1);
    EXPECT_EQ(MacroInputPad2, 0);  // player 2 skipped
  }
  // The last word is 0x12 with bit 15 added, 0x8012; the earlier words stay plain.
  EXPECT_EQ(words, (std::vector<uint16_t>{0x10, 0x11, 0x12 | 0x8000}));
  EXPECT_EQ(Titles.back(), "Macro Editor 0.0.3");
}

TEST_F(MacroStep, FrameAdvancePausesAndTitlesEachFrame) {
  Macros[0].length = 1;
  MacroFrameAdvance = 1;
  StartMacroPlayback();
  EXPECT_TRUE(IsPaused());
  Frame();
  Frame();
  // Frames are titled from one and the total is length + 1, so length 1 reads 1/2 and 2/2. The
  // first title comes from the start and the last from the end of playback.
  EXPECT_EQ(Titles, (std::vector<std::string>{
                        "Macro Editor 0.0.3 - playing...", "Macro Editor 0.0.3 - playing frame 1/2",
                        "Macro Editor 0.0.3 - playing frame 2/2", "Macro Editor 0.0.3"}));
  MacroFrameAdvance = 0;
  StartMacroPlayback();
  EXPECT_FALSE(IsPaused());
}

TEST_F(MacroStep, NothingStartsWithoutAGame) {
  CurrentGame = nullptr;
  StartMacroPlayback();
  StartMacroRecording(0);
  EXPECT_EQ(MacroPlaying, 0);
  EXPECT_EQ(driver_double::ErrorBoxes,
            (std::vector<std::string>{"Load a game first.", "Load a game first."}));
}

// New pads are added to what the frame holds: 0x01 | 0x02 gives 0x03 in frame 0, and 0x40 | 0x08
// gives 0x48 in frame 1.
TEST_F(MacroStep, RecordingOrsThePadsIntoTheFrameJustPlayed) {
  Macros[0].length = 1;
  Macros[0].frames[0][0] = 0x01;
  Macros[0].frames[0][1] = 0x40;
  StartMacroRecording(0);
  Frame(0x02, 0x20);  // frame 0 played, its pads arrive
  Frame(0x08, 0x00);
  Frame(0x10, 0x01);  // past the old end: the length grows
  EXPECT_EQ(Macros[0].frames[0][0], 0x03);
  EXPECT_EQ(Macros[0].frames[1][0], 0x20);
  EXPECT_EQ(Macros[0].frames[0][1], 0x48);
  EXPECT_EQ(Macros[0].frames[0][2], 0x10);
  EXPECT_EQ(Macros[0].frames[1][2], 0x01);
  EXPECT_EQ(Macros[0].length, 2);
  MacroSkipPlayer[0] = 1;
  // A skipped player's pad is not recorded, so frame 3 stays 0 despite the 0xFF.
  Frame(0xFF, 0x00);
  EXPECT_EQ(Macros[0].frames[0][3], 0);
  StopMacroRecording();
  EXPECT_EQ(MacroPlaying, 0);
}

TEST_F(MacroStep, RecordingStopsAfterFrame998WithoutReadingPastTheMacro) {
  MacroPauseAfterPlayback = 1;
  StartMacroRecording(997);
  Frame(0x01);  // frame 997
  Frame(0x02);  // frame 998, the last
  EXPECT_EQ(MacroRecording, 1);
  EXPECT_FALSE(IsPaused());
  // Recording ends only on the step after frame 998. That step gives no input, drops the 0x04,
  // pauses and refreshes the view once.
  Frame(0x04);
  EXPECT_EQ(MacroInputPad1, 0);
  EXPECT_EQ(MacroRecording, 0);
  EXPECT_EQ(MacroPlaying, 0);
  EXPECT_TRUE(IsPaused());
  EXPECT_EQ(Refreshes, 1);
  EXPECT_EQ(Macros[0].length, 998);
  EXPECT_EQ(Macros[0].frames[0][997], 0x01);
  EXPECT_EQ(Macros[0].frames[0][998], 0x02);
}

TEST_F(MacroStep, StartFramesOutsideTheMacroStartAtZero) {
  // 999 is the first index past the last frame, 998. The value -1 is left out because it asks the
  // view for its cursor frame, as tested below.
  for (int frame : {999, 5000, -7}) {
    StartMacroRecording(frame);
    EXPECT_EQ(MacroFrameIndex, 0) << frame;
  }
  MacroView.cursorFrame = [] { return int32_t(12); };
  StartMacroRecording(-1);
  EXPECT_EQ(MacroFrameIndex, 12);
}

// LoadMacroState returns -1 when the load may go ahead; another value is a refusal.
TEST_F(MacroStep, SlotLoadsGoAheadUnlessRecording) {
  SaveMacroState(2);
  EXPECT_EQ(LoadMacroState(2), -1);
  StartMacroRecording(0);
  EXPECT_EQ(LoadMacroState(7), 0);  // never saved: no macro data
}

TEST_F(MacroStep, ASlotFromAnotherMacroIsRefusedWithItsNumber) {
  CurrentMacro = 3;
  StartMacroRecording(0);
  Frame();
  SaveMacroState(4);
  StopMacroRecording();
  CurrentMacro = 5;
  StartMacroRecording(0);
  EXPECT_EQ(LoadMacroState(4), 4);
  // A refused load leaves the running recording of macro 5 as it was.
  EXPECT_EQ(MacroRecording, 1);
}

TEST_F(MacroStep, LoadingASlotWhileRecordingRewindsTheMacro) {
  StartMacroRecording(0);
  // Frames 0 to 9 get the pads 1 to 10, so the slot is saved with frame 10 next; the five later
  // frames put 0x80 into 10 to 14.
  for (int i = 0; i < 10; i++) Frame(uint8_t(i + 1));
  SaveMacroState(1);
  for (int i = 0; i < 5; i++) Frame(0x80);
  ASSERT_EQ(Macros[0].frames[0][12], 0x80);
  EXPECT_EQ(LoadMacroState(1), -1);
  EXPECT_EQ(MacroRecording, 1);
  EXPECT_EQ(MacroFrameIndex, 10);
  EXPECT_EQ(Macros[0].frames[0][12], 0);
  EXPECT_EQ(Macros[0].frames[0][9], 10);
  Frame(0x01);
  Frame(0x02);
  // Exactly 0x01 shows two things: the old 0x80 was cleared instead of being merged to 0x81, and
  // the first pad after the load went to frame 10, not the second.
  EXPECT_EQ(Macros[0].frames[0][10], 0x01);  // frame 10 played again after the load
}

}  // namespace
