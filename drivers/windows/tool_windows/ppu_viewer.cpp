// The PPU viewer window: both pattern tables as 16 x 16 tiles in a chosen palette group and
// the palette RAM as a strip of swatches, refreshed from the game at a chosen scanline.
// clang-format off
#include "drivers/windows/tool_windows/ppu_viewer.h"
#include <commctrl.h>
// clang-format on

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cartridge/cartridge.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/ppu/palette.h"
#include "core/ppu/ppu.h"
#include "drivers/windows/app/frontend.h"

// The number of DrawPpuView calls skipped between two drawn ones: with 3, three calls only count
// and the fourth draws.
int32_t PpuViewDelay = 0;
HWND PpuViewWindow = nullptr;

namespace {

// Client coordinates in pixels. The right table starts one pixel after the left one ends (10 + 256
// + 1 = 267); the strip holds two rows of sixteen 32-pixel swatches.
constexpr int kTableLeftX = 10, kTableRightX = 267, kTableY = 15, kTableSize = 256;
constexpr int kStripX = 10, kStripY = 327, kStripWidth = 512, kStripHeight = 64;

// The pixel memory belongs to the bitmap and goes away with it, so bits must not be freed
// separately. It stays null when MakeSurface fails.
struct DibSurface {
  HBITMAP bitmap;
  HDC dc;
  uint8_t* bits;  // bottom-up rows of blue, green, red
  int width, height;
};

DibSurface Tables[2];
DibSurface Strip;
// Held from OpenWindowState until ClosePpuView, not fetched anew for each draw.
HDC WindowDc = nullptr;
int32_t PaintCount = 0;
// Which four palette entries colour each table, 0-7: group 0 starts at entry 0, group 4 at entry
// 16.
int32_t TableGroup[2] = {0, 4};
// The palette as last seen: it shows RefreshPpuView whether anything changed and gives
// DecodePatternTable its colours.
uint8_t PaletteCopy[32];
// Kept so that a table can be recoloured without reading the cartridge's pages again.
uint8_t PatternCopy[2][4096];
POINT LastPosition = {0, 0};

// Needs WindowDc. On failure it returns 0 with bits still null, which the drawing code tests, and
// whatever handle was created stays in the surface for FreeSurface.
int32_t MakeSurface(DibSurface* surface, int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up, flipped when drawn
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  surface->dc = CreateCompatibleDC(WindowDc);
  surface->bitmap = CreateDIBSection(WindowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!surface->dc || !surface->bitmap) return 0;
  SelectObject(surface->dc, surface->bitmap);
  surface->bits = static_cast<uint8_t*>(bits);
  surface->width = width;
  surface->height = height;
  // DIB rows are padded to a multiple of 4 bytes; a width of 128 gives 384 and needs no padding.
  std::memset(bits, 0, size_t(((width * 3 + 3) & ~3) * height));
  return 1;
}

void FreeSurface(DibSurface* surface) {
  // The context goes first, because a bitmap still selected into one can't be deleted.
  if (surface->dc) DeleteDC(surface->dc);
  if (surface->bitmap) DeleteObject(surface->bitmap);
  *surface = DibSurface{};
}

// Here y counts rows in memory, from the bottom of the picture, so callers flip it. In a surface
// 128 wide, (2, 1) lies at 384 + 6 = byte 390.
uint8_t* Pixel(DibSurface* surface, int x, int y) {
  int stride = (surface->width * 3 + 3) & ~3;
  return surface->bits + size_t(y) * size_t(stride) + size_t(x) * 3;
}

void PutColor(uint8_t* pixel, uint8_t entry) {
  const uint8_t* palette = ActivePalette ? ActivePalette : BuiltInPalette;
  // Palette entries are three bytes of red, green, blue, and only the low six bits select one: $21
  // starts at byte 99. The DIB wants the reverse order.
  const uint8_t* rgb = palette + (entry & 0x3F) * 3;
  pixel[0] = rgb[2];
  pixel[1] = rgb[1];
  pixel[2] = rgb[0];
}

void DecodePatternTable(DibSurface* surface, const uint8_t* pattern, int32_t group) {
  if (!surface->bits) return;
  for (int tile = 0; tile < 256; tile++) {
    for (int row = 0; row < 8; row++) {
      // A tile is 16 bytes: eight rows of low bits, then eight rows of high bits. Bit 7 is the
      // leftmost pixel, hence the shift by 7 - bit.
      uint8_t low = pattern[tile * 16 + row];
      uint8_t high = pattern[tile * 16 + row + 8];
      for (int bit = 0; bit < 8; bit++) {
        int value = ((low >> (7 - bit)) & 1) | (((high >> (7 - bit)) & 1) << 1);
        int x = (tile % 16) * 8 + bit;
        int y = (tile / 16) * 8 + row;
        // Tile $12 lands at x = 16, y = 8. With group 4, a pixel value of 3 takes entry 4 * 4 + 3
        // = 19.
        PutColor(Pixel(surface, x, 127 - y), PaletteCopy[(group & 7) * 4 + value]);
      }
    }
  }
}

void RebuildStrip() {
  uint8_t shown[32];
  std::memcpy(shown, PaletteRam, 32);
  shown[16] = shown[20] = shown[24] = shown[28] = shown[0];  // the backdrop
  if (Strip.bits) {
    for (int y = 0; y < kStripHeight; y++) {
      for (int x = 0; x < kStripWidth; x++) {
        uint8_t* pixel = Pixel(&Strip, x, kStripHeight - 1 - y);
        // Black lines mark off groups of four swatches: pixel pairs such as 127 and 128 between
        // groups, and row 32 between the two halves. The strip's outer edges get none.
        int separator = (y == 32) || (x > 0 && x < kStripWidth - 1 && (x % 128 == 0 || x % 128 == 127));
        if (separator) pixel[0] = pixel[1] = pixel[2] = 0;
        else PutColor(pixel, shown[(y / 32) * 16 + x / 32]);
      }
    }
  }
  // Copies the raw entries, not the altered ones in shown; otherwise the comparison in
  // RefreshPpuView could differ on every pass and rebuild the strip each time.
  std::memcpy(PaletteCopy, PaletteRam, 32);
}

// A tile covers 16 pixels on screen, so each hex digit is one division: the point (42, 50) in the
// left table is row 35 / 16 = 2, column 32 / 16 = 2, shown as $22.
void ShowMouseTexts(HWND window, int x, int y) {
  char text[32];
  auto inTable = [&](int left) { return x >= left && x < left + kTableSize && y >= kTableY && y < kTableY + kTableSize; };
  if (inTable(kTableLeftX)) {
    std::snprintf(text, sizeof(text), "Tile: $%X%X", (y - kTableY) / 16, (x - kTableLeftX) / 16);
    SetDlgItemTextA(window, kPpuViewLeftText, text);
  } else {
    SetDlgItemTextA(window, kPpuViewLeftText, "Tile:");
  }
  if (inTable(kTableRightX)) {
    std::snprintf(text, sizeof(text), "Tile: $%X%X", (y - kTableY) / 16, (x - kTableRightX) / 16);
    SetDlgItemTextA(window, kPpuViewRightText, text);
  } else {
    SetDlgItemTextA(window, kPpuViewRightText, "Tile:");
  }
  if (x >= kStripX && x < kStripX + kStripWidth && y >= kStripY && y < kStripY + kStripHeight) {
    std::snprintf(text, sizeof(text), "Palette: $%02X", PaletteRam[((y - kStripY) / 32) * 16 + (x - kStripX) / 32]);
    SetDlgItemTextA(window, kPpuViewPaletteText, text);
  } else {
    SetDlgItemTextA(window, kPpuViewPaletteText, "Palettes");
  }
}

void OpenWindowState(HWND window) {
  // Set during WM_INITDIALOG, before CreateDialogA returns, so OpenPpuView finds it ready
  // afterwards.
  PpuViewWindow = window;
  SetWindowPos(window, nullptr, LastPosition.x, LastPosition.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  WindowDc = GetDC(window);
  MakeSurface(&Tables[0], 128, 128);
  MakeSurface(&Tables[1], 128, 128);
  MakeSurface(&Strip, kStripWidth, kStripHeight);
  SendDlgItemMessageA(window, kPpuViewDelayBar, TBM_SETRANGE, 0, MAKELONG(0, 25));
  SendDlgItemMessageA(window, kPpuViewDelayBar, TBM_SETPOS, 1, PpuViewDelay);
  SendDlgItemMessageA(window, kPpuViewScanlineEdit, EM_LIMITTEXT, 3, 0);
  // Above the largest delay of 25, so the first refresh and draw are not skipped.
  PaintCount = 100;
  std::memset(PaletteCopy, 0, sizeof(PaletteCopy));
  std::memset(PatternCopy, 0, sizeof(PatternCopy));
  PpuViewOpen = 1;
}

}  // namespace

void RefreshPpuView(int32_t copyPatterns) {
  // Shares the counter with DrawPpuView but never advances it, so decoding is done only when the
  // next draw will really happen.
  if (!PpuViewWindow || PaintCount < PpuViewDelay) return;
  if (copyPatterns) {
    for (uint32_t a = 0; a < 0x2000; a++) {
      // Pages are 1K, and the index is the whole address, so each pointer must already be offset
      // by its page's start. Address $1234 uses page 4 and goes to PatternCopy[1][$234]; a null
      // page reads as 0.
      const uint8_t* page = ChrPages[a >> 10];
      PatternCopy[a >> 12][a & 0xFFF] = page ? page[a] : 0;
    }
  }
  // Goes before the decoding because RebuildStrip updates PaletteCopy, from which the tables take
  // their colours.
  if (std::memcmp(PaletteCopy, PaletteRam, 32) != 0) RebuildStrip();
  DecodePatternTable(&Tables[0], PatternCopy[0], TableGroup[0]);
  DecodePatternTable(&Tables[1], PatternCopy[1], TableGroup[1]);
}

void DrawPpuView() {
  if (!PpuViewWindow || !WindowDc) return;
  if (PaintCount < PpuViewDelay) {
    PaintCount++;
    return;
  }
  PaintCount = 0;
  // The bitmaps are bottom-up DIBs whose rows were stored flipped, so they copy upright.
  StretchBlt(WindowDc, kTableLeftX, kTableY, kTableSize, kTableSize, Tables[0].dc, 0, 0, 128, 128, SRCCOPY);
  StretchBlt(WindowDc, kTableRightX, kTableY, kTableSize, kTableSize, Tables[1].dc, 0, 0, 128, 128, SRCCOPY);
  BitBlt(WindowDc, kStripX, kStripY, kStripWidth, kStripHeight, Strip.dc, 0, 0, SRCCOPY);
}

void ClosePpuView() {
  FreeSurface(&Tables[0]);
  FreeSurface(&Tables[1]);
  FreeSurface(&Strip);
  HWND window = PpuViewWindow;
  // Cleared before DestroyWindow, so messages sent during destruction find no viewer to draw. The
  // local copy is still needed to release the context.
  PpuViewWindow = nullptr;
  if (window) {
    if (WindowDc) ReleaseDC(window, WindowDc);
    DestroyWindow(window);
  }
  WindowDc = nullptr;
  PpuViewOpen = 0;
  PaintCount = 0;
}

void OpenPpuView() {
  if (!LoadedGame) {
    ZELVD_ShowErrorBox("You must have a game loaded before you can use the PPU Viewer.");
    return;
  }
  if (LoadedGame->type == GAME_NSF) {
    ZELVD_ShowErrorBox("Sorry, you can't use the PPU Viewer with NSFs.");
    return;
  }
  if (!PpuViewWindow) {
    if (!CreateDialogA(ModuleInstance, "PPUVIEW", nullptr, PpuViewDialogProc)) return;
  }
  SetWindowPos(PpuViewWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  // Takes fresh patterns at once instead of waiting for the game to reach the chosen scanline.
  RefreshPpuView(1);
  DrawPpuView();
}

INT_PTR CALLBACK PpuViewDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      OpenWindowState(window);
      return TRUE;
    case WM_MOVE: {
      RECT rect;
      // Screen coordinates of the whole window, as SetWindowPos needs them when the viewer is
      // opened again.
      if (GetWindowRect(window, &rect)) LastPosition = {rect.left, rect.top};
      break;
    }
    case WM_MOVING:
      ZELVD_SilenceSound();
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // This pair marks the window as painted; without it WM_PAINT would keep coming. The drawing
      // itself uses WindowDc.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      DrawPpuView();
      return TRUE;
    }
    case WM_NCACTIVATE: {
      char text[16];
      std::snprintf(text, sizeof(text), "%d", PpuViewScanline);
      SetDlgItemTextA(window, kPpuViewScanlineEdit, text);
      break;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == kPpuViewScanlineEdit && HIWORD(wParam) == EN_UPDATE) {
        char text[8] = "";
        GetDlgItemTextA(window, kPpuViewScanlineEdit, text, sizeof(text));
        int line = 0;
        // Text that isn't a number leaves the scanline unchanged; 300 becomes 239. The field keeps
        // what was typed until WM_NCACTIVATE writes the stored value back.
        if (std::sscanf(text, "%d", &line) == 1) {
          if (line < 0) line = 0;
          PpuViewScanline = line >= 240 ? 239 : line;
        }
      } else if (LOWORD(wParam) == IDCANCEL) {
        ClosePpuView();
      }
      return TRUE;
    case WM_HSCROLL:
      if (HWND(lParam) == GetDlgItem(window, kPpuViewDelayBar)) {
        LRESULT position = SendMessageA(HWND(lParam), TBM_GETPOS, 0, 0);
        PpuViewDelay = position < 0 ? 0 : (position > 25 ? 25 : int32_t(position));
      }
      break;
    case WM_MOUSEMOVE:
      // The casts keep the sign, so points left of or above the client area stay negative instead
      // of becoming large.
      ShowMouseTexts(window, short(LOWORD(lParam)), short(HIWORD(lParam)));
      break;
    case WM_RBUTTONDOWN:
    // Handled like a single click, so the second of two quick clicks also advances the group.
    case WM_RBUTTONDBLCLK: {
      int x = short(LOWORD(lParam)), y = short(HIWORD(lParam));
      if (y >= kTableY && y < kTableY + kTableSize) {
        // Steps through the eight groups and wraps from 7 to 0.
        if (x >= kTableLeftX && x < kTableLeftX + kTableSize) TableGroup[0] = (TableGroup[0] + 1) & 7;
        else if (x >= kTableRightX && x < kTableRightX + kTableSize) TableGroup[1] = (TableGroup[1] + 1) & 7;
      }
      // Passing 0 recolours the patterns already copied. Both calls still obey the delay, so the
      // new group may appear only some draws later.
      RefreshPpuView(0);
      DrawPpuView();
      break;
    }
    case WM_CLOSE:
    case WM_QUIT:
      ClosePpuView();
      return TRUE;
  }
  return FALSE;
}
