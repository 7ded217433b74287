// "Hotkeys" (MAPINPUT): the list of every command with its key combination, a filter, and
// the capture of a new combination for the activated row.
// <windows.h> (through hotkeys.h) before the system headers that need it.
// clang-format off
#include "drivers/windows/input/hotkeys.h"
#include <commctrl.h>
// clang-format on

#include <cstring>

#include "drivers/common/input/hotkeys.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"

namespace {

// Lists the commands with their key combinations and lets the user rebind them, working directly
// on ZELVD_CommandMapping rather than on a copy. ShowMapHotkeys saves the table, runs the modal
// dialog and copies the saved values back unless the dialog ended with 1. MapInputProc passes
// events to FillList, which rebuilds the rows for the chosen filter, and to ActivateRow, which
// captures a combination for one row. A row's position depends on the filter, so the command
// number travels in the row's lParam.
HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_MAPINPUT_LIST); }

void SetCell(HWND list, int row, int column, const char* text) {
  LVITEMA item = {};
  item.iSubItem = column;
  item.pszText = const_cast<char*>(text);
  SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(row), LPARAM(&item));
}

void SetInputCell(HWND list, int row, int32_t id) {
  char text[96];
  DescribeHotkey(ZELVD_CommandMapping[id], text, sizeof(text));
  SetCell(list, row, 2, text);
}

void FillList(HWND dialog) {
  HWND list = List(dialog);
  SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected; that and a number past the last filter fall
  // back to kHotkeyFilterNone.
  LRESULT filter = SendDlgItemMessageA(dialog, IDC_MAPINPUT_FILTER, CB_GETCURSEL, 0, 0);
  if (filter < 0 || filter >= kHotkeyFilterCount) filter = kHotkeyFilterNone;
  int row = 0;
  // Rows are numbered apart from commands: if only commands 0, 3 and 7 pass the filter, they go to
  // rows 0, 1 and 2 with 0, 3 and 7 in lParam.
  for (int32_t id = 0; id < kCommandCount; id++) {
    if (!HotkeyPassesFilter(id, int32_t(filter))) continue;
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<char*>(CommandCategoryNames[CommandTable[id].category & 7]);
    item.lParam = id;  // the row remembers its command
    int at = int(SendMessageA(list, LVM_INSERTITEMA, 0, LPARAM(&item)));
    // A failed insertion leaves row unchanged, so the next command takes that position and no gap
    // appears.
    if (at < 0) continue;
    SetCell(list, at, 1, CommandTable[id].name);
    SetInputCell(list, at, id);
    row++;
  }
}

void AddColumn(HWND list, int index, const char* title, int width) {
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.pszText = const_cast<char*>(title);
  column.cx = width;
  column.iSubItem = index;
  SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(index), LPARAM(&column));
}

void InitDialog(HWND dialog) {
  HWND list = List(dialog);
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  AddColumn(list, 0, "Type", 40);
  AddColumn(list, 1, "Command", 180);
  AddColumn(list, 2, "Input", 100);
  SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, LVSCW_AUTOSIZE_USEHEADER);  // fills the rest
  // FillList takes the combo position as the filter number, so the names must go in by that order.
  // CB_SETCURSEL sends no CBN_SELCHANGE, hence the explicit FillList at the end.
  for (const char* name : HotkeyFilterNames)
    SendDlgItemMessageA(dialog, IDC_MAPINPUT_FILTER, CB_ADDSTRING, 0, LPARAM(name));
  SendDlgItemMessageA(dialog, IDC_MAPINPUT_FILTER, CB_SETCURSEL, kHotkeyFilterNone, 0);
  FillList(dialog);
}

// Runs the capture for the row's command; a result other than cancel is stored ("Clear"
// unbinds) and the row shows it.
void ActivateRow(HWND dialog, int row) {
  HWND list = List(dialog);
  // LVM_GETNEXTITEM gives -1 when no row is selected.
  if (row < 0) return;
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!SendMessageA(list, LVM_GETITEMA, 0, LPARAM(&item))) return;
  if (item.lParam < 0 || item.lParam >= kCommandCount) return;
  const int32_t id = int32_t(item.lParam);
  const int32_t value = CaptureHotkey(dialog);
  if (!value) return;
  // The row is not tested against the filter again, so it stays visible until the next FillList.
  ZELVD_CommandMapping[id] = value == -1 ? 0 : value;
  SetInputCell(list, row, id);
}

INT_PTR CALLBACK MapInputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == IDC_MAPINPUT_LIST && header->code == LVN_ITEMACTIVATE) {
        ActivateRow(dialog, reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem);
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_MAPINPUT_FILTER:
          if (HIWORD(wParam) == CBN_SELCHANGE) FillList(dialog);
          return TRUE;
        case IDC_MAPINPUT_DEFAULTS:
          // Changes the live table at once; Cancel still brings back the earlier values, because
          // ShowMapHotkeys restores the whole table.
          SetDefaultHotkeys();
          FillList(dialog);
          return TRUE;
        case IDOK:
          // Enter on the list activates its selected row; the dialog takes Enter first.
          if (GetFocus() == List(dialog)) {
            ActivateRow(dialog, int(SendMessageA(List(dialog), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)));
            return TRUE;
          }
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
      }
      break;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void ShowMapHotkeys() {
  int32_t saved[kCommandCount];
  std::memcpy(saved, ZELVD_CommandMapping, sizeof(saved));
  INT_PTR result = DialogBoxParamA(ModuleInstance, "MAPINPUT", MainWindow, MapInputProc, 0);
  // Only the IDOK path ends with 1. Cancel and closing give 0 and a dialog that could not be
  // created gives -1, so these restore the table.
  if (result != 1) std::memcpy(ZELVD_CommandMapping, saved, sizeof(saved));
}
