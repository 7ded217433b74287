// The cheat dialog's search pane: the filter buttons, V1 and V2, and the result list that
// shows 24 results at a time and pages through the rest with its scroll bar.
#include <cstdio>
#include <cstring>

#include "core/cheats/cheats.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/cheat_dialog.h"

// The search itself lives in the core. This pane keeps only the result count and a scroll
// position, and asks for results by index range, which come back one at a time through the
// AddResultLine callbacks as list rows. A search button goes through SearchCommand to a core call
// and then RefreshSearchResults, which recounts and returns to the first result.
// ScrollSearchResults moves the window of 24 rows over the results, driven by the scroll bar or,
// through ResultListKey, by the keyboard. CheatDialog must already be set when rows are fetched,
// because the callbacks write to it.
int32_t CheatSearchMode;
uint8_t CheatSearchV1;
uint8_t CheatSearchV2;
int32_t CheatResultsFocused;

namespace {

constexpr int32_t kVisibleResults = 24;
// Positions are result indexes shifted down by 32768, so the full 16-bit range fits a signed
// scroll bar position. Index 0 is -32768 and index 76 is -32692.
constexpr int32_t kScrollBase = -32768;  // the position of the first result

int32_t ResultCount;
int32_t ScrollPosition = kScrollBase;
int32_t ScrollMaximum = kScrollBase;

HWND Results(HWND dialog) { return GetDlgItem(dialog, IDC_ADDCHEAT_RESULTS); }
HWND Bar(HWND dialog) { return GetDlgItem(dialog, IDC_ADDCHEAT_SCROLL); }

void FormatResult(char* text, size_t size, uint32_t address, uint8_t original, uint8_t current) {
  // The address always takes four digits, so the first colon is at index 4, where SearchCommand
  // cuts the text. Address 0x07A0 with values 5 and 12 gives "07A0:005:012".
  std::snprintf(text, size, "%04X:%03d:%03d", unsigned(address & 0xFFFF), original, current);
}

// The result callbacks: append, insert at the last visible row, insert at the top.
int AddResultLine(uint32_t address, uint8_t original, uint8_t current) {
  char text[32];
  FormatResult(text, sizeof(text), address, original, current);
  // The callback receives no window, so the row goes to the dialog in CheatDialog.
  SendMessageA(Results(CheatDialog), LB_ADDSTRING, 0, LPARAM(text));
  return 1;
}
int AddResultLineBottom(uint32_t address, uint8_t original, uint8_t current) {
  char text[32];
  FormatResult(text, sizeof(text), address, original, current);
  // Row 0 has just been deleted when this runs, leaving rows 0 to 22 of a full list, so index 23
  // puts the new line at the end.
  SendMessageA(Results(CheatDialog), LB_INSERTSTRING, kVisibleResults - 1, LPARAM(text));
  return 1;
}
int AddResultLineTop(uint32_t address, uint8_t original, uint8_t current) {
  char text[32];
  FormatResult(text, sizeof(text), address, original, current);
  SendMessageA(Results(CheatDialog), LB_INSERTSTRING, 0, LPARAM(text));
  return 1;
}

void FillVisibleResults(HWND dialog) {
  SendMessageA(Results(dialog), LB_RESETCONTENT, 0, 0);
  // Undoes the shift to get a result index. Both ends of the requested range are included, so
  // index 76 asks for 76 to 99.
  const int32_t first = ScrollPosition - kScrollBase;
  GetCheatSearchResults(first, first + kVisibleResults - 1, AddResultLine);
}

void ShowByte(HWND dialog, int id, uint8_t value) {
  char text[12];
  FormatCheatByte(text, value);
  SetDlgItemTextA(dialog, id, text);
}

}  // namespace

void RefreshSearchResults(HWND dialog) {
  ResultCount = CountCheatSearchResults();
  ScrollPosition = kScrollBase;
  SendMessageA(Results(dialog), LB_RESETCONTENT, 0, 0);
  GetCheatSearchResults(0, kVisibleResults - 1, AddResultLine);
  // The last position is the one that puts the final result on the bottom row: 100 results give
  // 100 - 24 - 32768 = -32692. With fewer than 24 the sum falls below the base and is raised to
  // it, which leaves one position.
  ScrollMaximum = ResultCount - kVisibleResults + kScrollBase;
  if (ScrollMaximum < kScrollBase) ScrollMaximum = kScrollBase;
  SetScrollRange(Bar(dialog), SB_CTL, kScrollBase, ScrollMaximum, FALSE);
  SetScrollPos(Bar(dialog), SB_CTL, ScrollPosition, TRUE);
}

void ScrollSearchResults(HWND dialog, int32_t request, int32_t thumb) {
  // 24 results or fewer all fit: nothing to scroll.
  if (ResultCount <= kVisibleResults - 1) return;
  const HWND list = Results(dialog);
  switch (request) {
    case SB_LINEUP:
      if (ScrollPosition > kScrollBase) {
        ScrollPosition--;
        // A single step changes one row instead of refilling the list. The bottom row goes first,
        // so the list never holds more than 24 rows, then the result now at the top is inserted
        // above the others.
        SendMessageA(list, LB_DELETESTRING, kVisibleResults - 1, 0);
        const int32_t first = ScrollPosition - kScrollBase;
        GetCheatSearchResults(first, first, AddResultLineTop);
      }
      SetScrollPos(Bar(dialog), SB_CTL, ScrollPosition, TRUE);
      return;
    case SB_LINEDOWN:
      if (ScrollPosition < ScrollMaximum) {
        ScrollPosition++;
        SendMessageA(list, LB_DELETESTRING, 0, 0);
        // The position has already moved, so this is the index of the result that enters at the
        // bottom. Moving from index 0 to 1 fetches result 24.
        const int32_t last = ScrollPosition - kScrollBase + kVisibleResults - 1;
        GetCheatSearchResults(last, last, AddResultLineBottom);
      }
      SetScrollPos(Bar(dialog), SB_CTL, ScrollPosition, TRUE);
      return;
    case SB_PAGEUP:
      ScrollPosition -= kVisibleResults;
      break;
    case SB_PAGEDOWN:
      ScrollPosition += kVisibleResults;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The thumb position is a 16-bit value, and the cast restores its sign: 32844 becomes
      // -32692, which is result 76.
      ScrollPosition = int16_t(thumb);
      break;
    case SB_TOP:
      ScrollPosition = kScrollBase;
      break;
    case SB_BOTTOM:
      ScrollPosition = ScrollMaximum;
      break;
    default:
      return;
  }
  // Page steps and thumb values may overshoot either end. A page up from result 10 would land 14
  // before the first and stops at the base.
  if (ScrollPosition < kScrollBase) ScrollPosition = kScrollBase;
  if (ScrollPosition > ScrollMaximum) ScrollPosition = ScrollMaximum;
  FillVisibleResults(dialog);
  SetScrollPos(Bar(dialog), SB_CTL, ScrollPosition, TRUE);
}

INT_PTR ResultListKey(HWND dialog, int32_t key, int32_t row) {
  if (!CheatResultsFocused) return -1;
  switch (key) {
    case VK_PRIOR:
      ScrollSearchResults(dialog, SB_PAGEUP, 0);
      return -2;
    case VK_NEXT:
      ScrollSearchResults(dialog, SB_PAGEDOWN, 0);
      return -2;
    case VK_END:
      ScrollSearchResults(dialog, SB_BOTTOM, 0);
      return -2;
    case VK_HOME:
      ScrollSearchResults(dialog, SB_TOP, 0);
      return -2;
    case VK_UP:
      // The list moves its own selection inside the visible rows. Only at the top row must the
      // results scroll as well, and -1 still leaves the key to the list afterwards.
      if (row == 0) ScrollSearchResults(dialog, SB_LINEUP, 0);
      return -1;
    case VK_DOWN:
      if (row == kVisibleResults - 1) ScrollSearchResults(dialog, SB_LINEDOWN, 0);
      return -1;
  }
  // Other keys are reported as consumed, so the list box does nothing of its own with them.
  return -2;
}

// Sizes the result list (and its scroll bar beside it) to show exactly 24 results, whatever
// the font's line height.
static void FitResultList(HWND dialog) {
  const HWND list = Results(dialog);
  const LRESULT itemHeight = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
  RECT outer, inner;
  if (itemHeight <= 0 || !GetWindowRect(list, &outer) || !GetClientRect(list, &inner)) return;
  // The window height includes the frame, the client height does not. The difference is added to
  // the rows: 13-pixel lines with a 4-pixel frame need 13 * 24 + 4 = 316.
  const int border = (outer.bottom - outer.top) - (inner.bottom - inner.top);
  const int height = int(itemHeight) * kVisibleResults + border;
  SetWindowPos(list, nullptr, 0, 0, outer.right - outer.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT bar;
  if (GetWindowRect(Bar(dialog), &bar))
    SetWindowPos(Bar(dialog), nullptr, 0, 0, bar.right - bar.left, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitSearchPane(HWND dialog) {
  FitResultList(dialog);
  // Three characters hold any byte in decimal. Entries such as 999 can still be typed and are
  // turned down by ParseCheatByte.
  SendDlgItemMessageA(dialog, IDC_ADDCHEAT_V1, EM_LIMITTEXT, 3, 0);
  SendDlgItemMessageA(dialog, IDC_ADDCHEAT_V2, EM_LIMITTEXT, 3, 0);
  ShowByte(dialog, IDC_ADDCHEAT_V1, CheatSearchV1);
  ShowByte(dialog, IDC_ADDCHEAT_V2, CheatSearchV2);
  RefreshSearchResults(dialog);
  CheckRadioButton(dialog, IDC_ADDCHEAT_MODE_FIRST, IDC_ADDCHEAT_MODE_LAST,
                   IDC_ADDCHEAT_MODE_FIRST + CheatSearchMode);
  CheatResultsFocused = 0;
}

// The four search buttons leave the switch with break to share the refresh at the end. The other
// controls return directly, since they don't change the result set, and an id that isn't the
// pane's returns 0.
int32_t SearchCommand(HWND dialog, int32_t id, int32_t code) {
  switch (id) {
    case IDC_ADDCHEAT_DO_SEARCH:
      FilterCheatSearch(CheatSearchMode, CheatSearchV1, CheatSearchV2);
      break;
    case IDC_ADDCHEAT_RESET_SEARCH:
      BeginCheatSearch();
      break;
    case IDC_ADDCHEAT_UNHIDE:
      ClearCheatSearchExclusions();
      break;
    case IDC_ADDCHEAT_SET_ORIGINALS:
      SetCheatSearchOriginals();
      break;
    case IDC_ADDCHEAT_V1:
    case IDC_ADDCHEAT_V2:
      if (code == EN_CHANGE) {
        // Parsed as typed; a partial or out-of-range entry leaves the last good value.
        char text[8];
        GetDlgItemTextA(dialog, id, text, sizeof(text));
        ParseCheatByte(text, id == IDC_ADDCHEAT_V1 ? &CheatSearchV1 : &CheatSearchV2);
      }
      return 1;
    case IDC_ADDCHEAT_RESULTS:
      if (code == LBN_SETFOCUS) CheatResultsFocused = 1;
      if (code == LBN_KILLFOCUS) CheatResultsFocused = 0;
      if (code == LBN_SELCHANGE) {
        // The address part of the chosen result goes to the address field.
        char text[32] = {};
        const LRESULT row = SendMessageA(Results(dialog), LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives a negative value without a selection. LB_GETTEXT takes no buffer
        // size, so the length is checked first, and the strict comparison leaves room for the
        // terminator.
        if (row >= 0 &&
            SendMessageA(Results(dialog), LB_GETTEXTLEN, WPARAM(row), 0) < LRESULT(sizeof(text))) {
          SendMessageA(Results(dialog), LB_GETTEXT, WPARAM(row), LPARAM(text));
          text[4] = 0;
          SetDlgItemTextA(dialog, IDC_ADDCHEAT_ADDRESS, text);
        }
      }
      return 1;
    default:
      if (id >= IDC_ADDCHEAT_MODE_FIRST && id <= IDC_ADDCHEAT_MODE_LAST) {
        // The mode is the button's offset in its id range, so the radio button ids must stay
        // consecutive and in mode order.
        CheatSearchMode = id - IDC_ADDCHEAT_MODE_FIRST;
        CheckRadioButton(dialog, IDC_ADDCHEAT_MODE_FIRST, IDC_ADDCHEAT_MODE_LAST, id);
        return 1;
      }
      return 0;
  }
  RefreshSearchResults(dialog);
  return 1;
}
