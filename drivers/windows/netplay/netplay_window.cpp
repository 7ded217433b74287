// The "Network Play" window (NETMOO): the netplay settings, the connection log and the chat
// line. Its template is built here in memory, so the window carries its own layout.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/machine/machine.h"
#include "core/netplay/netplay.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/netplay/netplay.h"

// Shows the modeless network play window, which edits the netplay settings, starts and ends the
// connection, and displays its log and chat line. ShowNetplayWindow builds a dialog template in
// memory and creates the window from it; the dialog procedure then passes button and edit
// notifications to the helpers. Settings travel through shared globals: they are copied from the
// controls before connecting, and the client reads them there. NetplayWindow tells the log and the
// client whether there is a window to update, so it has to be null as soon as the window is gone.
HWND NetplayWindow = nullptr;

// A ring of heap copies: line n sits in slot n % 64, so a new line replaces the oldest once 64 are
// held.
static char* LogLines[kNetLogLines];
static uint32_t LogCount;  // lines added since the window opened

enum : WORD { kButtonClass = 0x80, kEditClass = 0x81, kStaticClass = 0x82, kComboClass = 0x85 };

// ---- Log -------------------------------------------------------------------------------------

static void FreeLogLines() {
  for (char*& line : LogLines) {
    std::free(line);
    line = nullptr;
  }
  LogCount = 0;
}

// While the window is being created NetplayWindow is still null, so lines logged during
// WM_INITDIALOG are dropped.
int32_t AddNetplayLogLine(const char* text) {
  if (!NetplayWindow || !text) return 0;
  size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return 0;
  std::memcpy(copy, text, length + 1);
  uint32_t slot = LogCount % kNetLogLines;
  std::free(LogLines[slot]);
  LogLines[slot] = copy;
  LogCount++;

  uint32_t lines = LogCount < uint32_t(kNetLogLines) ? LogCount : kNetLogLines;
  // After the 70th line, lines is 64 and first is 6: reading starts at slot 6, the oldest, and
  // ends at slot 5, the newest.
  uint32_t first = LogCount - lines;
  std::vector<char> joined;
  for (uint32_t i = 0; i < lines; i++) {
    const char* line = LogLines[(first + i) % kNetLogLines];
    // A multiline edit control breaks lines only at a carriage return and line feed pair.
    if (i) joined.insert(joined.end(), {'\r', '\n'});
    joined.insert(joined.end(), line, line + std::strlen(line));
  }
  joined.push_back(0);
  HWND log = GetDlgItem(NetplayWindow, 101);
  SetWindowTextA(log, joined.data());
  // Replacing the text puts the view back at the top, so the caret is moved to the end and
  // scrolled into sight to show the newest line.
  LRESULT end = SendMessageA(log, WM_GETTEXTLENGTH, 0, 0);
  SendMessageA(log, EM_SETSEL, WPARAM(end), LPARAM(end));
  SendMessageA(log, EM_SCROLLCARET, 0, 0);
  return 1;
}

// ---- Settings ----------------------------------------------------------------------------------

static void StoreText(HWND dialog, int id, char*& setting) {
  // Text beyond 255 characters is cut. The setting becomes null when the control is empty or
  // memory runs out, so readers must accept null.
  char text[256];
  GetDlgItemTextA(dialog, id, text, sizeof text);
  if (setting) SecureZeroMemory(setting, std::strlen(setting));  // the password among them
  std::free(setting);
  setting = nullptr;
  size_t length = std::strlen(text);
  if (length && (setting = static_cast<char*>(std::malloc(length + 1))))
    std::memcpy(setting, text, length + 1);
  SecureZeroMemory(text, sizeof text);
}

static void StoreNetplaySettings(HWND dialog) {
  StoreText(dialog, 200, NetPlayHost);
  StoreText(dialog, 203, NetPlayNick);
  StoreText(dialog, 205, NetGameKey);
  StoreText(dialog, 206, NetPassword);
  // An empty or unreadable number gives 0, which ConnectNetplay refuses as a port.
  RemoteTcpPort = int32_t(GetDlgItemInt(dialog, 201, nullptr, FALSE));
  LRESULT selection = SendDlgItemMessageA(dialog, 204, CB_GETCURSEL, 0, 0);
  // The index is zero-based, so index 2 means 3 players; no selection (-1) falls back to 1.
  NetLocalPlayers = selection >= 0 && selection < 4 ? int32_t(selection) + 1 : 1;
}

static void EnableSettingControls(HWND dialog, BOOL enable) {
  // The template has no control 202, hence the null check. CloseNetplayConnection enables the same
  // id range again.
  for (int id = 200; id <= 206; id++)
    if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable);
}

static void InitNetplayWindow(HWND dialog) {
  SetDlgItemTextA(dialog, 200, NetPlayHost ? NetPlayHost : "");
  SetDlgItemInt(dialog, 201, UINT(RemoteTcpPort), FALSE);
  SetDlgItemTextA(dialog, 203, NetPlayNick ? NetPlayNick : "");
  SetDlgItemTextA(dialog, 205, NetGameKey ? NetGameKey : "");
  SetDlgItemTextA(dialog, 206, NetPassword ? NetPassword : "");
  for (const char* n : {"1", "2", "3", "4"}) SendDlgItemMessageA(dialog, 204, CB_ADDSTRING, 0, LPARAM(n));
  // Clamped so that an index always exists: a stored 7 becomes 4 and selects index 3.
  int32_t players = NetLocalPlayers < 1 ? 1 : NetLocalPlayers > 4 ? 4 : NetLocalPlayers;
  SendDlgItemMessageA(dialog, 204, CB_SETCURSEL, WPARAM(players - 1), 0);
  // A limit of 0 asks for the largest size the control allows, in place of its smaller default,
  // which a long log could reach.
  SendDlgItemMessageA(dialog, 101, EM_SETLIMITTEXT, 0, 0);
  // 1023 characters and the NUL just fill the buffer in CheckChatLine.
  SendDlgItemMessageA(dialog, 102, EM_SETLIMITTEXT, 1023, 0);
}

// Enter in the chat line sends it: the line holds a carriage return then.
static void CheckChatLine(HWND dialog) {
  if (NetSocket == kNoNetSocket || !NetConnected) return;
  char text[1024];
  GetDlgItemTextA(dialog, 102, text, sizeof text);
  if (!std::strchr(text, '\r')) return;
  // The text is compacted in place; kept never gets ahead of i, so no unread character is
  // overwritten. A pasted "ab", line break, "cd" is sent as "abcd".
  size_t kept = 0;
  for (size_t i = 0; text[i]; i++)
    if (text[i] != '\r' && text[i] != '\n') text[kept++] = text[i];
  text[kept] = 0;
  // Should clearing the line raise EN_CHANGE again, the nested call finds no carriage return and
  // stops there. The message itself is safe in the local buffer.
  SetDlgItemTextA(dialog, 102, "");
  SendNetplayChat(text);
}

static void PressConnect(HWND dialog) {
  if (NetConnected) {
    // Also restores the button's caption and enables the setting controls, so nothing more is
    // needed here.
    CloseNetplayConnection();
    return;
  }
  if (!CurrentGame) return;
  // Has to come before ConnectNetplay, which takes host, port, key and the rest from the globals.
  // If connecting fails, the caption stays "Connect" and the controls stay enabled.
  StoreNetplaySettings(dialog);
  if (ConnectNetplay()) {
    SetDlgItemTextA(dialog, 250, "Disconnect");
    EnableSettingControls(dialog, FALSE);
  }
}

INT_PTR CALLBACK NetMooDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      InitNetplayWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == 250 && HIWORD(wParam) == BN_CLICKED)
        PressConnect(dialog);
      else if (LOWORD(wParam) == 102 && HIWORD(wParam) == EN_CHANGE)
        CheckChatLine(dialog);
      else if (LOWORD(wParam) == IDCANCEL)
        SendMessageA(dialog, WM_CLOSE, 0, 0);
      return TRUE;
    case WM_CLOSE:
      // The order matters: the settings must be read while the controls still exist. NetplayWindow
      // is cleared before the connection is closed, so that the "Connection lost" line and the
      // control updates are skipped and nothing is added to the log just freed.
      StoreNetplaySettings(dialog);
      DestroyWindow(dialog);
      NetplayWindow = nullptr;
      FreeLogLines();
      CloseNetplayConnection();
      return TRUE;
  }
  return FALSE;
}

// ---- Template ----------------------------------------------------------------------------------

static void PutWord(std::vector<WORD>& t, WORD w) { t.push_back(w); }
// Template strings are UTF-16; widening each byte is enough for the plain ASCII captions used
// here.
static void PutText(std::vector<WORD>& t, const char* text) {
  while (*text) t.push_back(WORD(static_cast<unsigned char>(*text++)));
  t.push_back(0);
}
// The low word goes first, giving the little-endian layout of a DWORD in memory.
static void PutDword(std::vector<WORD>& t, DWORD d) {
  t.push_back(LOWORD(d));
  t.push_back(HIWORD(d));
}

static void PutItem(std::vector<WORD>& t, WORD cls, WORD id, const char* text, DWORD style, short x, short y,
                    short cx, short cy) {
  // The vector counts 2-byte words, so an odd size is off the boundary: 33 words are 66 bytes, and
  // one padding word makes 68.
  if (t.size() % 2) t.push_back(0);  // items start on a DWORD boundary
  PutDword(t, style | WS_CHILD | WS_VISIBLE);
  PutDword(t, 0);
  for (short v : {x, y, cx, cy}) PutWord(t, WORD(v));
  PutWord(t, id);
  // 0xFFFF announces that the class follows as a predefined number and not as a name.
  PutWord(t, 0xFFFF);
  PutWord(t, cls);
  PutText(t, text);
  PutWord(t, 0);  // no creation data
}

// The order of the rows is also the tab order, and the ids must match those used by the handlers
// above and by CloseNetplayConnection.
static std::vector<WORD> BuildNetplayTemplate() {
  struct Item {
    WORD cls, id;
    const char* text;
    DWORD style;
    short x, y, cx, cy;
  };
  const DWORD edit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
  const Item items[] = {
      {kStaticClass, 0xFFFF, "Host:", 0, 7, 8, 44, 8},
      {kEditClass, 200, "", edit, 54, 6, 120, 12},
      {kStaticClass, 0xFFFF, "Port:", 0, 7, 23, 44, 8},
      {kEditClass, 201, "", edit | ES_NUMBER, 54, 21, 40, 12},
      {kStaticClass, 0xFFFF, "Local players:", 0, 100, 23, 48, 8},
      {kComboClass, 204, "", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 150, 21, 24, 60},
      {kStaticClass, 0xFFFF, "Nickname:", 0, 7, 38, 44, 8},
      {kEditClass, 203, "", edit, 54, 36, 120, 12},
      {kStaticClass, 0xFFFF, "Game key:", 0, 7, 53, 44, 8},
      {kEditClass, 205, "", edit, 54, 51, 120, 12},
      {kStaticClass, 0xFFFF, "Password:", 0, 7, 68, 44, 8},
      {kEditClass, 206, "", edit | ES_PASSWORD, 54, 66, 120, 12},
      {kButtonClass, 250, "Connect", BS_PUSHBUTTON | WS_TABSTOP, 184, 6, 60, 14},
      {kEditClass, 101, "", WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 7, 84, 237,
       110},
      {kEditClass, 102, "", edit | ES_MULTILINE | ES_WANTRETURN, 7, 198, 237, 12},
  };
  std::vector<WORD> t;
  // DS_SETFONT requires the point size and typeface written after the title; without the flag
  // those words would be read as the first item. WS_VISIBLE is absent, so the window appears only
  // when ShowNetplayWindow shows it.
  PutDword(t, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT);
  PutDword(t, 0);
  // Taken from the array, so the count stays right when a row is added or removed.
  PutWord(t, WORD(sizeof items / sizeof items[0]));
  for (short v : {short(0), short(0), short(251), short(216)}) PutWord(t, WORD(v));
  PutWord(t, 0);  // no menu
  PutWord(t, 0);  // the standard dialog class
  PutText(t, "Network Play");
  PutWord(t, 8);
  PutText(t, "MS Sans Serif");
  for (const Item& i : items) PutItem(t, i.cls, i.id, i.text, i.style, i.x, i.y, i.cx, i.cy);
  return t;
}

void ShowNetplayWindow() {
  if (NetplayWindow) {
    SetFocus(NetplayWindow);
    return;
  }
  // The vector owns the template memory and has to stay alive until the create call returns.
  std::vector<WORD> layout = BuildNetplayTemplate();
  // Without an owner, like the other tool windows.
  NetplayWindow = CreateDialogIndirectParamA(ModuleInstance, reinterpret_cast<LPCDLGTEMPLATEA>(layout.data()),
                                             nullptr, NetMooDialogProc, 0);
  if (NetplayWindow) ShowWindow(NetplayWindow, SW_SHOW);
}
