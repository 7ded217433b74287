// The back buffer, filled only when something is about to draw over the clean picture: with
// each overlay in turn (and none), a paused frame shows the clean picture of the last frame
// shown while not paused with fresh overlays, across a skipped frame and a frame advance.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/input/input.h"
#include "core/loaders/vs_system.h"
#include "core/machine/driver.h"
#include "core/machine/frame_control.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/ppu/palette.h"
#include "core/ppu/video.h"
#include "core/states/save_state.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"
#include "video_fixture.h"

namespace {

using Picture = std::vector<uint8_t>;

int32_t GunAim[3] = {120, 100, 0};  // x, y, buttons
int32_t PenAim[3] = {60, 20, 0};    // over the tablet's menu strip
uint32_t Pads = 0;

struct OverlayCase {
  const char* name;
  std::function<void()> on;
  std::function<void()> off;
};

const OverlayCase kCases[] = {
    {"none", [] {}, [] {}},
    {"message", [] { ShowMessage("Back buffer"); }, [] { ClearMessage(); }},
    {"status icon", [] { driver_double::StatusIcon = 1; }, [] {}},
    {"state slots", [] { SelectStateSlot(3, 1); }, [] {}},
    {"movie slots", [] { ShowMovieSlot(2, 1), ClearMessage(); }, [] {}},
    {"adjust bar", [] { AdjustMode = 1, AdjustBarFrames = 300; },
     [] { AdjustMode = 0, AdjustBarFrames = 0; }},
    {"input display", [] { MovieInputDisplay = 2; }, [] { MovieInputDisplay = 0; }},
    {"crosshair", [] { SetPortDevice(1, PORT_ZAPPER, GunAim, 1); },
     [] { SetPortDevice(1, PORT_NONE, nullptr, 0); }},
    {"pen", [] { SetExpansionDevice(EXP_OEKAKIDS, PenAim, 1); },
     [] { SetExpansionDevice(EXP_NONE, nullptr, 0); }},
    {"vs dip switches",
     [] {
       CurrentGame->type = GAME_VSUNI;
       VsToggleDipDisplay();
     },
     [] { VsToggleDipDisplay(); }},
};

class BackBufferRun : public video_test::VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    // Moving sprites over a scrolling background: each frame's picture is new.
    ASSERT_NE(rom_harness::Load(test_roms::FixturePath("ppu_bench.nes")), nullptr);
    // Each case draws its own overlay only: the displays of earlier cases are put away.
    ClearMessage();
    SlotDisplayTimer = MovieSlotTimer = 0;
    SetPortDevice(0, PORT_GAMEPAD, &Pads, 0);
    driver_double::KeepAviFrame = true;
  }
  void TearDown() override {
    MacroInputReady = 0;
    VideoTest::TearDown();
  }

  void Emulate(int32_t skip) {
    uint8_t* frame = nullptr;
    int32_t* sound = nullptr;
    int32_t count = 0;
    EmulateOneFrame(&frame, &sound, &count, skip);
  }

  // What the back buffer held when every shown frame was copied into it: the picture handed
  // to the AVI writer last, black before the first.
  Picture Clean() const {
    if (driver_double::AviFrame.empty()) return Picture(kFramePixels, 0);
    return driver_double::AviFrame;
  }

  // One paused frame against the same frame's overlays drawn over the clean picture.
  void CheckPausedFrame(const char* when, const Picture& clean, bool drawn) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(IsPaused());
    Emulate(0);
    const Picture shown(XBuf, XBuf + kFramePixels);
    SettleBackBuffer();
    EXPECT_TRUE(std::memcmp(FrameBackBuffer, clean.data(), kFramePixels) == 0) << "back buffer";
    std::memcpy(XBuf, clean.data(), kFramePixels);
    PutFrame();
    EXPECT_TRUE(std::memcmp(XBuf, shown.data(), kFramePixels) == 0) << "paused picture";
    EXPECT_EQ(shown != clean, drawn) << "what the overlay drew";
  }
};

class BackBuffer : public BackBufferRun, public ::testing::WithParamInterface<OverlayCase> {
 protected:
  void TearDown() override {
    GetParam().off();
    BackBufferRun::TearDown();
  }
  void CheckPausedFrame(const char* when) {
    BackBufferRun::CheckPausedFrame(when, Clean(), std::string(GetParam().name) != "none");
  }
};

TEST_P(BackBuffer, PausedFrameIsTheCleanPictureWithFreshOverlays) {
  GetParam().on();
  for (int i = 0; i < 8; i++) Emulate(0);
  Emulate(1);  // skipped: draws into XBuf, but the picture shown stays the one before
  TogglePause();
  CheckPausedFrame("first paused frame after a skipped one");
  CheckPausedFrame("second paused frame");
  const Picture before = Clean();
  FrameAdvance();
  Emulate(0);
  ASSERT_TRUE(IsPaused());
  ASSERT_NE(Clean(), before) << "the advance brought no new picture";
  CheckPausedFrame("first paused frame after a frame advance");
  CheckPausedFrame("second paused frame after a frame advance");
  TogglePause();
  Emulate(0);
  // The macro player pauses as the frame starts: it is drawn, but paused, so not kept.
  MacroInputPad1 = 0x8000;
  MacroInputReady = 1;
  Emulate(0);
  CheckPausedFrame("first paused frame after a frame drawn paused");
  CheckPausedFrame("second paused frame after a frame drawn paused");
}

// No overlay draws, so the state is saved and loaded while the picture is still owed.
TEST_F(BackBufferRun, StateKeepsTheCleanPictureAndALoadShowsIt) {
  const std::string path = driver_double::BaseDir() + "/back_buffer.zls";
  for (int32_t mode : {STATE_LOAD_PLAIN, STATE_LOAD_WITH_BACKUP}) {
    SCOPED_TRACE(mode);
    for (int i = 0; i < 6; i++) Emulate(0);
    const Picture saved = Clean();
    ASSERT_EQ(SaveStateSlot(path.c_str()), 1);
    for (int i = 0; i < 3; i++) Emulate(0);
    ASSERT_NE(Clean(), saved);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(LoadStateFile(file, mode), 1);
    std::fclose(file);
    ClearMessage();
    TogglePause();
    CheckPausedFrame("paused after the load", saved, false);
    TogglePause();
  }
}

TEST_F(BackBufferRun, PowerAndResetLeaveABlackPicture) {
  for (void (*restart)() : {ResetConsole, PowerUpConsole}) {
    for (int i = 0; i < 4; i++) Emulate(0);
    restart();
    TogglePause();
    CheckPausedFrame("paused after the restart", Picture(kFramePixels, 0), false);
    TogglePause();
  }
}

INSTANTIATE_TEST_SUITE_P(Overlays, BackBuffer, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OverlayCase>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; c++)
                             if (*c != ' ') name += *c;
                           return name;
                         });

}  // namespace
