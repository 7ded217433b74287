// The main window: class, creation, the window procedure, sizing and placement, the
// windowed / full-screen styles and the mouse position for the input driver.
#include "drivers/windows/app/main_window.h"

#include <shellapi.h>

#include <cstdlib>
#include <cstring>

#include "core/input/input.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "core/movie/movie.h"
#include "core/ppu/video.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/video/blit_modes.h"
#include "drivers/common/video/frame_update.h"
#include "drivers/common/video/window_geometry.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_loop.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/debugger_window.h"
#include "drivers/windows/video/video.h"

// Owns the main window from class registration to destruction and turns its messages into emulator
// actions. Window size is derived, not stored: ComputeWindowSize builds it from the scale factors,
// the drawn lines and the attached menu, PlaceMainWindow applies it, and OnSizing works backwards
// from a dragged border to new scale factors. Size messages also arrive while the code itself
// resizes, so Placing and VideoModeChanging mark those and the window procedure ignores them.
// Switching to full screen saves the position, which the next normal placement uses up.
HMENU MainMenu;
HMENU RecentFilesMenu;
HMENU RecentDirsMenu;
int32_t MenuHidden;
int32_t MouseClientX;
int32_t MouseClientY;
int32_t MouseButtons;

namespace {

// Marks "nothing saved"; it lies far outside real desktop coordinates, so it cannot be mistaken
// for a window position. PlaceMainWindow tests SavedLeft alone, so both values are set and cleared
// together.
constexpr LONG kNoSavedPosition = 0x40000000;
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS;
constexpr DWORD kFullScreenStyle = WS_POPUP | WS_CLIPSIBLINGS;

LONG SavedLeft = kNoSavedPosition;  // position to return to from full screen
LONG SavedTop = kNoSavedPosition;
// OnSizing divides by these to get the drag ratio. They are 0 until the first placement, and
// OnSizing leaves the scale alone for a size that is still 0.
int32_t LastOuterWidth;  // the outer size the window was last given
int32_t LastOuterHeight;
int32_t Placing;  // PlaceMainWindow runs: the size messages it causes are its own

// Asks the window itself instead of MenuHidden, because full screen detaches the menu without
// touching that flag.
int32_t MenuAttached() { return MainWindow && GetMenu(MainWindow) != nullptr; }

// Keys the window keeps from the menu while the Family (or Subor) keyboard types into the
// game: Scroll Lock switches that capture.
int32_t KeyboardDeviceInUse() {
  return LoadedGame && (ActiveExpansionDevice == EXP_FKB || ActiveExpansionDevice == EXP_SUBORKB);
}

// Alt+Enter: the other mode, or back to the old one when that fails.
void ToggleFullScreenKey() {
  // VideoModeChanging stays set across both attempts, so WM_SIZE and WM_DISPLAYCHANGE caused by
  // the switch neither place the window nor report a foreign mode change.
  UpdateMenuChecks();
  const int32_t old = FullScreen;
  VideoModeChanging = 1;
  if (!SetVideoMode(old ? 0 : 1)) SetVideoMode(old);
  VideoModeChanging = 0;
}

// Scales each dragged axis by new outer size over last outer size: 500 wide dragged to 550
// multiplies WindowScaleX by 1.1. A side edge leaves Y alone, top or bottom leaves X alone, a
// corner changes both.
void OnSizing(WPARAM edge, RECT* rect) {
  const bool moveX = edge != WMSZ_TOP && edge != WMSZ_BOTTOM;
  const bool moveY = edge != WMSZ_LEFT && edge != WMSZ_RIGHT;
  if (moveX && LastOuterWidth > 0) WindowScaleX *= double(rect->right - rect->left) / LastOuterWidth;
  if (moveY && LastOuterHeight > 0) WindowScaleY *= double(rect->bottom - rect->top) / LastOuterHeight;
  // The argument is true just for a pure top or bottom drag, where the height is what the user
  // changed.
  NormalizeWindowScale(moveY && !moveX);
  int32_t width = 0, height = 0;
  ComputeWindowSize(&width, &height);
  // The next WM_SIZING of the same drag must be measured against the size handed back here;
  // against the size at the start of the drag, the ratios would be applied repeatedly.
  LastOuterWidth = width;
  LastOuterHeight = height;
  rect->right = rect->left + width;
  rect->bottom = rect->top + height;
}

void OnDropFiles(HDROP drop) {
  // Without a buffer the call returns the length excluding the terminator, hence the extra byte
  // below. Index 0 means that further files of the same drop are ignored.
  UINT length = DragQueryFileA(drop, 0, nullptr, 0);
  if (length > 0 && length < 32768) {
    char* path = static_cast<char*>(std::malloc(length + 1));
    if (path) {
      if (DragQueryFileA(drop, 0, path, length + 1) > 0) OpenGame(path);
      std::free(path);
    }
  }
  // Reached on each path, also when the name is rejected or memory runs out, since the drop handle
  // has to be released by the receiver.
  DragFinish(drop);
}

}  // namespace

// These messages lead into loops run by Windows (title bar drag, scrolling, menu), which keep the
// main loop from its turn, so the sound is silenced beforehand.
void SilenceOnModalMessage(UINT message) {
  switch (message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_VSCROLL:
    case WM_ENTERMENULOOP:
      ZELVD_SilenceSound();
      break;
  }
}

// A case that returns has consumed its message; one that breaks still passes it to DefWindowProcA
// for the standard handling.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUIT:
      // Returning 0 keeps WM_CLOSE from DefWindowProcA, which would destroy the window at once.
      // The exit is merely requested, and DestroyMainWindow does the destroying later.
      if (DeferUntilFrameEnds(WM_CLOSE, 0, 0)) return 0;
      RequestExit();
      return 0;
    case WM_PAINT:
      if (LastFrame) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        ZELVD_BlitFrame(LastFrame);
        EndPaint(window, &paint);
        return 0;
      }
      break;
    case WM_SIZE:
      // MainWindow is still null while CreateWindowExA runs, so the size messages of creation are
      // skipped. Minimising matches neither branch and leaves IsMaximized as it was.
      if (!FullScreen && !VideoModeChanging && !Placing && MainWindow) {
        if (wParam == SIZE_RESTORED) {
          IsMaximized = 0;
          PlaceMainWindow();
        } else if (wParam == SIZE_MAXIMIZED) {
          IsMaximized = 1;
          PlaceMainWindow();
        }
      }
      return 0;
    case WM_ERASEBKGND:
      // The frame repaint covers the picture, so erasing to the black class brush first would just
      // flicker.
      if (LastFrame) return 0;
      break;
    case WM_ACTIVATEAPP:
      // Sent when activation moves between applications, so switching to another window of this
      // program does not count as inactive.
      WindowInactive = wParam == 0;
      break;
    case WM_DISPLAYCHANGE:
      if (!FullScreen && !VideoModeChanging) DisplayChanged = 1;
      break;
    case WM_KEYDOWN:
      if (KeyboardDeviceInUse()) {
        // The toggle comes before the capture test: the press that turns capture on is swallowed,
        // the one that turns it off goes on to DefWindowProcA.
        if (wParam == VK_SCROLL) {
          KeyboardCaptureOn = !KeyboardCaptureOn;
          ShowMessage("Family Keyboard %sabled.", KeyboardCaptureOn ? "en" : "dis");
        }
        if (KeyboardCaptureOn) return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      // Swallowing system keys also stops Alt+F4 from closing the window while the game's keyboard
      // has them.
      if (KeyboardDeviceInUse() && KeyboardCaptureOn) return 0;
      // Alt is the first A button of the default keys: it must not open the menu while
      // playing without one.
      if (wParam == VK_MENU && (FullScreen || MenuHidden)) return 0;
      if (wParam == VK_F10) return 0;
      if (wParam == VK_RETURN) {
        // Bit 30 is set when the key was already down, so holding Alt+Enter switches once instead
        // of with each auto-repeat.
        if (!(lParam & (1 << 30))) ToggleFullScreenKey();
        return 0;
      }
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command internally, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_SCREENSAVE && LoadedGame && (GuiOptions & GOPT_NO_SCREEN_SAVER)) return 0;
      if ((wParam & 0xFFF0) == SC_KEYMENU) {
        if ((KeyboardDeviceInUse() && KeyboardCaptureOn) || lParam == VK_RETURN || FullScreen || MenuHidden)
          return 0;
      }
      break;
    case WM_MOUSEMOVE:
      // The cast keeps the sign: a word of 0xFFFF becomes -1, not 65535.
      MouseClientX = static_cast<int16_t>(LOWORD(lParam));
      MouseClientY = static_cast<int16_t>(HIWORD(lParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      // wParam holds the buttons still down after the event, so releases are stored the same way:
      // 3 with both held becomes 2 when the left one is released.
      MouseButtons = static_cast<int32_t>(wParam);
      break;
    case WM_ENTERMENULOOP:
      // Recording and playback can end without a menu command, so these two items are brought up
      // to date whenever the menu opens.
      EnableMenuItem(MainMenu, IDM_STOP_MOVIE, MF_BYCOMMAND | (GetMovieMode() ? MF_ENABLED : MF_GRAYED));
      EnableMenuItem(MainMenu, IDM_STOP_AVI,
                     MF_BYCOMMAND | (ZELVD_IsAviRecording() ? MF_ENABLED : MF_GRAYED));
      break;
    case WM_SIZING:
      OnSizing(wParam, reinterpret_cast<RECT*>(lParam));
      break;
    case WM_DROPFILES:
      // Kept (not finished) until the debugger lets the frame end: it opens a game.
      if (DeferUntilFrameEnds(message, wParam, lParam)) return 0;
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COMMAND:
      // A high word of 0 means a menu choice; commands deferred by RunMenuCommand are built with
      // MAKEWPARAM(id, 0) to pass this test too.
      if (HIWORD(wParam) == 0) RunMenuCommand(window, LOWORD(wParam));
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int32_t CreateMainWindow() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_SAVEBITS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = MainWindowProc;
  windowClass.hInstance = ModuleInstance;
  windowClass.hIcon = LoadIconA(ModuleInstance, "ICON_1");
  windowClass.hIconSm = windowClass.hIcon;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = "ZELVAR";
  // A class left registered by an earlier window of this process serves again.
  if (!RegisterClassExA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return 0;

  // The menu must be loaded before the lists are rebuilt, because rebuilding attaches the pop-ups
  // to MainMenu.
  MainMenu = LoadMenuA(ModuleInstance, "ZELVMENU");
  RecentFilesMenu = CreatePopupMenu();
  RecentDirsMenu = CreatePopupMenu();
  RebuildRecentMenu(RecentFilesMenu, RecentFiles, IDM_RECENT, IDM_RECENT_FILE_FIRST);
  RebuildRecentMenu(RecentDirsMenu, RecentDirs, IDM_RECENT_DIRS, IDM_RECENT_DIR_FIRST);
  EnableGameMenuItems(0);

  // The size is provisional and the style lacks WS_VISIBLE: PlaceMainWindow gives the real size
  // and shows the window.
  MainWindow = CreateWindowExA(0, "ZELVAR", "Zelvar", kWindowedStyle, CW_USEDEFAULT, CW_USEDEFAULT, 256, 240,
                               nullptr, MainMenu, ModuleInstance, nullptr);
  if (!MainWindow) return 0;
  DragAcceptFiles(MainWindow, TRUE);
  PlaceMainWindow();
  return 1;
}

void DestroyMainWindow() {
  if (!MainWindow) return;
  // Detached first, because Windows destroys an attached menu along with its window, and MainMenu
  // is destroyed explicitly here.
  SetMenu(MainWindow, nullptr);
  if (MainMenu) DestroyMenu(MainMenu);
  MainMenu = nullptr;
  // The recent pop-ups went with the menu when attached; the unattached one goes here.
  if (RecentDirsMenu && !IsMenu(RecentDirsMenu)) RecentDirsMenu = nullptr;
  if (RecentDirsMenu) DestroyMenu(RecentDirsMenu);
  RecentDirsMenu = nullptr;
  RecentFilesMenu = nullptr;
  HWND window = MainWindow;
  // Cleared before DestroyWindow, so that handlers running during the destruction find no window
  // to place or measure.
  MainWindow = nullptr;
  DestroyWindow(window);
}

void SetWindowStyleForMode(int32_t fullScreen) {
  if (!MainWindow) return;
  // Setting GWL_STYLE replaces the whole style, so the visible bit has to be carried over by hand.
  const DWORD visible = GetWindowLongA(MainWindow, GWL_STYLE) & WS_VISIBLE;
  if (fullScreen) {
    RECT rect;
    if (GetWindowRect(MainWindow, &rect)) {
      SavedLeft = rect.left;
      SavedTop = rect.top;
    }
    SetMenu(MainWindow, nullptr);
    SetWindowLongA(MainWindow, GWL_STYLE, kFullScreenStyle | visible);
    // Windows caches the frame, and SWP_FRAMECHANGED makes the new style take effect. Position and
    // size are left to the caller.
    SetWindowPos(MainWindow, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  } else {
    if (!MenuHidden) SetMenu(MainWindow, MainMenu);
    SetWindowLongA(MainWindow, GWL_STYLE, kWindowedStyle | visible);
    SetWindowPos(MainWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE);
  }
}

void ComputeWindowSize(int32_t* width, int32_t* height) {
  int32_t clientWidth = 0, clientHeight = 0;
  ComputeClientSize(DrawnLineCount, &clientWidth, &clientHeight);
  // AdjustWindowRectEx moves left and top below zero, so the size is a difference: -8 to 520 gives
  // 528 for a client width of 512.
  RECT rect = {0, 0, clientWidth, clientHeight};
  if (MainWindow)
    AdjustWindowRectEx(&rect, GetWindowLongA(MainWindow, GWL_STYLE), MenuAttached(),
                       GetWindowLongA(MainWindow, GWL_EXSTYLE));
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
}

int32_t PlaceMainWindow() {
  // A full-screen window covers the screen; its size is the display mode's.
  if (!MainWindow || FullScreenActive) return 1;
  Placing = 1;
  if (IsMaximized) {
    RECT rect;
    if (GetWindowRect(MainWindow, &rect)) {
      LastOuterWidth = rect.right - rect.left;
      LastOuterHeight = rect.bottom - rect.top;
    }
    ShowWindow(MainWindow, SW_SHOWMAXIMIZED);
  } else {
    // Used once and then cleared; otherwise each later placement would pull the window back from
    // where the user had moved it.
    if (SavedLeft != kNoSavedPosition) {
      SetWindowPos(MainWindow, nullptr, SavedLeft, SavedTop, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      SavedLeft = SavedTop = kNoSavedPosition;
    }
    int32_t width = 0, height = 0;
    ComputeWindowSize(&width, &height);
    LastOuterWidth = width;
    LastOuterHeight = height;
    // Shown as normal first, so a maximised window is restored before it gets its size; the other
    // way round, restoring would bring back its old size.
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    SetWindowPos(MainWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  }
  Placing = 0;
  return 1;
}

int32_t GetBlitDestRect(RECT* rect) {
  if (!MainWindow) return 0;
  POINT origin = {0, 0};
  if (!ClientToScreen(MainWindow, &origin)) return 0;
  rect->left = origin.x;
  rect->top = origin.y;
  // Maximised, the picture fills the client area. Otherwise it has the scaled size: origin 100 and
  // width 512 give a right edge of 612.
  if (IsMaximized) {
    RECT client;
    GetClientRect(MainWindow, &client);
    rect->right = origin.x + client.right;
    rect->bottom = origin.y + client.bottom;
  } else {
    int32_t width = 0, height = 0;
    ComputeClientSize(DrawnLineCount, &width, &height);
    rect->right = origin.x + width;
    rect->bottom = origin.y + height;
  }
  return 1;
}

void GetMouseFramePosition(int32_t out[3]) {
  if (GetMovieMode() < 0) return;  // a replay supplies the pointer
  MouseFrameInput in = {};
  in.x = MouseClientX;
  in.y = MouseClientY;
  in.buttons = MouseButtons;
  in.maximized = IsMaximized;
  // Stays all zero without a window, so MouseFramePosition then receives an empty client area.
  RECT client = {0, 0, 0, 0};
  if (MainWindow) GetClientRect(MainWindow, &client);
  in.clientWidth = client.right;
  in.clientHeight = client.bottom;
  in.firstLine = DrawnFirstLine;
  in.drawnLines = DrawnLineCount;
  MouseFramePosition(in, out);
}
