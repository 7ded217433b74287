// The memory viewer window: the table follows the running game (refreshed by the main
// window's message pump and by the debugger's gate), pokes through the write handler or
// straight into the mapped page, raw dumps and loads through file dialogs.
#include "drivers/windows/tool_windows/memview.h"

// clang-format off
#include "drivers/windows/app/frontend.h"
#include <commdlg.h>
// clang-format on

#include "core/debugger/debugger.h"
#include "drivers/common/tool_windows/debugger_view.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/debugger_window.h"

// Assigned only when CreateDialogA returns, so while the dialog is being created it is still null,
// and ShowMemView and CloseMemView do nothing.
HWND MemViewWindow;
int32_t MemViewRow;

namespace {

// Row 4095 starts at 4095 * 16 = $FFF0, the last 16 bytes of a 64K address space.
constexpr int32_t kLastRow = 4095;
constexpr int32_t kPageRows = 16;
// Label and pattern are each ended by a null; the literal's own terminator adds the second null
// that ends the list.
const char kDumpFilter[] = "Raw dump(*.dmp)\0*.dmp\0";

// The caller picks the parser, and a negative result means the field holds no usable number. At
// most 63 characters are read.
int32_t ReadField(HWND dialog, int id, int32_t (*parse)(const char*)) {
  char text[64] = {};
  GetDlgItemTextA(dialog, id, text, sizeof(text));
  return parse(text);
}

void SetScrollRow(HWND dialog, int32_t row) {
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS;
  info.nPos = row;
  SetScrollInfo(GetDlgItem(dialog, IDC_MEMVIEW_SCROLL), SB_CTL, &info, TRUE);
}

// With a page of 16 the thumb can go no further than 4095 - 16 + 1 = 4080, where the 256 bytes
// shown end at $FFFF. MemViewRow is reset together with the thumb so that the two start out equal.
void InitMemViewScroll(HWND dialog) {
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  info.nMax = kLastRow;
  info.nPage = kPageRows;
  info.nPos = 0;
  SetScrollInfo(GetDlgItem(dialog, IDC_MEMVIEW_SCROLL), SB_CTL, &info, TRUE);
  MemViewRow = 0;
}

// The path starts empty because the dialog shows the buffer's content as the suggested name.
// Cancelling returns without a message; only a failed write is reported. The order of start and
// end is not checked here.
void PromptDumpMemory(HWND dialog, uint32_t start, uint32_t end) {
  char path[256] = {};
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = dialog;
  ofn.lpstrTitle = "Dump Memory As...";
  ofn.lpstrFilter = kDumpFilter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof(path);
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
  ofn.lpstrDefExt = "dmp";
  if (!GetSaveFileNameA(&ofn)) return;
  if (!DumpMemory(path, start, end)) ShowErrorBoxText("Error writing the memory dump.");
}

// Takes only a start address, so no end is asked for. Cancelling leaves memory as it was and shows
// no error.
void PromptLoadMemory(HWND dialog, uint32_t start) {
  char path[256] = {};
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = dialog;
  ofn.lpstrTitle = "Load Memory...";
  ofn.lpstrFilter = kDumpFilter;
  ofn.lpstrFile = path;
  ofn.nMaxFile = sizeof(path);
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileNameA(&ofn)) return;
  if (!LoadMemoryFile(path, start, 0)) ShowErrorBoxText("Error reading the memory file.");
}

// After a change of memory: this table and a stopped debugger's listing.
void ShowChangedMemory() {
  ShowMemView(MemViewRow);
  RebuildDebuggerListing();
}

// Works from MemViewRow rather than from the control's own position, then clamps: a page up from
// row 5 gives -11, which becomes 0. Codes without a case, such as SB_ENDSCROLL, return before
// anything is redrawn.
void Scroll(HWND dialog, WPARAM wParam) {
  int32_t row = MemViewRow;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      row -= 1;
      break;
    case SB_LINEDOWN:
      row += 1;
      break;
    case SB_PAGEUP:
      row -= kPageRows;
      break;
    case SB_PAGEDOWN:
      row += kPageRows;
      break;
    case SB_TOP:
      row = 0;
      break;
    case SB_BOTTOM:
      row = kLastRow;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      // The position arrives in 16 bits, which is enough for rows up to 4095.
      row = HIWORD(wParam);
      break;
    default:
      return;
  }
  if (row < 0) row = 0;
  if (row > kLastRow) row = kLastRow;
  // A scroll bar control doesn't keep its thumb at a new place by itself; without this call it
  // would spring back after the scroll.
  SetScrollRow(dialog, row);
  ShowMemView(row);
  // ShowMemView doesn't store the row it shows. Without this, the next RefreshMemView would jump
  // back to the old one.
  MemViewRow = row;
}

void RunCommand(HWND dialog, int id) {
  switch (id) {
    // Both buttons read the same two fields; they differ only in the last argument to PokeMemory,
    // true for IDC_MEMVIEW_STORE.
    case IDC_MEMVIEW_POKE:
    case IDC_MEMVIEW_STORE: {
      const int32_t address = ReadField(dialog, IDC_MEMVIEW_POKE_ADDRESS, ParseDebugWord);
      const int32_t value = ReadField(dialog, IDC_MEMVIEW_POKE_VALUE, ParseDebugByte);
      if (address < 0 || value < 0) return;  // an empty or non-hexadecimal field pokes nothing
      PokeMemory(static_cast<uint32_t>(address), static_cast<uint8_t>(value), id == IDC_MEMVIEW_STORE);
      ShowChangedMemory();
      break;
    }
    case IDC_MEMVIEW_DUMP: {
      const int32_t start = ReadField(dialog, IDC_MEMVIEW_DUMP_START, ParseDebugWord);
      const int32_t end = ReadField(dialog, IDC_MEMVIEW_DUMP_END, ParseDebugWord);
      if (start < 0 || end < 0) return;
      PromptDumpMemory(dialog, static_cast<uint32_t>(start), static_cast<uint32_t>(end));
      break;
    }
    case IDC_MEMVIEW_LOAD: {
      const int32_t start = ReadField(dialog, IDC_MEMVIEW_LOAD_START, ParseDebugWord);
      if (start < 0) return;
      PromptLoadMemory(dialog, static_cast<uint32_t>(start));
      // Runs after a cancelled or failed load too, where it just redraws what is there.
      ShowChangedMemory();
      break;
    }
    case IDOK:
    case IDCANCEL:
      CloseMemView();
      break;
  }
}

INT_PTR CALLBACK MemViewProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_VSCROLL:
      Scroll(dialog, wParam);
      return TRUE;
    case WM_COMMAND:
      // Edit fields send WM_COMMAND as well, with other notification codes, so typing in them runs
      // no command.
      if (HIWORD(wParam) == BN_CLICKED) RunCommand(dialog, LOWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      CloseMemView();
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void OpenMemView() {
  if (MemViewWindow) {
    ShowWindow(MemViewWindow, SW_SHOWNORMAL);
    SetForegroundWindow(MemViewWindow);
    SetActiveWindow(MemViewWindow);
    return;
  }
  // A modeless dialog without an owner, so it must be ended with DestroyWindow and not EndDialog.
  // The first table is filled in below, once the handle is set.
  MemViewWindow = CreateDialogA(ModuleInstance, "MEMVIEW", nullptr, MemViewProc);
  if (!MemViewWindow) return;
  InitMemViewScroll(MemViewWindow);
  ShowMemView(0);
}

void ShowMemView(int32_t row) {
  if (!MemViewWindow) return;
  SetDlgItemTextA(MemViewWindow, IDC_MEMVIEW_TABLE, BuildMemViewText(static_cast<uint32_t>(row)));
}

void RefreshMemView() {
  if (MemViewWindow) ShowMemView(MemViewRow);
}

void CloseMemView() {
  if (!MemViewWindow) return;
  // The handle is cleared before the window is destroyed, so a refresh or a second close arriving
  // during destruction finds the viewer closed and returns.
  HWND window = MemViewWindow;
  MemViewWindow = nullptr;
  DestroyWindow(window);
}
