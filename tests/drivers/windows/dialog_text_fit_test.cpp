// Under Wine with the program's own templates: every text of the input and configuration
// dialogs fits its control in the font the dialog is drawn with. Static texts are laid out
// as the control lays them out (wrapped to its width unless it does not wrap) and must fit
// its width and height; a button's label must fit beside its check mark, inside its frame
// or in its group box's top edge.
#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/windows/app/frontend.h"

namespace {

const char* const kTemplates[] = {
    "INPUTCONFIG",   "GAMEPADDIALOG", "POWERPADDIALOG",  "QUIZKINGDIALOG", "FKBDIALOG", "SUBORKBDIALOG",
    "MAHJONGDIALOG", "DWBDIALOG",     "DWBDIALOGSIMPLE", "NEWINPUT",       "MAPINPUT",  "PALCONFIG",
    "SOUNDCONFIG",   "VIDEOCONFIG",   "TIMINGCONFIG",    "GUICONFIG",      "DIRCONFIG",
};

INT_PTR CALLBACK PlainProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

struct Control {
  HWND window;
  std::string className;
  std::string text;
  LONG style;
  RECT client;
};

BOOL CALLBACK CollectControl(HWND window, LPARAM out) {
  Control c = {window, "", "", LONG(GetWindowLongA(window, GWL_STYLE)), {}};
  char buffer[512] = "";
  GetClassNameA(window, buffer, sizeof buffer);
  c.className = buffer;
  buffer[0] = 0;
  GetWindowTextA(window, buffer, sizeof buffer);
  c.text = buffer;
  GetClientRect(window, &c.client);
  if (!c.text.empty()) reinterpret_cast<std::vector<Control>*>(out)->push_back(c);
  return TRUE;
}

// The extent of text laid out at most width pixels wide (wrapped at words when wrap is set),
// in the control's own font; '&' marks a mnemonic unless noPrefix.
SIZE Extent(const Control& c, LONG width, bool wrap, bool noPrefix) {
  HDC dc = GetDC(c.window);
  HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessageA(c.window, WM_GETFONT, 0, 0)));
  RECT r = {0, 0, width, 0};
  UINT flags = DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE) | (noPrefix ? DT_NOPREFIX : 0);
  DrawTextA(dc, c.text.c_str(), -1, &r, flags);
  SelectObject(dc, old);
  ReleaseDC(c.window, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// The room a control leaves its text: {width, height}; height 0 when only the width counts.
bool Room(const Control& c, LONG* width, LONG* height, bool* wrap, bool* noPrefix) {
  LONG w = c.client.right - c.client.left;
  LONG h = c.client.bottom - c.client.top;
  if (c.className == "Static") {
    LONG type = c.style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) return false;
    *width = w;
    *height = h;
    *wrap = type != SS_LEFTNOWORDWRAP;
    *noPrefix = (c.style & SS_NOPREFIX) != 0;
    return true;
  }
  if (c.className != "Button") return false;
  *wrap = (c.style & BS_MULTILINE) != 0;
  *noPrefix = false;
  *height = *wrap ? h : 0;
  switch (c.style & BS_TYPEMASK) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      *width = w - 2 * (GetSystemMetrics(SM_CXEDGE) + 1);  // inside the raised frame
      return true;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      *width = w - GetSystemMetrics(SM_CXMENUCHECK) - 4;  // beside the check mark
      return true;
    case BS_GROUPBOX:
      *width = w - 16;  // between the corners of the frame
      return true;
  }
  return false;
}

TEST(WindowsGuiDialogTexts, EveryTextFitsItsControl) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  ModuleInstance = GetModuleHandleA(nullptr);
  for (const char* name : kTemplates) {
    HWND dialog = CreateDialogParamA(ModuleInstance, name, nullptr, PlainProc, 0);
    ASSERT_NE(dialog, nullptr) << name;
    std::vector<Control> controls;
    EnumChildWindows(dialog, CollectControl, LPARAM(&controls));
    for (const Control& c : controls) {
      LONG width = 0, height = 0;
      bool wrap = false, noPrefix = false;
      if (!Room(c, &width, &height, &wrap, &noPrefix)) continue;
      SIZE extent = Extent(c, width, wrap, noPrefix);
      EXPECT_LE(extent.cx, width) << name << " control " << GetDlgCtrlID(c.window) << " \"" << c.text
                                  << "\" is too wide";
      if (height) {
        EXPECT_LE(extent.cy, height) << name << " control " << GetDlgCtrlID(c.window) << " \"" << c.text
                                     << "\" needs more lines than it has";
      }
    }
    DestroyWindow(dialog);
  }
}

}  // namespace
#endif
