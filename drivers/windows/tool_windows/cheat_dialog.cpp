// The cheat dialog: opening it, the cheat list and the fields of one cheat, and the field
// parsing. The search pane is in cheat_dialog_search.cpp.
#include "drivers/windows/tool_windows/cheat_dialog.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cheats/cheats.h"
#include "core/machine/driver.h"
#include "core/machine/machine.h"
#include "drivers/windows/resources/resource.h"

// Shows the engine's cheats in a list box and edits one of them through text fields. AddCheatProc
// offers each command to the search pane first and passes on what that does not take to
// CheatListCommand, which parses the fields, changes the engine's list and then refills the box
// from it. SelectedCheat is both the list row and the engine's cheat index, so the two orders must
// match. The parse and format functions at the end form pairs, with -1 and an empty field both
// standing for no compare value.
HWND CheatDialog;

namespace {

constexpr int kNameSize = 257;  // names of up to 256 characters
// -1 means no selection; Update and Delete do nothing then.
int32_t SelectedCheat = -1;

HWND CheatListBox(HWND dialog) { return GetDlgItem(dialog, IDC_ADDCHEAT_LIST); }

// The cast matters: isspace is undefined for negative values, which a plain char above 127 can
// give. The loop stops at the terminating null, which is not a space.
const char* SkipSpaces(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) text++;
  return text;
}

// A whole decimal number (surrounding blanks allowed) within [low, high].
int32_t ParseDecimal(const char* text, long low, long high, long* out) {
  text = SkipSpaces(text);
  if (!*text) return 0;
  char* end = nullptr;
  // strtol sets errno only on failure, so an old ERANGE would otherwise refuse a good number.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // " 12 " gives 12, while "12x" fails on the rest after the number and "x" fails because no digit
  // was read. On overflow strtol returns the nearest limit of long, which could pass the range
  // check, so ERANGE is tested too.
  if (end == text || errno == ERANGE || *SkipSpaces(end) || value < low || value > high) return 0;
  *out = value;
  return 1;
}

// ListCheats calls this for the cheats it lists, with the list box handle passed through as user.
// The buffer holds the mark, a blank, 256 name characters and the null; snprintf cuts anything
// longer.
int AddCheatListLine(char* name, uint32_t, uint8_t, int32_t, int32_t enabled, int32_t, void* user) {
  char line[kNameSize + 4];
  std::snprintf(line, sizeof(line), "%s %s", enabled ? "+" : "-", name);
  SendMessageA(HWND(user), LB_ADDSTRING, 0, LPARAM(line));
  return 1;
}

void FillCheatList(HWND dialog) {
  SendMessageA(CheatListBox(dialog), LB_RESETCONTENT, 0, 0);
  ListCheats(AddCheatListLine, CheatListBox(dialog));
}

// Emptying the box drops its selection, so it is set again. LB_SETCURSEL sends no LBN_SELCHANGE,
// so the edit fields keep their text.
void RefillAndReselect(HWND dialog) {
  FillCheatList(dialog);
  if (SelectedCheat >= 0) SendMessageA(CheatListBox(dialog), LB_SETCURSEL, WPARAM(SelectedCheat), 0);
}

void EnableCheatButtons(HWND dialog, BOOL enable) {
  EnableWindow(GetDlgItem(dialog, IDC_ADDCHEAT_UPDATE), enable);
  EnableWindow(GetDlgItem(dialog, IDC_ADDCHEAT_DELETE), enable);
}

void ClearFields(HWND dialog) {
  // Relies on the ids from the name to the compare field being consecutive, with nothing else
  // between them.
  for (int id = IDC_ADDCHEAT_NAME; id <= IDC_ADDCHEAT_COMPARE; id++) SetDlgItemTextA(dialog, id, "");
  CheckDlgButton(dialog, IDC_ADDCHEAT_READ_SUBSTITUTE, BST_UNCHECKED);
}

void ShowSelectedCheat(HWND dialog) {
  char* name = nullptr;
  uint32_t address = 0;
  uint8_t value = 0;
  int32_t compare = -1;
  int32_t type = 0;
  // If the engine has no such cheat, the fields keep what they showed.
  if (!GetCheat(uint32_t(SelectedCheat), &name, &address, &value, &compare, nullptr, &type)) return;
  char text[12];
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_NAME, name);
  FormatCheatAddress(text, address);
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_ADDRESS, text);
  FormatCheatByte(text, value);
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_VALUE, text);
  FormatCheatInt(text, compare);
  SetDlgItemTextA(dialog, IDC_ADDCHEAT_COMPARE, text);
  CheckDlgButton(dialog, IDC_ADDCHEAT_READ_SUBSTITUTE, type == 1 ? BST_CHECKED : BST_UNCHECKED);
}

struct CheatFields {
  char name[kNameSize];
  uint32_t address;
  uint8_t value;
  int32_t compare;
  int32_t type;
};

// Reads and checks the four fields and the box; a bad entry is reported and nothing is used.
int32_t ReadCheatFields(HWND dialog, CheatFields* fields) {
  char text[16];
  GetDlgItemTextA(dialog, IDC_ADDCHEAT_NAME, fields->name, kNameSize);
  GetDlgItemTextA(dialog, IDC_ADDCHEAT_ADDRESS, text, sizeof(text));
  if (!ParseCheatAddress(text, &fields->address)) {
    ZELVD_ShowErrorBox("Invalid address: enter 1 to 4 hexadecimal digits (0000-FFFF).");
    return 0;
  }
  GetDlgItemTextA(dialog, IDC_ADDCHEAT_VALUE, text, sizeof(text));
  if (!ParseCheatByte(text, &fields->value)) {
    ZELVD_ShowErrorBox("Invalid value: enter a number from 0 to 255.");
    return 0;
  }
  GetDlgItemTextA(dialog, IDC_ADDCHEAT_COMPARE, text, sizeof(text));
  // The engine keeps a compare value as one byte (the cheat file has two digits for it), so a
  // larger number would silently become another byte: refuse it.
  if (!ParseCheatInt(text, &fields->compare) || fields->compare < -1 || fields->compare > 255 ||
      (fields->compare == -1 && *text)) {
    ZELVD_ShowErrorBox("Invalid compare value: enter a number from 0 to 255, or leave it empty for none.");
    return 0;
  }
  fields->type = IsDlgButtonChecked(dialog, IDC_ADDCHEAT_READ_SUBSTITUTE) == BST_CHECKED ? 1 : 0;
  return 1;
}

void CheatListCommand(HWND dialog, int32_t id, int32_t code) {
  CheatFields fields;
  switch (id) {
    case IDC_ADDCHEAT_LIST:
      if (code == LBN_SELCHANGE) {
        SelectedCheat = int32_t(SendMessageA(CheatListBox(dialog), LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL returns a negative LB_ERR when no row is selected.
        if (SelectedCheat < 0) SelectedCheat = -1;
        EnableCheatButtons(dialog, SelectedCheat >= 0);
        if (SelectedCheat >= 0) ShowSelectedCheat(dialog);
      } else if (code == LBN_DBLCLK) {
        const LRESULT row = SendMessageA(CheatListBox(dialog), LB_GETCURSEL, 0, 0);
        if (row >= 0) {
          ToggleCheat(uint32_t(row));
          // The on or off mark is part of the row's text, so the box has to be refilled to show
          // the toggle.
          RefillAndReselect(dialog);
        }
      }
      return;
    case IDC_ADDCHEAT_ADD:
      if (!ReadCheatFields(dialog, &fields)) return;
      AddCheat(fields.name, int32_t(fields.address), fields.value, fields.compare, fields.type);
      RefillAndReselect(dialog);
      return;
    case IDC_ADDCHEAT_UPDATE:
      if (SelectedCheat < 0 || !ReadCheatFields(dialog, &fields)) return;
      ModifyCheat(uint32_t(SelectedCheat), fields.name, int32_t(fields.address), fields.value, fields.compare,
                  -1, fields.type);
      RefillAndReselect(dialog);
      return;
    case IDC_ADDCHEAT_DELETE:
      if (SelectedCheat < 0) return;
      DeleteCheat(uint32_t(SelectedCheat));
      // The row goes together with the engine's entry, so later rows and later cheats both move
      // down by one and stay matched without a refill.
      SendMessageA(CheatListBox(dialog), LB_DELETESTRING, WPARAM(SelectedCheat), 0);
      EnableCheatButtons(dialog, FALSE);
      SelectedCheat = -1;
      ClearFields(dialog);
      return;
    case IDC_ADDCHEAT_ADD_GENIE: {
      // Codes are 6 or 8 letters; anything longer is not a code.
      GetDlgItemTextA(dialog, IDC_ADDCHEAT_NAME, fields.name, kNameSize);
      uint16_t address = 0;
      uint8_t value = 0;
      int32_t compare = -1;
      if (!DecodeGameGenieCode(fields.name, &address, &value, &compare)) return;
      AddCheat(fields.name, address, value, compare, 1);
      RefillAndReselect(dialog);
      return;
    }
  }
}

void InitCheatDialog(HWND dialog) {
  // Set here because DialogBoxParamA returns only after the dialog has ended.
  CheatDialog = dialog;
  SelectedCheat = -1;
  // These limits cut typing short but do not replace the checks: "999" fits three characters and
  // is still refused as a byte.
  SendDlgItemMessageA(dialog, IDC_ADDCHEAT_NAME, EM_LIMITTEXT, kNameSize - 1, 0);
  SendDlgItemMessageA(dialog, IDC_ADDCHEAT_ADDRESS, EM_LIMITTEXT, 4, 0);
  SendDlgItemMessageA(dialog, IDC_ADDCHEAT_VALUE, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessageA(dialog, IDC_ADDCHEAT_COMPARE, EM_LIMITTEXT, 3, 0);
  EnableCheatButtons(dialog, FALSE);
  InitSearchPane(dialog);
  FillCheatList(dialog);
}

INT_PTR CALLBACK AddCheatProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      InitCheatDialog(dialog);
      return TRUE;
    case WM_VSCROLL:
      if (HWND(lParam) == GetDlgItem(dialog, IDC_ADDCHEAT_SCROLL)) {
        ScrollSearchResults(dialog, LOWORD(wParam), int16_t(HIWORD(wParam)));
        return TRUE;
      }
      break;
    case WM_VKEYTOITEM:
      // The dialog procedure's return value itself is the answer to this message; -1 lets the list
      // box do its normal action for the key.
      if (HWND(lParam) == GetDlgItem(dialog, IDC_ADDCHEAT_RESULTS))
        return ResultListKey(dialog, LOWORD(wParam), HIWORD(wParam));
      return -1;
    case WM_COMMAND: {
      const int32_t id = LOWORD(wParam);
      const int32_t code = HIWORD(wParam);
      if (id == IDC_ADDCHEAT_CLOSE || id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      if (!SearchCommand(dialog, id, code)) CheatListCommand(dialog, id, code);
      return TRUE;
    }
    case WM_CLOSE:
    case WM_QUIT:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      CheatDialog = nullptr;
      break;
  }
  return FALSE;
}

}  // namespace

void OpenCheatDialog(HWND owner) {
  if (!CurrentGame) {
    ZELVD_ShowErrorBox("You must have a game loaded before you can manipulate cheats.");
    return;
  }
  if (CurrentGame->type == GAME_NSF) {
    ZELVD_ShowErrorBox("Sorry, you can't cheat with NSFs.");
    return;
  }
  // Runs modally, so the game checked above is the one the dialog was opened for, and the pointer
  // is cleared again once the call returns, even if the dialog could not be created.
  DialogBoxParamA(ModuleInstance, "ADDCHEAT", owner, AddCheatProc, 0);
  CheatDialog = nullptr;
}

// Keeps the low 16 bits of the address, so 0x18000 becomes 0x8000, and adds the cheat with no
// compare value and type 0. The box appears only if the engine took it.
void ShowCheatAddedBox(HWND owner, const char* name, uint32_t address, uint8_t value) {
  if (AddCheat(name, int32_t(address & 0xFFFF), value, -1, 0))
    MessageBoxA(owner, "Cheat Added", "Cheat Added", MB_ICONINFORMATION | MB_OK);
}

int32_t ParseCheatAddress(const char* text, uint32_t* address) {
  text = SkipSpaces(text);
  uint32_t result = 0;
  int digits = 0;
  // Reading stops after a fifth digit, enough to tell that the number is too long and well before
  // 32 bits could overflow. "1f" gives 1 * 16 + 15 = 31; "12345" ends with digits at 5 and is
  // refused.
  for (; std::isxdigit(static_cast<unsigned char>(*text)) && digits < 5; text++, digits++) {
    const char c = char(std::tolower(static_cast<unsigned char>(*text)));
    result = result * 16 + uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
  }
  if (digits < 1 || digits > 4 || *SkipSpaces(text)) return 0;
  *address = result;
  return 1;
}

int32_t ParseCheatByte(const char* text, uint8_t* value) {
  long result = 0;
  if (!ParseDecimal(text, 0, 255, &result)) return 0;
  *value = uint8_t(result);
  return 1;
}

int32_t ParseCheatInt(const char* text, int32_t* value) {
  // Blank text is a valid entry meaning none, unlike in ParseCheatByte, where it fails.
  if (!*SkipSpaces(text)) {
    *value = -1;
    return 1;
  }
  long result = 0;
  // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit long
  // before the minus sign is applied.
  if (!ParseDecimal(text, -2147483647L - 1, 2147483647L, &result)) return 0;
  *value = int32_t(result);
  return 1;
}

// The format functions write up to 12 bytes, so the caller's buffer must hold at least that many.
void FormatCheatAddress(char* text, uint32_t address) {
  std::snprintf(text, 12, "%04X", unsigned(address & 0xFFFF));
}

// Pads to three digits, so 7 shows as "007"; ParseDecimal reads base 10, so the leading zeros do
// not make it octal.
void FormatCheatByte(char* text, uint8_t value) { std::snprintf(text, 12, "%03d", value); }

void FormatCheatInt(char* text, int32_t value) {
  if (value == -1)
    text[0] = 0;
  else
    std::snprintf(text, 12, "%d", int(value));
}
