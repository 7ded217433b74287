// DirectDraw video output under Wine on a real window: windowed blits read back at the X
// server's depths, the unsupported 8-bit desktop, the palette block seen from a second
// process, and the full-screen modes inside a Wine virtual desktop. The script
// tests/e2e/video_wine.sh starts the X server each group needs and says which through
// ZELVAR_VIDEO_DEPTH or ZELVAR_VIDEO_DESKTOP; without them these tests are skipped.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/machine/machine.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/video/video.h"
#include "support/driver_double.h"

namespace {

// Gives 0 when the variable is unset or not a number, which matches none of the depths the
// fixtures ask for, so they skip.
int EnvDepth() {
  const char* depth = std::getenv("ZELVAR_VIDEO_DEPTH");
  return depth ? std::atoi(depth) : 0;
}

// Colours whose components survive RGB565 unchanged apart from the low bits.
const uint8_t kStripeColours[8][3] = {{0xF8, 0x00, 0x00}, {0x00, 0xFC, 0x00}, {0x00, 0x00, 0xF8},
                                      {0xF8, 0xFC, 0x00}, {0x00, 0xFC, 0xF8}, {0xF8, 0x00, 0xF8},
                                      {0x80, 0x40, 0x20}, {0xF8, 0xFC, 0xF8}};

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// The width and height are those of the client area; the frame and caption that the style brings
// are added around it.
HWND CreateTestWindow(int clientWidth, int clientHeight, DWORD style) {
  static bool registered = false;
  // A window class can be registered only once per process under a name. The flag is set from the
  // result, so a failed registration is tried again on the next call.
  if (!registered) {
    WNDCLASSA c = {};
    c.lpfnWndProc = TestWindowProc;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    c.lpszClassName = "ZelvarVideoTest";
    registered = RegisterClassA(&c) != 0;
  }
  // The rectangle grows outwards and its left and top can become negative, so the window size is
  // taken as a difference of edges and not from right and bottom alone.
  RECT r = {0, 0, clientWidth, clientHeight};
  AdjustWindowRect(&r, style, FALSE);
  HWND window =
      CreateWindowA("ZelvarVideoTest", "Zelvar Video Test", style | WS_VISIBLE, 30, 30, r.right - r.left,
                    r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  UpdateWindow(window);
  return window;
}

// Handles messages for about the given time, and at least once even for 0, so that the window gets
// painted and the server can catch up before pixels are read.
void Pump(int ms) {
  // The end may wrap past the 32-bit tick count, so the loop tests the signed difference: with the
  // end at 0xFFFFFFFB and the count at 5, it is +10 and the loop stops.
  DWORD end = GetTickCount() + static_cast<DWORD>(ms);
  do {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    Sleep(5);
  } while (static_cast<LONG>(GetTickCount() - end) < 0);
}

// Sets entries 0 to 7, the only indices that StripeFrame and NonZeroFrame produce.
void SetStripePalette() {
  for (int i = 0; i < 8; i++)
    SetColorPaletteEntry(static_cast<uint8_t>(i), kStripeColours[i][0], kStripeColours[i][1],
                         kStripeColours[i][2]);
}

// Vertical stripes of 32 columns, index = column / 32.
std::vector<uint8_t> StripeFrame() {
  // One byte per pixel, 256 to a row. Column 31 still has index 0, column 32 has 1 and column 255
  // has 7.
  std::vector<uint8_t> frame(256 * 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 256; x++) frame[y * 256 + x] = static_cast<uint8_t>(x / 32);
  return frame;
}

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    driver_double::Reset();
    SetScanlineRanges(8, 231, 0, 239);
    RefreshDrawnLines();
  }
  // GoogleTest calls this even after a skipped SetUp, when there may be no window, hence the test
  // of MainWindow. Video is shut down first, while the window it was set up on still exists.
  void TearDown() override {
    ShutdownVideo();
    if (MainWindow) DestroyWindow(MainWindow);
    MainWindow = nullptr;
    Pump(20);
    ResetSettings();
    SetScanlineRanges(8, 231, 0, 239);
    RefreshDrawnLines();
  }
};

// ---- Windowed on a desktop of 24 or 16 bits ---------------------------------------------

class VideoWindowed : public VideoTest {
 protected:
  void SetUp() override {
    depth = EnvDepth();
    // The skip has to come before anything touches video. An unset depth is 0 and ends here as
    // well.
    if (!std::getenv("DISPLAY") || (depth != 24 && depth != 16))
      GTEST_SKIP() << "needs the 24- or 16-bit X server";
    VideoTest::SetUp();
    // The client area has exactly the size of the unclipped picture, so client pixel (x, y) shows
    // frame pixel (x, y + 8) with no scaling.
    MainWindow = CreateTestWindow(256, 224, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(MainWindow, nullptr);
    Pump(100);
  }
  // The colour of client pixel (x, y) once the blit reached the screen.
  COLORREF ClientPixel(int x, int y) {
    HDC dc = GetDC(MainWindow);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(MainWindow, dc);
    return c;
  }
  void ExpectColour(int x, int y, const uint8_t* want) {
    COLORREF c = ClientPixel(x, y);
    // A 16-bit screen keeps 5/6/5 bits; how they widen back to 8 differs by server.
    const int tolerance = depth == 16 ? 8 : 0;
    // The widest gap comes from a five-bit value of 31: written as 0xF8, it may be read back as
    // 0xFF, which is 7 away and within the tolerance of 8.
    EXPECT_NEAR(GetRValue(c), want[0], tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(GetGValue(c), want[1], tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(GetBValue(c), want[2], tolerance) << "at " << x << "," << y;
  }
  // Repeats the blit and handles messages after each one, so a late paint of the new window's
  // black background does not end up as the pixels that are read.
  void BlitAndShow(const std::vector<uint8_t>& frame) {
    for (int i = 0; i < 3; i++) {
      BlitVideoFrame(frame.data());
      Pump(30);
    }
  }
  int depth = 0;
};

TEST_F(VideoWindowed, StripeFrameReadsBackInTheScreenFormat) {
  ASSERT_EQ(SetVideoMode(0), 1) << (driver_double::ErrorBoxes.empty() ? "" : driver_double::ErrorBoxes[0]);
  EXPECT_EQ(FullScreen, 0);
  EXPECT_TRUE(driver_double::ErrorBoxes.empty());
  if (depth == 16) {
    EXPECT_EQ(ScreenBits, 16);
    EXPECT_EQ(Blitter.masks[0], 0xF800u);  // RGB565
    EXPECT_EQ(Blitter.masks[1], 0x07E0u);
    EXPECT_EQ(Blitter.masks[2], 0x001Fu);
  } else {
    // A desktop of depth 24 may store its pixels in 24 or 32 bits, so only the lower bound is
    // checked.
    EXPECT_GE(ScreenBits, 24);
  }
  SetStripePalette();
  BlitAndShow(StripeFrame());
  for (int i = 0; i < 8; i++) {
    // Each stripe is read in its middle and in its second column. If the picture sat two columns
    // too far right, client column 33 would show source column 31 and the wrong colour.
    ExpectColour(i * 32 + 16, 10, kStripeColours[i]);
    ExpectColour(i * 32 + 1, 200, kStripeColours[i]);
  }
  EXPECT_EQ(LastFrame != nullptr, true);
}

TEST_F(VideoWindowed, ClippedSidesShow240Columns) {
  // Set before SetVideoMode, so the mode is set up with the narrower picture.
  EmuOptions |= EOPT_CLIP_SIDES;
  ASSERT_EQ(SetVideoMode(0), 1);
  SetStripePalette();
  // Columns 0-7 and 248-255 in colour 7: clipped away.
  std::vector<uint8_t> frame = StripeFrame();
  for (int y = 0; y < 240; y++)
    for (int x : {0, 7, 248, 255}) frame[y * 256 + x] = 7;
  // Columns 8 and 247 are the first and last that stay visible. They would normally have colours 0
  // and 7, so the markers 2 and 3 stand out from their neighbours, and a picture shifted by one
  // column fails.
  for (int y = 0; y < 240; y++) frame[y * 256 + 8] = 2;
  for (int y = 0; y < 240; y++) frame[y * 256 + 247] = 3;
  BlitAndShow(frame);
  ExpectColour(0, 50, kStripeColours[2]);    // source column 8
  ExpectColour(239, 50, kStripeColours[3]);  // source column 247
  // Client column x shows source column x + 8, so 100 shows 108, which lies in stripe 3.
  ExpectColour(100, 50, kStripeColours[108 / 32]);
  RECT picture;
  ASSERT_EQ(GetBlitDestRect(&picture), 1);
  EXPECT_EQ(picture.right - picture.left, 240);
}

// The palette is set once, after the first set-up. The colours checked at the end therefore have
// to survive a repeated set-up and a refused full-screen switch.
TEST_F(VideoWindowed, ModeChangesKeepTheColours) {
  ASSERT_EQ(SetVideoMode(0), 1);
  SetStripePalette();
  std::vector<uint8_t> frame = StripeFrame();
  BlitAndShow(frame);
  // A second windowed set-up, then full screen, which a plain X server refuses: the
  // fallback is windowed again.
  ASSERT_EQ(SetVideoMode(0), 1);
  // Empties the list of boxes, so that ErrorBoxes[0] below comes from the full-screen attempt.
  driver_double::Reset();
  GoFullScreen();
  // GoFullScreen is judged by the state it leaves: the refused switch must clear both full-screen
  // flags and also VideoModeChanging.
  EXPECT_EQ(FullScreen, 0);
  EXPECT_EQ(FullScreenActive, 0);
  EXPECT_EQ(VideoModeChanging, 0);
  ASSERT_FALSE(driver_double::ErrorBoxes.empty());
  EXPECT_EQ(driver_double::ErrorBoxes[0], "DirectDraw: Error setting display mode.");
  BlitAndShow(frame);
  for (int i = 0; i < 8; i++) ExpectColour(i * 32 + 16, 100, kStripeColours[i]);
}

TEST_F(VideoWindowed, VerticalBlankWaitsReturnAndDraw) {
  ASSERT_EQ(SetVideoMode(0), 1);
  SetStripePalette();
  const std::vector<uint8_t> frame = StripeFrame();
  // Tries both waits with and without turbo, four cases in all. A wait that never returned would
  // hang the test here, and one that dropped the picture would fail the colour check.
  for (int32_t sync : {SYNC_WAIT_VBLANK, SYNC_LAZY_WAIT}) {
    WindowedSync = sync;
    for (int32_t flags : {0, RUN_TURBO}) {
      RunFlags = flags;
      BlitAndShow(frame);
      ExpectColour(3 * 32 + 16, 60, kStripeColours[3]);
    }
  }
  RunFlags = 0;
}

// Starts this same executable again with only the VideoPaletteReader test selected. That process
// opens the palette block by name and leaves its verdict in a text file, whose path it gets
// through the environment.
TEST_F(VideoWindowed, SecondProcessReadsTheColorPalette) {
  ASSERT_EQ(SetVideoMode(0), 1);
  // Entry 3, for example, is 3, 86, 252. The three components differ from one another in every
  // entry, so swapped components are noticed as well as misplaced entries.
  for (int i = 0; i < 256; i++)
    SetColorPaletteEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i ^ 0x55),
                         static_cast<uint8_t>(255 - i));
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, sizeof(exe));
  char temp[MAX_PATH];
  GetTempPathA(sizeof(temp), temp);
  std::string result = std::string(temp) + "zelvar-palette-" + std::to_string(GetCurrentProcessId()) + ".txt";
  // Removes a leftover from an earlier process with the same id, so a file found later was written
  // by this run's reader.
  DeleteFileA(result.c_str());
  // The child inherits this process's environment, so the variable must be set before
  // CreateProcessA. It is removed afterwards so that the reader test skips itself when its turn
  // comes in this process.
  SetEnvironmentVariableA("ZELVAR_PALETTE_RESULT", result.c_str());
  // The path is quoted because it may contain spaces, which would otherwise end the program name
  // early.
  std::string command = std::string("\"") + exe + "\" --gtest_filter=VideoPaletteReader.*";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process));
  SetEnvironmentVariableA("ZELVAR_PALETTE_RESULT", nullptr);
  // Video stays set up during the wait, because the named block lasts only while some process
  // holds it.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  FILE* file = std::fopen(result.c_str(), "rb");
  ASSERT_NE(file, nullptr) << "the reader wrote no result";
  // Zero-filled, so an empty file compares as an empty string and fails against "ok".
  char text[64] = {};
  std::fgets(text, sizeof(text), file);
  std::fclose(file);
  DeleteFileA(result.c_str());
  EXPECT_STREQ(text, "ok");
}

// The second process: maps the block by name and compares it with the pattern.
TEST(VideoPaletteReader, ComparesTheSharedBlock) {
  const char* result = std::getenv("ZELVAR_PALETTE_RESULT");
  if (!result) GTEST_SKIP() << "started by SecondProcessReadsTheColorPalette only";
  std::string verdict = "ok";
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "zelv.ColorPalette");
  // Maps 1024 bytes, 256 entries of four. The loop compares the first three bytes of each entry
  // and leaves the fourth alone.
  const uint8_t* view =
      mapping ? static_cast<const uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 1024)) : nullptr;
  if (!view) {
    verdict = "no block";
  } else {
    // Stops at the first difference, so the verdict names the lowest entry that is wrong.
    for (int i = 0; i < 256 && verdict == "ok"; i++)
      if (view[i * 4] != i || view[i * 4 + 1] != (i ^ 0x55) || view[i * 4 + 2] != 255 - i)
        verdict = "entry " + std::to_string(i) + " differs";
    UnmapViewOfFile(view);
  }
  if (mapping) CloseHandle(mapping);
  // The verdict is written before it is checked here, because the parent reads the file and not
  // this process's test result.
  FILE* file = std::fopen(result, "wb");
  ASSERT_NE(file, nullptr);
  std::fputs(verdict.c_str(), file);
  std::fclose(file);
  EXPECT_EQ(verdict, "ok");
}

// ---- An 8-bit desktop ----------------------------------------------------------------------

class VideoDepth8 : public VideoTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || EnvDepth() != 8) GTEST_SKIP() << "needs the 8-bit X server";
    VideoTest::SetUp();
    MainWindow = CreateTestWindow(256, 224, WS_OVERLAPPEDWINDOW);
    ASSERT_NE(MainWindow, nullptr);
  }
};

TEST_F(VideoDepth8, WindowedIsRefusedWithTheReason) {
  EXPECT_EQ(SetVideoMode(0), 0);
  ASSERT_FALSE(driver_double::ErrorBoxes.empty());
  // Looks at the last box, so a message shown before it does not matter.
  EXPECT_EQ(driver_double::ErrorBoxes.back(), "DirectDraw: Current bit depth not supported!");
  EXPECT_EQ(WindowedNotReady, 1);
  std::vector<uint8_t> frame = StripeFrame();
  BlitVideoFrame(frame.data());  // skipped, no picture and no fault
  // The frame is remembered by address even though nothing was drawn.
  EXPECT_EQ(LastFrame, frame.data());
}

// ---- Full screen inside a Wine virtual desktop -------------------------------------------

class VideoFullScreen : public VideoTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVAR_VIDEO_DESKTOP")) GTEST_SKIP() << "needs a Wine virtual desktop";
    VideoTest::SetUp();
    MainWindow = CreateTestWindow(256, 224, WS_POPUP);
    ASSERT_NE(MainWindow, nullptr);
    Pump(50);
  }
  // The visible buffer: pitch and bytes of the whole screen.
  bool ReadScreen(std::vector<uint8_t>* bytes, uint32_t* pitch) {
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (PrimarySurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY | DDLOCK_SURFACEMEMORYPTR,
                             nullptr) != DD_OK)
      return false;
    *pitch = static_cast<uint32_t>(desc.lPitch);
    const uint8_t* p = static_cast<const uint8_t*>(desc.lpSurface);
    bytes->assign(p, p + desc.lPitch * desc.dwHeight);
    PrimarySurface->Unlock(nullptr);
    return true;
  }
  void Enter(int32_t mode) {
    // SetVideoMode(1) takes no mode number, so the index has to be stored before the call.
    VideoModeIndex = mode;
    ASSERT_EQ(SetVideoMode(1), 1) << (driver_double::ErrorBoxes.empty() ? "" : driver_double::ErrorBoxes[0]);
    EXPECT_EQ(FullScreen, 1);
    EXPECT_EQ(FullScreenActive, 1);
    SetStripePalette();
  }
  void Show(const std::vector<uint8_t>& frame) {
    for (int i = 0; i < 2; i++) BlitVideoFrame(frame.data());  // the first one also clears
    Pump(20);
  }
};

// Indices 1-7 only, so the picture stands out from the cleared (index 0) screen.
std::vector<uint8_t> NonZeroFrame() {
  // Values change every three columns and move on by one in each row, so a picture off by a single
  // line is noticed. At x = 10, y = 2 the value is 1 + (3 + 2) % 7 = 6.
  std::vector<uint8_t> frame(256 * 240);
  for (int y = 0; y < 240; y++)
    for (int x = 0; x < 256; x++) frame[y * 256 + x] = static_cast<uint8_t>(1 + (x / 3 + y) % 7);
  return frame;
}

TEST_F(VideoFullScreen, CentredModeAt8Bits) {
  Enter(3);
  EXPECT_EQ(ScreenBits, 8);
  EXPECT_NE(ScreenPalette, nullptr);
  const std::vector<uint8_t> frame = NonZeroFrame();
  Show(frame);
  std::vector<uint8_t> screen;
  uint32_t pitch = 0;
  ASSERT_TRUE(ReadScreen(&screen, &pitch));
  // (640 - 256) / 2 across, (480 - 224) / 2 down; nothing else drawn.
  for (uint32_t y = 0; y < 480; y++) {
    for (uint32_t x = 0; x < 640; x++) {
      bool inside = x >= 192 && x < 448 && y >= 128 && y < 352;
      // Screen row 128 shows frame row 8 and row 351 shows frame row 231. Outside the picture the
      // screen must hold the cleared index 0.
      uint8_t want = inside ? frame[(8 + y - 128) * 256 + (x - 192)] : 0;
      ASSERT_EQ(screen[y * pitch + x], want) << x << "," << y;
    }
  }
}

TEST_F(VideoFullScreen, ScanlineModesDrawEverySecondRow) {
  for (int32_t mode : {kModeScanlines, kModeFourPerOne}) {
    SCOPED_TRACE(mode);
    Enter(mode);
    const std::vector<uint8_t> frame = NonZeroFrame();
    Show(frame);
    std::vector<uint8_t> screen;
    uint32_t pitch = 0;
    ASSERT_TRUE(ReadScreen(&screen, &pitch));
    // 224 lines from row (240 - 224) / 2 on every second row, 512 bytes from byte 64.
    for (uint32_t y = 0; y < 480; y++) {
      // The drawn rows are 8, 10 and so on up to 8 + 2 * 223 = 454; the rows between them must
      // stay 0.
      const bool drawnRow = y >= 8 && y < 8 + 2 * 224 && (y - 8) % 2 == 0;
      for (uint32_t x = 0; x < 640; x++) {
        uint8_t want = 0;
        if (drawnRow && x >= 64 && x < 64 + 512) {
          uint8_t index = frame[(8 + (y - 8) / 2) * 256 + (x - 64) / 2];
          // kModeFourPerOne leaves every second column dark too, so one pixel in four is lit; the
          // other mode repeats the index in both columns.
          want = (mode == kModeFourPerOne && (x - 64) % 2 == 1) ? 0 : index;
        }
        ASSERT_EQ(screen[y * pitch + x], want) << x << "," << y;
      }
    }
    // Ends this mode so that the next pass begins from a closed display.
    ShutdownVideo();
  }
}

TEST_F(VideoFullScreen, PageFlippingShowsTheLatestFrame) {
  // Chosen before Enter, because the back surface checked below has to exist once the mode is set.
  FullScreenSync = SYNC_PAGE_FLIP;
  Enter(3);
  ASSERT_NE(BackSurface, nullptr);
  // Each frame is one solid index, so a single pixel tells which of the two is on screen.
  std::vector<uint8_t> a(256 * 240, 1), b(256 * 240, 2);
  for (int round = 0; round < 2; round++) {
    for (const std::vector<uint8_t>* frame : {&a, &b}) {
      Show(*frame);
      std::vector<uint8_t> screen;
      uint32_t pitch = 0;
      ASSERT_TRUE(ReadScreen(&screen, &pitch));
      // Column 300, row 200 lies inside the centred picture, while (10, 10) below lies in the
      // border.
      EXPECT_EQ(screen[200 * pitch + 300], (*frame)[0]);
      EXPECT_EQ(screen[10 * pitch + 10], 0);  // both buffers were cleared
    }
  }
}

TEST_F(VideoFullScreen, ScaledModeGoesThroughTheSecondarySurface) {
  Enter(6);  // "640x480 2x,2y"
  ASSERT_NE(SecondarySurface, nullptr);
  const std::vector<uint8_t> frame = NonZeroFrame();
  Show(frame);
  std::vector<uint8_t> screen;
  uint32_t pitch = 0;
  ASSERT_TRUE(ReadScreen(&screen, &pitch));
  // 512 x 448 centred: from (64, 16).
  for (uint32_t y = 0; y < 224; y += 7)
    for (uint32_t x = 0; x < 256; x += 5)
      ASSERT_EQ(screen[(16 + 2 * y + 1) * pitch + 64 + 2 * x + 1], frame[(8 + y) * 256 + x]) << x << "," << y;
  // Row 8 is above the picture, which begins at row 16, and column 30 on the next line is left of
  // its first column, 64.
  EXPECT_EQ(screen[8 * pitch + 320], 0);
  EXPECT_EQ(screen[240 * pitch + 30], 0);
}

TEST_F(VideoFullScreen, CustomHighColourModeUsesTheColourTable) {
  const int32_t mode[6] = {640, 480, 32, 0, 1, 1};
  // Filled in before Enter, which selects the custom mode and sets it up from these values.
  std::memcpy(CustomVideoMode, mode, sizeof(mode));
  Enter(kCustomMode);
  ASSERT_EQ(ScreenBits, 32);
  const std::vector<uint8_t> frame = NonZeroFrame();
  Show(frame);
  std::vector<uint8_t> screen;
  uint32_t pitch = 0;
  ASSERT_TRUE(ReadScreen(&screen, &pitch));
  for (uint32_t y = 0; y < 224; y += 11) {
    for (uint32_t x = 0; x < 256; x += 13) {
      uint32_t got = 0;
      // A pixel takes four bytes here, and (192, 128) is the corner of the centred picture.
      std::memcpy(&got, &screen[(128 + y) * pitch + (192 + x) * 4], 4);
      const uint8_t* c = kStripeColours[frame[(8 + y) * 256 + x]];
      // The top byte of the pixel is masked off as it carries no colour. Index 1, pure green, has
      // to read as 0x00FC00.
      EXPECT_EQ(got & 0xFFFFFF, static_cast<uint32_t>(c[0] << 16 | c[1] << 8 | c[2])) << x << "," << y;
    }
  }
}

}  // namespace
#endif  // _WIN32
