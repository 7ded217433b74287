// The DirectInput object, start-up and shutdown of the input devices, and the frame's poll.
#include "core/machine/driver.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/app/main_window.h"
#include "drivers/windows/input/input.h"

IDirectInput7A* DirectInputObject;

// The keyboard layout's name of a DirectInput scan code. The code goes in the scan-code
// field as it is, so the extended keys (codes 128 and up) have no name and the binding text
// falls back to its own ("Up Arrow", or the number).
static int32_t WindowsKeyName(uint32_t scanCode, char* out, uint32_t size) {
  if (!size) return 0;
  out[0] = 0;
  return GetKeyNameTextA(LONG(scanCode << 16), out, int(size)) > 0;
}

int32_t CreateInputSystem() {
  KeyNameLookup = WindowsKeyName;
  JoystickEntryTest = IsJoystickEntryActive;
  MouseReader = GetMouseFramePosition;
  if (DirectInputObject) return 1;
  void* object = nullptr;
  HRESULT hr = DirectInputCreateEx(GetModuleHandleA(nullptr), 0x0700, IID_IDirectInput7A, &object, nullptr);
  if (FAILED(hr) || !object) {
    ZELVD_ShowErrorBox("DirectInput: Error creating DirectInput object.");
    return 0;
  }
  DirectInputObject = static_cast<IDirectInput7A*>(object);
  return 1;
}

void InitInputDevices() {
  CreateKeyboard();
  OpenJoysticks();
  // Joystick numbers depend on the order the system lists the devices in; the GUIDs stored
  // with the bindings find them again.
  ResolveJoystickNumbers(FindJoystick);
}

void ShutdownInput() {
  CloseJoysticks();
  ReleaseKeyboard();
  if (DirectInputObject) {
    DirectInputObject->Release();
    DirectInputObject = nullptr;
  }
}

void UpdateInputs() {
  ReadKeyboard();
  ClearJoystickPolled();
  UpdateInputBuffers();
}
