// The memory watch window: modeless, without owner, its values refreshed by the main loop
// after every shown frame and now and then while paused.
#include <cstring>

#include "core/machine/cpu_memory.h"
#include "core/machine/driver.h"
#include "drivers/common/settings/settings.h"
#include "drivers/common/tool_windows/memwatch.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/memwatch.h"
#include "drivers/windows/tool_windows/tool_file_dialog.h"

HWND MemWatchWindow;

namespace {

constexpr uint32_t kWatchPathSize = 2048;
const char kWatchFilter[] = "Memory address list(*.txt)\0*.txt\0";
// Set at the first ShowMemWatch; later openings then keep the texts that CloseMemWatch collected.
int32_t WatchTextsCleared;

// Each row owns three consecutive control ids: name, address, value. Row 2 uses IDC_MEMWATCH_FIRST
// + 6, + 7 and + 8, so the dialog template must number its controls in this order.
int NameId(int32_t row) { return IDC_MEMWATCH_FIRST + 3 * row; }
int AddressId(int32_t row) { return IDC_MEMWATCH_FIRST + 3 * row + 1; }
int ValueId(int32_t row) { return IDC_MEMWATCH_FIRST + 3 * row + 2; }

// Just as the processor reads it, so a watched register's read side effects happen.
uint8_t ReadWatchByte(uint16_t address) { return ReadHandlers[address](address); }

// Values start as "---" until the next RefreshMemWatch. The dialog is passed in because
// MemWatchWindow is still null during WM_INITDIALOG.
void ShowRows(HWND dialog) {
  for (int32_t row = 0; row < kWatchRows; row++) {
    SetDlgItemTextA(dialog, ValueId(row), "---");
    SetDlgItemTextA(dialog, AddressId(row), WatchAddressTexts[row]);
    SetDlgItemTextA(dialog, NameId(row), WatchNameTexts[row]);
  }
}

void ClearRows(HWND dialog) {
  // The message box doesn't return until it is answered, so the sound is silenced first.
  ZELVD_SilenceSound();
  if (MessageBoxA(dialog, "Clear all text?", "Confirm clear", MB_YESNO) != IDYES) return;
  // Only the controls are emptied; the stored texts follow at the next CollectWatchTexts, on
  // saving or closing.
  for (int32_t row = 0; row < kWatchRows; row++) {
    SetDlgItemTextA(dialog, AddressId(row), "");
    SetDlgItemTextA(dialog, NameId(row), "");
  }
}

INT_PTR CALLBACK MemWatchProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      ShowRows(dialog);  // before the dialog first shows
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_MEMWATCH_SAVE:
          ZELVD_SilenceSound();
          SaveMemWatchFile();
          return TRUE;
        case IDC_MEMWATCH_LOAD:
          ZELVD_SilenceSound();
          LoadMemWatchFile();
          return TRUE;
        case IDC_MEMWATCH_CLEAR:
          ClearRows(dialog);
          return TRUE;
        case IDOK:
        case IDCANCEL:
          CloseMemWatch();
          return TRUE;
      }
      break;
    case WM_CLOSE:
    case WM_QUIT:
      CloseMemWatch();
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void ShowMemWatch() {
  // Must come before CreateDialogA, whose WM_INITDIALOG copies these arrays into the controls.
  if (!WatchTextsCleared) {
    std::memset(WatchAddressTexts, 0, sizeof(WatchAddressTexts));
    std::memset(WatchNameTexts, 0, sizeof(WatchNameTexts));
    WatchTextsCleared = 1;
  }
  if (MemWatchWindow) {
    SetFocus(MemWatchWindow);
    return;
  }
  MemWatchWindow = CreateDialogA(ModuleInstance, "MEMWATCH", nullptr, MemWatchProc);
}

void RefreshMemWatch() {
  if (!MemWatchWindow) return;
  for (int32_t row = 0; row < kWatchRows; row++) {
    char address[kWatchAddressSize] = {};
    // The address is taken from the control and not from WatchAddressTexts, so an edited address
    // counts from the next refresh without being collected first.
    GetDlgItemTextA(MemWatchWindow, AddressId(row), address, sizeof(address));
    char value[kWatchValueSize];
    // The reader is passed as a callback, leaving the parsing of the address text to
    // FormatWatchValue.
    FormatWatchValue(value, address, ReadWatchByte);
    SetDlgItemTextA(MemWatchWindow, ValueId(row), value);
  }
}

// With the window closed the arrays keep their last texts.
void CollectWatchTexts() {
  if (!MemWatchWindow) return;
  for (int32_t row = 0; row < kWatchRows; row++) {
    GetDlgItemTextA(MemWatchWindow, AddressId(row), WatchAddressTexts[row], kWatchAddressSize);
    GetDlgItemTextA(MemWatchWindow, NameId(row), WatchNameTexts[row], kWatchNameSize);
  }
}

void SaveMemWatchFile() {
  char path[kWatchPathSize] = {};
  if (!AskToolFileToSave(MemWatchWindow, "Save Memory Watch As...", kWatchFilter, ".txt", &MemWatchDir, path,
                         sizeof path))
    return;
  // WriteMemWatchList gets only the path, so the controls' current texts have to be in the arrays
  // by now. Cancelling the dialog returns earlier and leaves the arrays alone.
  CollectWatchTexts();
  if (!WriteMemWatchList(path)) ShowErrorBoxText("Error saving the memory watch file.");
}

void LoadMemWatchFile() {
  char path[kWatchPathSize] = {};
  if (!AskToolFileToLoad(MemWatchWindow, "Load Memory Watch...", kWatchFilter, &MemWatchDir, path,
                         sizeof path))
    return;
  // A failed read ends without a message and leaves the controls as they are.
  if (!ReadMemWatchList(path)) return;
  if (MemWatchWindow) ShowRows(MemWatchWindow);
}

void CloseMemWatch() {
  if (!MemWatchWindow) return;
  // Has to run before the handle is cleared, since CollectWatchTexts returns at once when
  // MemWatchWindow is null and the edits would be lost.
  CollectWatchTexts();
  HWND window = MemWatchWindow;
  MemWatchWindow = nullptr;
  DestroyWindow(window);
}
