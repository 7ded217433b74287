// INPUTCONFIG, the device choice of the two ports and the expansion port, and the button-grid
// dialogs that bind each device's buttons (the binding itself is captured by DWBDIALOG,
// input_capture.cpp).
#include "drivers/windows/input/input_dialogs.h"

#include <cstdio>
#include <cstring>

#include "core/input/input.h"
#include "drivers/common/input/binding_capture.h"
#include "drivers/common/input/input_logic.h"
#include "drivers/common/pacing/message_log.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/resources/resource.h"

namespace {

// In device-number order; the expansion combo stops before "Top Rider", which only a game's
// own preference puts in use.
const char* const kPortNames[] = {"<none>",      "Gamepad",     "Zapper",
                                  "Power Pad A", "Power Pad B", "Arkanoid Paddle"};
const char* const kExpansionNames[] = {
    "<none>",           "Arkanoid Paddle",  "Hyper Shot gun", "4-Player Adapter",  "Family Keyboard",
    "Subor Keyboard",   "HyperShot Pads",   "Mahjong",        "Quiz King Buzzers", "Family Trainer A",
    "Family Trainer B", "Oeka Kids Tablet", "Barcode World",  "Top Rider"};
// Both counts follow the tables (6 and 14 names) and are the bounds DeviceName checks before it
// indexes them.
constexpr int32_t kPortCount = int32_t(sizeof(kPortNames) / sizeof(kPortNames[0]));
constexpr int32_t kExpansionCount = int32_t(sizeof(kExpansionNames) / sizeof(kExpansionNames[0]));
constexpr int32_t kExpansionListed = EXP_BARCODEWORLD + 1;
constexpr int32_t kExpansionSlot = 2;  // in UserInputDevices

// These three arrays are indexed by slot: 0 and 1 are the ports, 2 is the expansion port. They
// must keep the same order as UserInputDevices.
const int kCombo[3] = {IDC_INPUTCONFIG_PORT1, IDC_INPUTCONFIG_PORT2, IDC_INPUTCONFIG_EXPANSION};
const int kConfigure[3] = {IDC_INPUTCONFIG_CONFIGURE1, IDC_INPUTCONFIG_CONFIGURE2,
                           IDC_INPUTCONFIG_CONFIGURE_EXP};
const int kInUse[3] = {IDC_INPUTCONFIG_IN_USE1, IDC_INPUTCONFIG_IN_USE2, IDC_INPUTCONFIG_IN_USE_EXP};

// Device numbers come from the configuration file too: an unknown one has no name.
const char* DeviceName(int32_t slot, int32_t device) {
  // The same number means different devices by slot: 5 is "Arkanoid Paddle" on a port but "Subor
  // Keyboard" on the expansion port, and 6 is unknown on a port, giving an empty text.
  if (slot < kExpansionSlot) return device >= 0 && device < kPortCount ? kPortNames[device] : "";
  return device >= 0 && device < kExpansionCount ? kExpansionNames[device] : "";
}
// The device in use is kept apart from the user's choice in UserInputDevices, and the two can
// differ.
int32_t ActiveDevice(int32_t slot) {
  return slot < kExpansionSlot ? ActivePortDevice[slot] : ActiveExpansionDevice;
}
int32_t HasDialog(int32_t slot, int32_t device) {
  return slot < kExpansionSlot ? PortDeviceHasDialog(device) : ExpansionDeviceHasDialog(device);
}

// The configure button follows the user's choice, since that is the device ConfigurePort and
// ConfigureExpansion open, while the text beside it names the device in use.
void ShowSlot(HWND dialog, int32_t slot) {
  EnableWindow(GetDlgItem(dialog, kConfigure[slot]), HasDialog(slot, UserInputDevices[slot]) ? TRUE : FALSE);
  SetDlgItemTextA(dialog, kInUse[slot], DeviceName(slot, ActiveDevice(slot)));
}

void ShowKey(HWND dialog, int id, int32_t scanCode) {
  char text[64];
  DescribeSingleKey(scanCode, text, sizeof(text));
  SetDlgItemTextA(dialog, id, text);
}

// The combo position is the device number, because the list was filled in that order. The choice
// is stored both as the user's and as the device in use, so after a change the two agree; the
// input buffers are bound again only when ShowInputConfig's dialog has closed.
void ChooseDevice(HWND dialog, int32_t slot) {
  const LRESULT chosen = SendDlgItemMessageA(dialog, kCombo[slot], CB_GETCURSEL, 0, 0);
  if (chosen == CB_ERR) return;
  UserInputDevices[slot] = int32_t(chosen);
  if (slot < kExpansionSlot)
    ActivePortDevice[slot] = int32_t(chosen);
  else
    ActiveExpansionDevice = int32_t(chosen);
  ShowSlot(dialog, slot);
}

// Does nothing for a device without a button form.
void ConfigurePort(HWND dialog, int32_t port) {
  const int32_t device = UserInputDevices[port];
  if (device == PORT_GAMEPAD) {
    // Port 1 has pads 1 and 3, port 2 pads 2 and 4. The form edits a copy of both.
    InputBinding pads[20];
    // Each pad takes 10 bindings. For port 0, entries 0 to 9 come from GamePadBindings[0] and 10
    // to 19 from GamePadBindings[2]; the two tables are not adjacent, and the form needs one
    // continuous array.
    std::memcpy(pads, GamePadBindings[port], sizeof(GamePadBindings[port]));
    std::memcpy(pads + 10, GamePadBindings[port + 2], sizeof(GamePadBindings[port + 2]));
    // The last argument is the first pad number: port 1 passes 2, and the form labels its groups 2
    // and 4. The copy is written back however the form ends, as the form has no way to discard
    // changes.
    ShowDeviceButtonsDialog(dialog, DeviceName(port, device), "GAMEPADDIALOG", pads, 20, port + 1);
    std::memcpy(GamePadBindings[port], pads, sizeof(GamePadBindings[port]));
    std::memcpy(GamePadBindings[port + 2], pads + 10, sizeof(GamePadBindings[port + 2]));
  } else if (device == PORT_POWERPADA || device == PORT_POWERPADB) {
    // Edited in place. Both Power Pad sides share the port's 12 bindings, so switching between A
    // and B keeps them.
    ShowDeviceButtonsDialog(dialog, DeviceName(port, device), "POWERPADDIALOG", PowerPadBindings[port], 12);
  }
}

// The number passed with each table is how many buttons the form may bind, so it must not exceed
// the table's length. Both Family Trainer sides share one table and reuse the Power Pad template.
void ConfigureExpansion(HWND dialog) {
  const int32_t device = UserInputDevices[kExpansionSlot];
  const char* name = DeviceName(kExpansionSlot, device);
  switch (device) {
    case EXP_FKB:
      ShowDeviceButtonsDialog(dialog, name, "FKBDIALOG", FamilyKeyboardBindings, 72);
      break;
    case EXP_SUBORKB:
      ShowDeviceButtonsDialog(dialog, name, "SUBORKBDIALOG", SuborKeyboardBindings, 96);
      break;
    case EXP_QUIZKING:
      ShowDeviceButtonsDialog(dialog, name, "QUIZKINGDIALOG", QuizKingBindings, 6);
      break;
    case EXP_FTRAINERA:
    case EXP_FTRAINERB:
      ShowDeviceButtonsDialog(dialog, name, "POWERPADDIALOG", FamilyTrainerBindings, 12);
      break;
  }
}

// The button's own caption becomes the title of the capture dialog. CaptureSingleKey returns 0 for
// Escape or a closed dialog, and that 0 is stored like a captured key.
void CaptureKeyInto(HWND dialog, int buttonId, int textId, int32_t* key) {
  char title[64] = {};
  GetDlgItemTextA(dialog, buttonId, title, sizeof(title));
  *key = CaptureSingleKey(dialog, title);
  ShowKey(dialog, textId, *key);
}

// ---- Button grids ----------------------------------------------------------------------------

struct ButtonsForm {
  const char* title;
  InputBinding* bindings;
  int32_t count;
  int32_t firstPad;  // the gamepad form's first pad number, 0 for the other forms
};

// Runs for OK, Cancel and closing alike, so the check box is stored in each case. Forms with
// firstPad 0 skip it and leave EmuOptions untouched.
void EndButtonsForm(HWND dialog, const ButtonsForm* form) {
  if (form->firstPad) {
    if (IsDlgButtonChecked(dialog, IDC_BUTTONS_NO_FOUR_SCORE) == BST_CHECKED)
      EmuOptions |= EOPT_NO_FOUR_SCORE;
    else
      EmuOptions &= ~EOPT_NO_FOUR_SCORE;
  }
  EndDialog(dialog, 0);
}

}  // namespace

INT_PTR CALLBACK DeviceButtonsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  SilenceOnModalMessage(message);
  // Null until WM_INITDIALOG stores the pointer; messages that arrive earlier must not use it,
  // hence the tests below.
  auto* form = reinterpret_cast<ButtonsForm*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      form = reinterpret_cast<ButtonsForm*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, LONG_PTR(form));
      SetWindowTextA(dialog, form->title);
      if (form->firstPad) {
        char text[32];
        std::snprintf(text, sizeof(text), "Virtual Gamepad %d", int(form->firstPad));
        SetDlgItemTextA(dialog, IDC_BUTTONS_GROUP1, text);
        std::snprintf(text, sizeof(text), "Virtual Gamepad %d", int(form->firstPad + 2));
        SetDlgItemTextA(dialog, IDC_BUTTONS_GROUP2, text);
        CheckDlgButton(dialog, IDC_BUTTONS_NO_FOUR_SCORE,
                       (EmuOptions & EOPT_NO_FOUR_SCORE) ? BST_CHECKED : BST_UNCHECKED);
      }
      return TRUE;
    }
    case WM_COMMAND: {
      if (!form) break;
      const int id = LOWORD(wParam);
      if (id == IDOK || id == IDCANCEL) {
        EndButtonsForm(dialog, form);
        return TRUE;
      }
      // Button ids run on from IDC_BUTTONS_FIRST in the order of the bindings. With a count of 12,
      // offsets 0 to 11 are accepted and offset 12 is not, which keeps the index inside the array.
      if (HIWORD(wParam) == BN_CLICKED && id >= IDC_BUTTONS_FIRST && id < IDC_BUTTONS_FIRST + form->count) {
        char title[64] = {};
        GetDlgItemTextA(dialog, id, title, sizeof(title));
        CaptureBinding(dialog, title, &form->bindings[id - IDC_BUTTONS_FIRST]);
        return TRUE;
      }
      break;
    }
    case WM_CLOSE:
      if (form) EndButtonsForm(dialog, form);
      return TRUE;
  }
  return FALSE;
}

void ShowDeviceButtonsDialog(HWND owner, const char* title, const char* templateName, InputBinding* bindings,
                             int32_t count, int32_t firstPad) {
  ButtonsForm form = {title, bindings, count, firstPad};
  // EndButtonsForm ends the dialog with 0, so -1 can only mean that it failed to open.
  if (DialogBoxParamA(ModuleInstance, templateName, owner, DeviceButtonsDialogProc, LPARAM(&form)) == -1)
    AddLogLine("Input configuration: a button dialog could not be opened.", 1);
}

INT_PTR CALLBACK InputConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  SilenceOnModalMessage(message);
  switch (message) {
    case WM_INITDIALOG:
      // Names go in by device number, so that a position can be read back as a device. Setting the
      // selection by message sends no CBN_SELENDOK, so opening the dialog does not run
      // ChooseDevice or alter the device in use.
      for (int32_t slot = 0; slot < 3; slot++) {
        const int32_t listed = slot < kExpansionSlot ? kPortCount : kExpansionListed;
        for (int32_t d = 0; d < listed; d++)
          SendDlgItemMessageA(dialog, kCombo[slot], CB_ADDSTRING, 0, LPARAM(DeviceName(slot, d)));
        // A device number the list does not hold leaves the combo without a selection.
        SendDlgItemMessageA(dialog, kCombo[slot], CB_SETCURSEL,
                            UserInputDevices[slot] >= 0 && UserInputDevices[slot] < listed
                                ? WPARAM(UserInputDevices[slot])
                                : WPARAM(-1),
                            0);
        ShowSlot(dialog, slot);
      }
      ShowKey(dialog, IDC_INPUTCONFIG_AUTOHOLD_TEXT, AutoHoldKey);
      ShowKey(dialog, IDC_INPUTCONFIG_AUTOHOLD_CLEAR_TEXT, AutoHoldClearKey);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      for (int32_t slot = 0; slot < 3; slot++)
        if (id == kCombo[slot] && code == CBN_SELENDOK) ChooseDevice(dialog, slot);
      // Combo notifications have been dealt with above; only clicks go on to the switch, and Enter
      // and Escape arrive there as IDOK and IDCANCEL.
      if (code != BN_CLICKED) return TRUE;
      switch (id) {
        case IDC_INPUTCONFIG_CONFIGURE1:
          ConfigurePort(dialog, 0);
          break;
        case IDC_INPUTCONFIG_CONFIGURE2:
          ConfigurePort(dialog, 1);
          break;
        case IDC_INPUTCONFIG_CONFIGURE_EXP:
          ConfigureExpansion(dialog);
          break;
        case IDC_INPUTCONFIG_AUTOHOLD:
          CaptureKeyInto(dialog, IDC_INPUTCONFIG_AUTOHOLD, IDC_INPUTCONFIG_AUTOHOLD_TEXT, &AutoHoldKey);
          break;
        case IDC_INPUTCONFIG_AUTOHOLD_CLEAR:
          CaptureKeyInto(dialog, IDC_INPUTCONFIG_AUTOHOLD_CLEAR, IDC_INPUTCONFIG_AUTOHOLD_CLEAR_TEXT,
                         &AutoHoldClearKey);
          break;
        case IDOK:
        case IDCANCEL:
          // OK and Cancel are the same here: choices, bindings and keys were written to the
          // globals as they were made, and nothing is put back.
          EndDialog(dialog, 0);
          break;
      }
      return TRUE;
    }
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
  }
  return FALSE;
}

void ShowInputConfig(HWND owner) {
  if (DialogBoxParamA(ModuleInstance, "INPUTCONFIG", owner, InputConfigDialogProc, 0) == -1) {
    AddLogLine("Input configuration: the dialog could not be opened.", 1);
    return;
  }
  // ChooseDevice may have changed the devices in use, so a loaded game gets its input buffers
  // bound again, once, after the dialog has closed. Without a game this is skipped.
  if (LoadedGame) BindInputBuffers();
}
