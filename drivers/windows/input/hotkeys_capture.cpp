// "Enter New Input" (NEWINPUT): captures one key combination. A second thread posts a tick
// every 20 ms; each tick reads the keyboard on the dialog's own thread, so the pacing thread
// touches nothing but its event and the message queue. The dialog reads the keyboard in the
// background because the dialog, not the main window, has the focus.
#include "drivers/common/input/hotkeys.h"
#include "drivers/common/pacing/message_log.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/input/hotkeys.h"
#include "drivers/windows/input/input.h"
#include "drivers/windows/resources/resource.h"

namespace {

// Private messages. WM_USER itself is DM_GETDEFID, which IsDialogMessage sends on Enter.
constexpr UINT kTickMessage = WM_APP;
constexpr UINT kEndMessage = WM_APP + 1;
constexpr uint32_t kTickMs = 20;
// EndDialog code for "Clear": DialogBoxParam returns -1 when the dialog cannot be made, which
// must not read as "Clear" and erase the binding. Bit 30 is no hotkey bit.
constexpr INT_PTR kClearedResult = 0x40000000;

volatile LONG ThreadsRunning;

struct Capture {
  HWND dialog;
  HANDLE stop;    // manual-reset: set once the dialog ends
  HANDLE thread;  // null once joined
  int32_t value;  // the combination so far
  bool ending;
};

DWORD WINAPI PaceCapture(void* parameter) {
  InterlockedIncrement(&ThreadsRunning);
  auto* capture = static_cast<Capture*>(parameter);
  while (WaitForSingleObject(capture->stop, kTickMs) == WAIT_TIMEOUT)
    PostMessageA(capture->dialog, kTickMessage, 0, 0);
  InterlockedDecrement(&ThreadsRunning);
  return 0;
}

// Every way the dialog goes away passes here: the thread is stopped and waited for before the
// handles are closed, and only once.
void StopPacing(Capture* capture) {
  if (capture->stop) SetEvent(capture->stop);
  if (capture->thread) {
    WaitForSingleObject(capture->thread, INFINITE);
    CloseHandle(capture->thread);
    capture->thread = nullptr;
  }
  if (capture->stop) {
    CloseHandle(capture->stop);
    capture->stop = nullptr;
  }
}

// Back to the reading the user chose: with "Enable Background Input" on, foreground-only
// reading after a capture would leave the menu's check mark on and the keyboard deaf
// whenever the main window is not in front.
void RestoreKeyboardLevel() { SetKeyboardBackground(EnableBackgroundInput ? 1 : 0); }

void RequestEnd(Capture* capture, INT_PTR result) {
  if (capture->ending) return;
  capture->ending = true;
  PostMessageA(capture->dialog, kEndMessage, 0, LPARAM(result));
}

void ShowCaptured(Capture* capture) {
  char text[96];
  DescribeHotkey(capture->value, text, sizeof(text));
  SetDlgItemTextA(capture->dialog, IDC_NEWINPUT_TEXT, text);
}

void Tick(Capture* capture) {
  if (capture->ending) return;
  ReadKeyboard();
  const int32_t before = capture->value;
  const int32_t done = StepHotkeyCapture(&capture->value, KeyJustPressed, KeyHeldFrames);
  if (capture->value != before) ShowCaptured(capture);
  if (done) RequestEnd(capture, capture->value);
}

INT_PTR CALLBACK NewInputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  auto* capture = reinterpret_cast<Capture*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      capture = reinterpret_cast<Capture*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(capture));
      capture->dialog = dialog;
      capture->value = 0;
      SetKeyboardBackground(1);
      // Keys already down (the Enter that opened the dialog) count only after their release.
      ReadKeyboard();
      LatchHeldKeys();
      capture->stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
      if (capture->stop) capture->thread = CreateThread(nullptr, 0, PaceCapture, capture, 0, nullptr);
      if (!capture->thread) {
        // Without the pacing nothing would ever be read: leave as if cancelled.
        AddLogLine("Hotkey capture: the pacing thread could not be started.", 1);
        RequestEnd(capture, 0);
      }
      SetFocus(GetDlgItem(dialog, IDC_NEWINPUT_TEXT));
      return FALSE;  // the focus is set
    }
    case kTickMessage:
      if (capture) Tick(capture);
      return TRUE;
    case WM_COMMAND:
      if (!capture) break;
      // Enter and Escape arrive as IDOK and IDCANCEL; they are keys to capture, not buttons.
      if (LOWORD(wParam) == IDC_NEWINPUT_CLEAR) RequestEnd(capture, kClearedResult);
      if (LOWORD(wParam) == IDC_NEWINPUT_CANCEL) RequestEnd(capture, 0);
      return TRUE;
    case WM_SYSCOMMAND:
      // Alt pressed alone would enter the menu loop; Alt is a modifier to capture here.
      if ((wParam & 0xFFF0) == SC_KEYMENU) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      break;
    case WM_CLOSE:
      if (capture) RequestEnd(capture, 0);
      return TRUE;
    case kEndMessage:
      if (!capture) break;
      RestoreKeyboardLevel();
      StopPacing(capture);
      EndDialog(dialog, INT_PTR(lParam));
      return TRUE;
    case WM_DESTROY:
      // Destroyed with its owner, without passing the end message.
      if (capture && capture->thread) {
        RestoreKeyboardLevel();
        StopPacing(capture);
      }
      break;
  }
  return FALSE;
}

}  // namespace

int32_t HotkeyCaptureThreadsRunning() { return int32_t(InterlockedCompareExchange(&ThreadsRunning, 0, 0)); }

int32_t CaptureHotkey(HWND parent) {
  Capture capture = {};
  INT_PTR result = DialogBoxParamA(ModuleInstance, "NEWINPUT", parent, NewInputProc, LPARAM(&capture));
  StopPacing(&capture);  // already done on every path that ran the dialog
  if (result == kClearedResult) return -1;
  if (result == -1) {
    AddLogLine("Hotkey capture: the dialog could not be opened.", 1);
    return 0;
  }
  return UsableHotkey(int32_t(result));
}
