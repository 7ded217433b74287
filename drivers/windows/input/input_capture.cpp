// The capture of one binding (DWBDIALOG) and of one key (DWBDIALOGSIMPLE). Both dialogs are
// modeless windows over their disabled owner with a loop of their own: key-down messages
// never reach a window (they would press the dialog's buttons or enter the menu); the loop
// hands them to the dialog as the captured-key message, drops every other key message and
// posted system command, and the owner is enabled again however the dialog goes away.
#include <cstdlib>

#include "drivers/common/input/binding_capture.h"
#include "drivers/common/pacing/message_log.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/input/input.h"
#include "drivers/windows/input/input_dialogs.h"
#include "drivers/windows/resources/resource.h"

namespace {

constexpr UINT_PTR kJoystickTimer = 666;
constexpr UINT kJoystickPeriodMs = 25;
constexpr DWORD kLoopSleepMs = 10;

// The owner as it was before the dialog disabled it.
struct OwnerLock {
  HWND owner = nullptr;
  bool wasDisabled = false;

  void Take(HWND window) {
    owner = window;
    if (owner) wasDisabled = EnableWindow(owner, FALSE) != 0;
  }
  // Before the dialog is destroyed, so the owner is the window that gets activated.
  void Give() {
    if (owner && !wasDisabled) EnableWindow(owner, TRUE);
  }
};

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// Until the dialog is gone. A quit message or an exit request closes the dialog first; the
// quit message is posted again for the loop that owns it.
void RunCaptureLoop(HWND dialog) {
  bool quit = false;
  int quitCode = 0;
  while (IsWindow(dialog)) {
    MSG message;
    while (IsWindow(dialog) && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        quitCode = int(message.wParam);
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        break;
      }
      if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        SendMessageA(dialog, kCapturedKeyMessage, ScanCodeFromKeyMessage(uint32_t(message.lParam)), 0);
        continue;
      }
      if (IsKeyMessage(message.message) || message.message == WM_SYSCOMMAND) continue;
      if (IsDialogMessageA(dialog, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if (ExitRequested && IsWindow(dialog)) SendMessageA(dialog, WM_CLOSE, 0, 0);
    if (IsWindow(dialog)) Sleep(kLoopSleepMs);
  }
  if (quit) PostQuitMessage(quitCode);
}

// ---- DWBDIALOG -------------------------------------------------------------------------------

struct BindingSession {
  const char* title;
  BindingCapture capture;
  OwnerLock lock;
  bool capturing;  // the timer and the joystick capture are running
};

void ShowBinding(HWND dialog, const InputBinding* binding) {
  char* text = DescribeBinding(binding);
  SetDlgItemTextA(dialog, IDC_DWB_TEXT, text ? text : "");
  std::free(text);
}

void StopCapturing(HWND dialog, BindingSession* session) {
  if (!session->capturing) return;
  session->capturing = false;
  KillTimer(dialog, kJoystickTimer);
  EndJoystickCapture();
}

void EndBindingCapture(HWND dialog, BindingSession* session) {
  StopCapturing(dialog, session);
  session->lock.Give();
  if (session->lock.owner) SetForegroundWindow(session->lock.owner);
  DestroyWindow(dialog);
}

void TakeInput(HWND dialog, BindingSession* session, const BindingEntry& input) {
  const int32_t done = AddCapturedInput(&session->capture, input);
  ShowBinding(dialog, session->capture.binding);
  if (done) EndBindingCapture(dialog, session);
}

// ---- DWBDIALOGSIMPLE -------------------------------------------------------------------------

struct KeySession {
  const char* title;
  OwnerLock lock;
  int result;
};

INT_PTR CALLBACK SingleKeyProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  auto* session = reinterpret_cast<KeySession*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      session = reinterpret_cast<KeySession*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(session));
      if (session->title) SetWindowTextA(dialog, session->title);
      return TRUE;
    case kCapturedKeyMessage:
    case WM_CLOSE:
      if (!session) break;
      session->result = message == WM_CLOSE || wParam == kEscapeScanCode ? 0 : int(wParam);
      session->lock.Give();
      if (session->lock.owner) SetForegroundWindow(session->lock.owner);
      DestroyWindow(dialog);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR CALLBACK DwbDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  auto* session = reinterpret_cast<BindingSession*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      session = reinterpret_cast<BindingSession*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(session));
      if (session->title) SetWindowTextA(dialog, session->title);
      BeginJoystickCapture(dialog);
      session->capturing = true;
      SetTimer(dialog, kJoystickTimer, kJoystickPeriodMs, nullptr);
      ShowBinding(dialog, session->capture.binding);
      return TRUE;
    case WM_TIMER: {
      if (!session || wParam != kJoystickTimer || !session->capturing) break;
      BindingEntry input = {};
      if (CaptureJoystickInput(&input)) {
        input.type = 1;
        TakeInput(dialog, session, input);
      }
      return TRUE;
    }
    case kCapturedKeyMessage: {
      if (!session || !session->capturing) break;
      BindingEntry input = {};
      input.type = 0;
      input.code = uint16_t(wParam & 0xFF);
      TakeInput(dialog, session, input);
      return TRUE;
    }
    case WM_COMMAND:
      if (!session) break;
      if (LOWORD(wParam) == IDC_DWB_CLEAR) {
        ClearCapturedBinding(&session->capture);
        ShowBinding(dialog, session->capture.binding);
      } else if (LOWORD(wParam) == IDC_DWB_CLOSE || LOWORD(wParam) == IDCANCEL) {
        EndBindingCapture(dialog, session);
      }
      return TRUE;
    case WM_CLOSE:
      if (session) EndBindingCapture(dialog, session);
      return TRUE;
    case WM_DESTROY:
      // Destroyed with its owner, without passing the ending.
      if (session) {
        StopCapturing(dialog, session);
        session->lock.Give();
      }
      break;
  }
  return FALSE;
}

void CaptureBinding(HWND owner, const char* title, InputBinding* binding) {
  BindingSession session = {};
  session.title = title;
  StartBindingCapture(&session.capture, binding);
  session.lock.Take(owner);
  HWND dialog = CreateDialogParamA(ModuleInstance, "DWBDIALOG", owner, DwbDialogProc, LPARAM(&session));
  if (!dialog) {
    AddLogLine("Input configuration: the binding dialog could not be opened.", 1);
    session.lock.Give();
    return;
  }
  RunCaptureLoop(dialog);
  session.lock.Give();
}

int CaptureSingleKey(HWND owner, const char* title) {
  KeySession session = {};
  session.title = title;
  session.lock.Take(owner);
  HWND dialog = CreateDialogParamA(ModuleInstance, "DWBDIALOGSIMPLE", owner, SingleKeyProc, LPARAM(&session));
  if (!dialog) {
    AddLogLine("Input configuration: the key dialog could not be opened.", 1);
    session.lock.Give();
    return 0;
  }
  RunCaptureLoop(dialog);
  session.lock.Give();
  return session.result;
}
