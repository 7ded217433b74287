/* End-to-end helper run under Wine beside the program: finds windows, posts menu commands,
   reads window and control text and client sizes, and reads the "zelv.RAM" and "zelv.XBuf"
   shared-memory blocks. It can also put up a test window that answers the same way the
   program's main window does, to prove the kit itself.

   Usage: zelvar_probe COMMAND ARGS [COMMAND ARGS ...], one line of output per command:
     wait WINDOW SECONDS     "found" once the window exists (exit 3 on timeout)
     command WINDOW ID       posts WM_COMMAND ID (a menu command)
     key WINDOW VK           posts WM_KEYDOWN / WM_KEYUP of a virtual key
     text WINDOW             the window's text
     ctext WINDOW ID         the text of control ID
     settext WINDOW ID TEXT  sets the text of control ID
     check WINDOW ID STATE   ticks (1) or clears (0) check box ID
     size WINDOW             the client size "W H"
     close WINDOW            posts WM_CLOSE
     gone WINDOW SECONDS     "gone" once the window no longer exists (exit 3 on timeout)
     ram OFFSET COUNT        bytes of "zelv.RAM" in hex
     xbuf OFFSET COUNT       bytes of "zelv.XBuf" in hex
     block NAME OFFSET COUNT bytes of any shared-memory block in hex
     pixels WINDOW Y COUNT   colours (rrggbb) of the first COUNT client pixels of row Y
     sleep MS
     testwindow SECONDS      shows the test window until closed or SECONDS passed
   WINDOW is an exact title, or "class:NAME". Exit 2 when a window or block is missing. */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TEST_CLASS "ZelvarProbeTest"
#define TEST_TITLE "Zelvar Probe Test"

static HWND FindTarget(const char* name) {
  if (strncmp(name, "class:", 6) == 0) return FindWindowA(name + 6, NULL);
  return FindWindowA(NULL, name);
}

static HWND NeedWindow(const char* name) {
  HWND window = FindTarget(name);
  if (!window) {
    printf("no window %s\n", name);
    exit(2);
  }
  return window;
}

static int DumpBlock(const char* blockName, unsigned offset, unsigned count) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, blockName);
  const unsigned char* view;
  unsigned i;
  if (!mapping) {
    printf("no block %s\n", blockName);
    return 2;
  }
  view = (const unsigned char*)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) {
    CloseHandle(mapping);
    printf("no view of %s\n", blockName);
    return 2;
  }
  for (i = 0; i < count; i++) printf(i ? " %02x" : "%02x", view[offset + i]);
  printf("\n");
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  return 0;
}

static LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  char title[128];
  switch (message) {
    case WM_COMMAND:
      snprintf(title, sizeof(title), TEST_TITLE ": command %u", (unsigned)LOWORD(wParam));
      SetWindowTextA(window, title);
      return 0;
    case WM_KEYDOWN:
      snprintf(title, sizeof(title), TEST_TITLE ": key %u", (unsigned)wParam);
      SetWindowTextA(window, title);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

static int RunTestWindow(unsigned seconds) {
  WNDCLASSA windowClass;
  HMENU menu = CreateMenu(), file = CreatePopupMenu();
  HANDLE ram, xbuf;
  unsigned char* ramView;
  unsigned char* xbufView;
  RECT rect = {0, 0, 256, 240};
  HWND window;
  DWORD end = GetTickCount() + seconds * 1000;
  unsigned i;
  MSG message;

  /* Blocks shaped like the program's, holding a known pattern. */
  ram = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 0x800, "zelv.RAM");
  xbuf = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, 65544, "zelv.XBuf");
  if (!ram || !xbuf) return 2;
  ramView = (unsigned char*)MapViewOfFile(ram, FILE_MAP_WRITE, 0, 0, 0);
  xbufView = (unsigned char*)MapViewOfFile(xbuf, FILE_MAP_WRITE, 0, 0, 0);
  if (!ramView || !xbufView) return 2;
  for (i = 0; i < 0x800; i++) ramView[i] = (unsigned char)i;
  for (i = 0; i < 65544; i++) xbufView[i] = (unsigned char)(i * 7);

  memset(&windowClass, 0, sizeof(windowClass));
  windowClass.lpfnWndProc = TestWindowProc;
  windowClass.hInstance = GetModuleHandleA(NULL);
  windowClass.hCursor = LoadCursor(NULL, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
  windowClass.lpszClassName = TEST_CLASS;
  RegisterClassA(&windowClass);
  AppendMenuA(file, MF_STRING, 40001, "Test command");
  AppendMenuA(menu, MF_POPUP, (UINT_PTR)file, "File");
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, TRUE);
  window = CreateWindowA(TEST_CLASS, TEST_TITLE, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                         rect.right - rect.left, rect.bottom - rect.top, NULL, menu, windowClass.hInstance, NULL);
  if (!window) return 2;
  printf("shown\n");
  fflush(stdout);
  for (;;) {
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return 0;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    if ((LONG)(GetTickCount() - end) >= 0) return 0;
    Sleep(10);
  }
}

// Waiting for a window ends once it is shown: a dialog exists (and FindWindow finds it)
// while its controls are still being created, before its WM_INITDIALOG has filled them.
// Waiting for one to go ends only when it no longer exists, hidden or not.
static int WaitFor(const char* name, unsigned seconds, int wantPresent) {
  DWORD end = GetTickCount() + seconds * 1000;
  for (;;) {
    HWND window = FindTarget(name);
    int present = window != NULL && (!wantPresent || IsWindowVisible(window));
    if (present == wantPresent) {
      printf(wantPresent ? "found\n" : "gone\n");
      return 0;
    }
    if ((LONG)(GetTickCount() - end) >= 0) {
      printf("timeout %s\n", name);
      return 3;
    }
    Sleep(100);
  }
}

int main(int argc, char** argv) {
  int i = 1;
  while (i < argc) {
    const char* command = argv[i];
    const char* a = i + 1 < argc ? argv[i + 1] : "";
    const char* b = i + 2 < argc ? argv[i + 2] : "0";
    int rc = 0;
    if (strcmp(command, "wait") == 0) {
      rc = WaitFor(a, (unsigned)atoi(b), 1);
      i += 3;
    } else if (strcmp(command, "gone") == 0) {
      rc = WaitFor(a, (unsigned)atoi(b), 0);
      i += 3;
    } else if (strcmp(command, "command") == 0) {
      PostMessageA(NeedWindow(a), WM_COMMAND, (WPARAM)atoi(b), 0);
      printf("posted\n");
      i += 3;
    } else if (strcmp(command, "key") == 0) {
      HWND window = NeedWindow(a);
      PostMessageA(window, WM_KEYDOWN, (WPARAM)atoi(b), 1);
      PostMessageA(window, WM_KEYUP, (WPARAM)atoi(b), (LPARAM)0xC0000001u);
      printf("posted\n");
      i += 3;
    } else if (strcmp(command, "text") == 0) {
      char text[1024] = "";
      GetWindowTextA(NeedWindow(a), text, sizeof(text));
      printf("%s\n", text);
      i += 2;
    } else if (strcmp(command, "ctext") == 0) {
      static char text[65536];
      text[0] = 0;
      GetDlgItemTextA(NeedWindow(a), atoi(b), text, sizeof(text));
      printf("%s\n", text);
      i += 3;
    } else if (strcmp(command, "settext") == 0) {
      SetDlgItemTextA(NeedWindow(a), atoi(b), i + 3 < argc ? argv[i + 3] : "");
      printf("set\n");
      i += 4;
    } else if (strcmp(command, "check") == 0) {
      CheckDlgButton(NeedWindow(a), atoi(b), atoi(i + 3 < argc ? argv[i + 3] : "0") ? BST_CHECKED : BST_UNCHECKED);
      printf("set\n");
      i += 4;
    } else if (strcmp(command, "size") == 0) {
      RECT rect;
      GetClientRect(NeedWindow(a), &rect);
      printf("%ld %ld\n", (long)rect.right, (long)rect.bottom);
      i += 2;
    } else if (strcmp(command, "close") == 0) {
      PostMessageA(NeedWindow(a), WM_CLOSE, 0, 0);
      printf("posted\n");
      i += 2;
    } else if (strcmp(command, "ram") == 0 || strcmp(command, "xbuf") == 0) {
      rc = DumpBlock(command[0] == 'r' ? "zelv.RAM" : "zelv.XBuf", (unsigned)atoi(a), (unsigned)atoi(b));
      i += 3;
    } else if (strcmp(command, "block") == 0) {
      rc = DumpBlock(a, (unsigned)atoi(b), (unsigned)atoi(i + 3 < argc ? argv[i + 3] : "0"));
      i += 4;
    } else if (strcmp(command, "pixels") == 0) {
      HWND window = NeedWindow(a);
      HDC dc = GetDC(window);
      int count = atoi(i + 3 < argc ? argv[i + 3] : "0"), x;
      for (x = 0; x < count; x++) {
        COLORREF colour = GetPixel(dc, x, atoi(b));
        printf(x ? " %02x%02x%02x" : "%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
      }
      printf("\n");
      ReleaseDC(window, dc);
      i += 4;
    } else if (strcmp(command, "sleep") == 0) {
      Sleep((DWORD)atoi(a));
      printf("slept\n");
      i += 2;
    } else if (strcmp(command, "testwindow") == 0) {
      rc = RunTestWindow((unsigned)atoi(a));
      i += 2;
    } else {
      printf("unknown command %s\n", command);
      return 1;
    }
    fflush(stdout);
    if (rc) return rc;
  }
  return 0;
}
