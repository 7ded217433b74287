// Message log window and the two message services behind the driver functions.
#include <cstdlib>

#include "drivers/common/pacing/message_log.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"

HWND MessageLogWindow;

// The joined text shown in the window; JoinMessageLog leaves out the oldest lines rather
// than overrun it.
static char JoinedLog[kMessageLogTextSize];

void RefreshMessageLog() {
  if (!MessageLogWindow) return;
  JoinMessageLog(JoinedLog, sizeof(JoinedLog));
  SetDlgItemTextA(MessageLogWindow, IDC_MESSAGELOG_TEXT, JoinedLog);
  SendDlgItemMessageA(MessageLogWindow, IDC_MESSAGELOG_TEXT, EM_LINESCROLL, 0, 200);
}

static INT_PTR CALLBACK MessageLogDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      MessageLogWindow = window;
      RefreshMessageLog();
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0) {
        DestroyWindow(window);
        MessageLogWindow = nullptr;
      }
      break;
  }
  return 0;
}

void ShowMessageLog() {
  MessageLogChangedHook = RefreshMessageLog;
  if (MessageLogWindow) return;
  CreateDialogA(ModuleInstance, "MESSAGELOG", nullptr, MessageLogDialogProc);
}

void LogMessageText(const char* text) { AddLogLine(text, 0); }

void ShowErrorBoxText(const char* text) {
  AddLogLine(text, 1);
  // In full screen the cursor is hidden; the box needs it.
  if (FullScreen) ShowCursor(TRUE);
  MessageBoxA(nullptr, text, "Zelvar Error", MB_OK | MB_ICONERROR | MB_TOPMOST | MB_SETFOREGROUND);
  if (FullScreen) ShowCursor(FALSE);
}
