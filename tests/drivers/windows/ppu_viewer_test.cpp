// The PPU viewer under Wine: a window made from a bare template (the program has none) draws
// the loaded game's pattern tables in palette group 0; a pixel read back from the window has
// the colour of the tile's pixel value in the game's palette RAM.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "core/ppu/ppu.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/tool_windows/ppu_viewer.h"
#include "support/driver_double.h"
#include "support/rom_harness.h"
#include "support/test_roms.h"

namespace {

// An in-memory dialog template with no controls: the viewer only needs a client area.
struct alignas(4) BareTemplate {
  DLGTEMPLATE head;
  WORD menu, windowClass, title;
};

COLORREF Expected(uint8_t entry) {
  const uint8_t* palette = ActivePalette ? ActivePalette : BuiltInPalette;
  const uint8_t* rgb = palette + (entry & 0x3F) * 3;
  return RGB(rgb[0], rgb[1], rgb[2]);
}

TEST(WindowsGuiPpuViewer, DrawsThePatternTablesOfTheLoadedGame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ModuleInstance = GetModuleHandleA(nullptr);
  ASSERT_NE(rom_harness::Load(test_roms::FixturePath("e2e_pads.nes")), nullptr);
  rom_harness::RunFrames(4);  // the game has written its palette by now
  ASSERT_NE(PaletteRam[1], PaletteRam[2]);

  BareTemplate bare = {};
  bare.head.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  bare.head.cx = 400;
  bare.head.cy = 280;
  HWND window = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &bare.head, nullptr, PpuViewDialogProc, 0);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(PpuViewWindow, window);
  EXPECT_EQ(PpuViewOpen, 1);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 560, 440, SWP_NOMOVE | SWP_SHOWWINDOW);
  UpdateWindow(window);

  RefreshPpuView(1);
  DrawPpuView();
  GdiFlush();
  HDC dc = GetDC(window);
  // Tile 1 is all pixel value 1, tile 2 all value 2; at 2x they sit at x 26-41 and 42-57.
  EXPECT_EQ(GetPixel(dc, 30, 19), Expected(PaletteRam[1]));
  EXPECT_EQ(GetPixel(dc, 46, 19), Expected(PaletteRam[2]));
  EXPECT_EQ(GetPixel(dc, 14, 19), Expected(PaletteRam[0]));  // tile 0 is empty
  ReleaseDC(window, dc);

  ClosePpuView();
  EXPECT_EQ(PpuViewWindow, nullptr);
  EXPECT_EQ(PpuViewOpen, 0);
  CloseGame();
}

TEST(WindowsGuiPpuViewer, OpeningNeedsAGame) {
  driver_double::Reset();
  CloseGame();
  GameDescription* saved = LoadedGame;
  LoadedGame = nullptr;
  OpenPpuView();
  ASSERT_EQ(driver_double::ErrorBoxes.size(), 1u);
  EXPECT_EQ(driver_double::ErrorBoxes[0], "You must have a game loaded before you can use the PPU Viewer.");
  EXPECT_EQ(PpuViewWindow, nullptr);
  LoadedGame = saved;
}

}  // namespace
#endif
