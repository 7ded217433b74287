// The debugger window. Everything happens inside the processor's per-instruction hook: while
// stopped, the gate runs a nested message loop (50 ms sleeps), so the main window, this
// window and the memory viewer stay responsive with the emulated frame suspended. Closing the
// window, closing the game or asking for the exit always lets a waiting gate go.
#include "drivers/windows/tool_windows/debugger_window.h"

#include <cstdio>

#include "core/debugger/debugger.h"
#include "core/debugger/disassembler.h"
#include "core/machine/commands.h"
#include "core/machine/driver.h"
#include "cpu/cpu.h"
#include "drivers/common/tool_windows/debugger_view.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"
#include "drivers/windows/tool_windows/memview.h"

// DebugStepCount is the switch between the window and the processor: the controls write it, and
// DebuggerGate reads it before each instruction and while it waits. DebugState points at the
// processor's own registers, so an edit made while stopped is what the instruction then runs with.
// Creating the window installs the instruction hook, and closing it removes the hook and sets the
// count to -1. Until the first hooked instruction DebugState is null, so the code that shows or
// edits registers checks it first.
HWND DebuggerWindow;
int32_t DebugStepCount = -1;
int32_t DebugBreakpointHit;
CpuState* DebugState;
// Start address of each listing row, filled by ShowDisassembly. A double click uses it to turn a
// row into a PC value, since instructions differ in length.
uint32_t DisassemblyLineAddresses[25];

namespace {

constexpr int32_t kListingLines = 25;
constexpr int32_t kScrollPage = 27;
// Addresses 0 to 65535 are shifted down by 32768 because a scroll message carries only a signed
// 16-bit thumb position. Address 0xC000 (49152) is position 16384.
constexpr int32_t kScrollMin = -32768;
constexpr int32_t kScrollMax = 32767;

int32_t ScrollPosition;  // listing start - 32,768
int32_t GateDepth;       // gates waiting or running (nested in the emulated frame)

// The status bit of a box is its id less IDC_DEBUG_FLAG_FIRST, so these ids must follow the bit
// order. 404 and 405 have no entry here.
const int kFlagIds[] = {400, 401, 402, 403, 406, 407};

HWND Item(int id) { return GetDlgItem(DebuggerWindow, id); }

void SetField(int id, const char* text) { SetDlgItemTextA(DebuggerWindow, id, text); }

void SetWordField(int id, uint32_t value) {
  char text[8];
  FormatDebugWord(text, value);
  SetField(id, text);
}

void SetByteField(int id, uint32_t value) {
  char text[4];
  FormatDebugByte(text, value);
  SetField(id, text);
}

// The buffer starts zeroed, so an empty or missing field reaches the parser as an empty string.
// Callers take a negative result as no valid value.
int32_t ReadField(int id, int32_t (*parse)(const char*)) {
  char text[64] = {};
  GetDlgItemTextA(DebuggerWindow, id, text, sizeof(text));
  return parse(text);
}

void UpdateRunButton() {
  // Run is enabled while stopped or stepping, that is from 0 up, and greyed while the processor
  // already runs freely at -1.
  if (DebuggerWindow) EnableWindow(Item(IDC_DEBUG_RUN), DebugStepCount >= 0);
}

void ShowRegisters() {
  if (!DebugState) return;
  SetWordField(IDC_DEBUG_PC, DebugState->PC);
  SetByteField(IDC_DEBUG_SP, DebugState->S);
  // Bits 4 and 5 are masked out of the display: 0x34 shows as 04. EditLostFocus keeps those two
  // bits when the field is written back.
  SetByteField(IDC_DEBUG_P, DebugState->P & 0xCF);
  SetByteField(IDC_DEBUG_A, DebugState->A);
  SetByteField(IDC_DEBUG_X, DebugState->X);
  SetByteField(IDC_DEBUG_Y, DebugState->Y);
}

void ShowFlags() {
  if (!DebugState) return;
  for (int id : kFlagIds)
    CheckDlgButton(DebuggerWindow, id,
                   (DebugState->P >> (id - IDC_DEBUG_FLAG_FIRST)) & 1 ? BST_CHECKED : BST_UNCHECKED);
  SetByteField(IDC_DEBUG_P, DebugState->P & 0xCF);
}

// Needs no processor state, so it can already run in WM_INITDIALOG, before the first instruction
// reaches the gate.
void ShowVectors() {
  uint16_t reset = 0, irq = 0, nmi = 0;
  PeekCpuVectors(&reset, &irq, &nmi);
  SetWordField(IDC_DEBUG_IRQ_VECTOR, irq);
  SetWordField(IDC_DEBUG_NMI_VECTOR, nmi);
  SetWordField(IDC_DEBUG_RESET_VECTOR, reset);
}

void ShowDisassembly(uint32_t address) {
  if (!DebugState) return;
  HWND list = Item(IDC_DEBUG_LISTING);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  address &= 0xFFFF;
  for (int32_t line = 0; line < kListingLines; line++) {
    DisassemblyLineAddresses[line] = address;
    char text[kDisassemblyTextSize + 8];
    // Writes six characters and a terminator. The disassembly then starts at offset 6, over that
    // terminator, so the two parts form one string.
    std::snprintf(text, 8, "%04x: ", address);
    // The returned address is 16 bits wide, so a listing that passes 0xFFFF continues at 0.
    const uint16_t next = DisassembleInstruction(DebugState, address, text + 6);
    SendMessageA(list, LB_ADDSTRING, 0, LPARAM(text));
    // The PC row is selected only when a listed instruction starts exactly there. A listing
    // scrolled elsewhere, or begun in the middle of an instruction, may show no selection.
    if (address == DebugState->PC) SendMessageA(list, LB_SETCURSEL, WPARAM(line), 0);
    address = next;
  }
}

void SetScrollPosition(int32_t position) {
  ScrollPosition = position;
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(Item(IDC_DEBUG_SCROLL), SB_CTL, &info, TRUE);
}

void SetDisassemblyScroll() {
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = kScrollMin;
  info.nMax = kScrollMax;
  info.nPage = kScrollPage;
  // Reads DebugState without a check; the caller, RefreshDebugger, has already made sure it isn't
  // null. With a page of 27 Windows holds the thumb at 32741 or below, while ScrollPosition keeps
  // the exact value for higher addresses.
  ScrollPosition = static_cast<int32_t>(DebugState->PC) - 32768;
  info.nPos = ScrollPosition;
  SetScrollInfo(Item(IDC_DEBUG_SCROLL), SB_CTL, &info, TRUE);
}

void RefreshDebugger() {
  if (!DebuggerWindow || !DebugState) return;
  SetDisassemblyScroll();
  ShowFlags();
  ShowRegisters();
  ShowDisassembly(DebugState->PC);
  ShowVectors();
}

void AddBreakpointLine(int32_t flags, uint32_t start, uint32_t end, BreakpointCallback) {
  char text[48];
  FormatBreakpointLine(text, sizeof(text), flags, start, end);
  SendMessageA(Item(IDC_DEBUG_BREAKPOINTS), LB_ADDSTRING, 0, LPARAM(text));
}

// Row numbers double as breakpoint indexes in IDC_DEBUG_BP_DELETE, so the rows must keep the order
// in which ListBreakpoints reports them.
void FillBreakpointList() {
  SendMessageA(Item(IDC_DEBUG_BREAKPOINTS), LB_RESETCONTENT, 0, 0);
  ListBreakpoints(AddBreakpointLine);
}

// Start from 520; end from 521, or the start when 521 is empty; the flags from the boxes.
int32_t ReadBreakpointFields(int32_t* flags, uint32_t* start, uint32_t* end) {
  const int32_t first = ReadField(IDC_DEBUG_BP_START, ParseDebugWord);
  if (first < 0) return 0;
  int32_t last = ReadField(IDC_DEBUG_BP_END, ParseDebugWord);
  // An empty or invalid end makes a breakpoint on a single address, while a missing start rejects
  // the whole entry.
  if (last < 0) last = first;
  *flags = (IsDlgButtonChecked(DebuggerWindow, IDC_DEBUG_BP_READ) == BST_CHECKED ? BreakOnRead : 0) |
           (IsDlgButtonChecked(DebuggerWindow, IDC_DEBUG_BP_WRITE) == BST_CHECKED ? BreakOnWrite : 0) |
           (IsDlgButtonChecked(DebuggerWindow, IDC_DEBUG_BP_PC_SAME) == BST_CHECKED ? BreakPcSame : 0);
  *start = static_cast<uint32_t>(first);
  *end = static_cast<uint32_t>(last);
  return 1;
}

void CloseDebugger() {
  // A gate waiting in this window's loop sees -1 and lets the instruction run.
  DebugStepCount = -1;
  SetInstructionHook(nullptr);
  if (!DebuggerWindow) return;
  HWND window = DebuggerWindow;
  // Cleared before DestroyWindow, so messages sent during the destruction no longer find an open
  // debugger through this variable.
  DebuggerWindow = nullptr;
  DestroyWindow(window);
}

void Scroll(WPARAM wParam) {
  // The listing scrolls only while stopped, as the registers it is drawn from keep changing when
  // the processor runs.
  if (DebugStepCount != 0 || !DebugState) return;
  int32_t position = ScrollPosition;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      position -= 1;
      break;
    case SB_LINEDOWN:
      position += 1;
      break;
    case SB_PAGEUP:
      position -= kScrollPage;
      break;
    case SB_PAGEDOWN:
      position += kScrollPage;
      break;
    case SB_TOP:
      position = kScrollMin;
      break;
    case SB_BOTTOM:
      position = kScrollMax;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      position = static_cast<int16_t>(HIWORD(wParam));
      break;
    default:
      return;
  }
  if (position < kScrollMin) position = kScrollMin;
  if (position > kScrollMax) position = kScrollMax;
  SetScrollPosition(position);
  ShowDisassembly(static_cast<uint32_t>(position + 32768));
}

void EditLostFocus(int id) {
  if (DebugStepCount != 0 || !DebugState) return;
  if (id == IDC_DEBUG_PC) {
    const int32_t value = ReadField(id, ParseDebugWord);
    // Leaving the field unchanged does nothing, so tabbing through it doesn't pull a scrolled
    // listing back to PC.
    if (value < 0 || value == DebugState->PC) return;
    DebugState->PC = static_cast<uint16_t>(value);
    ShowDisassembly(DebugState->PC);
    ShowRegisters();
    return;
  }
  const int32_t value = ReadField(id, ParseDebugByte);
  if (value < 0) return;
  const uint8_t byte = static_cast<uint8_t>(value);
  switch (id) {
    case IDC_DEBUG_SP:
      DebugState->S = byte;
      break;
    case IDC_DEBUG_A:
      DebugState->A = byte;
      break;
    case IDC_DEBUG_X:
      DebugState->X = byte;
      break;
    case IDC_DEBUG_Y:
      DebugState->Y = byte;
      break;
    case IDC_DEBUG_P:
      // Bits 4 and 5 come from the current register, the rest from the field. With P at 0x34,
      // entering C3 gives 0x30 | 0xC3 = 0xF3.
      DebugState->P = static_cast<uint8_t>((DebugState->P & 0x30) | (byte & 0xCF));
      ShowFlags();
      ShowDisassembly(static_cast<uint32_t>(ScrollPosition + 32768));
      return;
    default:
      return;
  }
  ShowRegisters();
  // The disassembler is handed the processor state, so the rows are rebuilt after a register edit,
  // from the same scroll position.
  ShowDisassembly(static_cast<uint32_t>(ScrollPosition + 32768));
}

void RunCommand(int id, int code) {
  if (code == EN_KILLFOCUS) {
    EditLostFocus(id);
    return;
  }
  if (id == IDC_DEBUG_LISTING) {
    if (code != LBN_DBLCLK || DebugStepCount != 0 || !DebugState) return;
    const LRESULT line = SendMessageA(Item(id), LB_GETCURSEL, 0, 0);
    if (line < 0 || line >= kListingLines) return;
    DebugState->PC = static_cast<uint16_t>(DisassemblyLineAddresses[line]);
    ShowRegisters();
    ShowDisassembly(DebugState->PC);
    return;
  }
  // BN_CLICKED is 0, the code that Enter and Escape also arrive with, so IDOK and IDCANCEL pass
  // this test and close the window.
  if (code != BN_CLICKED) return;
  if (id >= IDC_DEBUG_FLAG_FIRST && id <= IDC_DEBUG_FLAG_FIRST + 7) {
    if (DebugStepCount != 0 || !DebugState) return;
    DebugState->P ^= static_cast<uint8_t>(1 << (id - IDC_DEBUG_FLAG_FIRST));
    // Sets every flag box from P again, so the boxes follow the register whatever the click did to
    // them.
    ShowFlags();
    return;
  }
  switch (id) {
    case IDC_DEBUG_RUN:
      DebugStepCount = -1;
      UpdateRunButton();
      break;
    case IDC_DEBUG_STEP:
      // One instruction is let through: the gate lowers 1 to 0 and returns, and the next
      // instruction finds 0 and waits. From a free run this also serves as the way to stop.
      DebugStepCount = 1;
      UpdateRunButton();
      break;
    case IDC_DEBUG_RESET:
      CmdReset();
      if (DebugStepCount >= 0) DebugStepCount = 1;  // let the gate go so the reset is taken
      UpdateRunButton();
      break;
    case IDC_DEBUG_NMI:
      RequestDebugNmi();
      break;
    case IDC_DEBUG_IRQ:
      RequestDebugIrq();
      break;
    case IDC_DEBUG_MEMORY:
      OpenMemView();
      break;
    case IDC_DEBUG_BP_ADD: {
      int32_t flags = 0;
      uint32_t start = 0, end = 0;
      if (!ReadBreakpointFields(&flags, &start, &end)) break;
      // The row is added only when the breakpoint was accepted, which keeps rows and breakpoint
      // indexes in step. Deleting follows the same rule.
      if (AddBreakpoint(flags, start, end, DebuggerBreakpointHit))
        AddBreakpointLine(flags, start, end, DebuggerBreakpointHit);
      break;
    }
    case IDC_DEBUG_BP_DELETE: {
      HWND list = Item(IDC_DEBUG_BREAKPOINTS);
      const LRESULT line = SendMessageA(list, LB_GETCURSEL, 0, 0);
      if (line < 0) break;
      if (DeleteBreakpoint(static_cast<int32_t>(line))) SendMessageA(list, LB_DELETESTRING, WPARAM(line), 0);
      break;
    }
    case IDOK:
    case IDCANCEL:
      CloseDebugger();
      break;
  }
}

INT_PTR CALLBACK DebuggerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      // WM_INITDIALOG arrives before CreateDialogA returns, and the helpers below reach the
      // controls through this variable, so it must be set first.
      DebuggerWindow = dialog;
      UpdateRunButton();
      ShowVectors();
      SetInstructionHook(DebuggerInstructionHook);
      FillBreakpointList();
      return TRUE;
    case WM_VSCROLL:
      Scroll(wParam);
      return TRUE;
    case WM_COMMAND:
      RunCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      CloseDebugger();
      return TRUE;
  }
  return FALSE;
}

void DebuggerGate(CpuState* state) {
  DebugState = state;
  if (DebugStepCount >= 0) {
    RefreshDebugger();
    RefreshMemView();
  }
  // Counted around the whole loop so that DeferUntilFrameEnds can tell the processor is held here.
  // Each way out of the loop must reach the decrement below, so leave it with break and not with
  // return.
  GateDepth += 1;
  while (DebugStepCount >= 0) {
    if (DebugStepCount > 0) {
      DebugStepCount -= 1;
      break;
    }
    ZELVD_SilenceSound();
    // The window's buttons are handled inside this call, so DebugStepCount may have changed when
    // it returns.
    if (!PumpMessages()) {
      // The program is to exit: the frame must be able to end.
      DebugStepCount = -1;
      SetInstructionHook(nullptr);
      break;
    }
    // Tested again so that a click on Step or Run takes effect at once instead of after another 50
    // ms.
    if (DebugStepCount == 0) Sleep(50);
  }
  GateDepth -= 1;
}

}  // namespace

void OpenDebugger() {
  if (DebuggerWindow) {
    ShowWindow(DebuggerWindow, SW_SHOWNORMAL);
    SetForegroundWindow(DebuggerWindow);
    SetActiveWindow(DebuggerWindow);
    return;
  }
  if (!LoadedGame) {
    ZELVD_ShowErrorBox("You must have a game loaded before you can screw up a game.");
    return;
  }
  // Opening doesn't stop the processor. The old state pointer is dropped, and registers and
  // listing stay empty until the gate stops an instruction.
  DebugStepCount = -1;
  DebugState = nullptr;
  if (!CreateDialogA(ModuleInstance, "DEBUGGER", nullptr, DebuggerProc)) {
    // WM_INITDIALOG may have set the window and the hook before the creation failed, so both are
    // taken back.
    DebuggerWindow = nullptr;
    SetInstructionHook(nullptr);
  }
}

void CloseDebugWindows() {
  CloseMemView();
  CloseDebugger();
}

int32_t IsDebuggerGateActive() { return GateDepth > 0; }

int32_t DeferUntilFrameEnds(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsDebuggerGateActive()) return 0;
  // Closing sets the step count to -1, which ends the waiting loop. The message is posted rather
  // than sent, so it isn't handled within this call, while the instruction is still held.
  CloseDebugWindows();
  if (MainWindow) PostMessageA(MainWindow, message, wParam, lParam);
  return 1;
}

void RebuildDebuggerListing() {
  if (DebuggerWindow && DebugStepCount == 0 && DebugState)
    ShowDisassembly(static_cast<uint32_t>(ScrollPosition + 32768));
}

void DebuggerInstructionHook(CpuState* state) {
  // Cleared for each new instruction before the gate, so DebuggerBreakpointHit can stop once per
  // instruction, even when it touches several breakpoints.
  DebugBreakpointHit = 0;
  DebuggerGate(state);
}

void DebuggerBreakpointHit(CpuState* state, int32_t, uint32_t) {
  // With the window closed nobody could let a stopped processor go, so the hit is ignored.
  if (DebugBreakpointHit || !DebuggerWindow) return;
  DebugBreakpointHit = 1;
  DebugStepCount = 0;
  UpdateRunButton();
  DebuggerGate(state);
}
