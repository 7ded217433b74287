// The system keyboard through DirectInput, read once per frame into the key arrays.
#include "core/machine/driver.h"
#include "drivers/common/pacing/pacing.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/input/input.h"

// Owns the one keyboard device and hands its state to the key arrays. CreateKeyboard needs
// DirectInputObject and the main window; ReadKeyboard then takes a snapshot per frame, and after
// lost input acquires the device again for the next one. A null Keyboard means there is no device,
// and the other functions check for it before touching it.
static IDirectInputDevice7A* Keyboard;

static HRESULT SetKeyboardLevel(int32_t background) {
  DWORD level = DISCL_NONEXCLUSIVE | (background ? DISCL_BACKGROUND : DISCL_FOREGROUND);
  return Keyboard->SetCooperativeLevel(MainWindow, level);
}

// A second call keeps the existing device. If setup fails after creation, the device is released
// and the pointer cleared, so a later call can start afresh.
int32_t CreateKeyboard() {
  if (Keyboard) return 1;
  if (!DirectInputObject) return 0;
  void* device = nullptr;
  if (FAILED(
          DirectInputObject->CreateDeviceEx(GUID_SysKeyboard, IID_IDirectInputDevice7A, &device, nullptr)) ||
      !device) {
    ZELVD_ShowErrorBox("DirectInput: Error creating keyboard device.");
    return 0;
  }
  Keyboard = static_cast<IDirectInputDevice7A*>(device);
  const char* error = nullptr;
  if (FAILED(SetKeyboardLevel(0)))
    error = "DirectInput: Error setting keyboard cooperative level.";
  else if (FAILED(Keyboard->SetDataFormat(&c_dfDIKeyboard)))
    error = "DirectInput: Error setting keyboard data format.";
  if (error) {
    ZELVD_ShowErrorBox(error);
    Keyboard->Release();
    Keyboard = nullptr;
    return 0;
  }
  // Without the focus this fails; the first read acquires it again.
  Keyboard->Acquire();
  return 1;
}

void ReadKeyboard() {
  if (Keyboard) {
    uint8_t state[kKeyCodeCount] = {};
    HRESULT hr = Keyboard->GetDeviceState(sizeof(state), state);
    // The device never reports Pause.
    if (GetAsyncKeyState(VK_PAUSE) & 0x8000) state[kPauseScanCode] = 0x80;
    // There is no second read in this call: the snapshot is dropped, and the next frame reads the
    // device acquired here.
    if (hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED) {
      MarkKeyboardLost();
      Keyboard->Acquire();
    } else if (SUCCEEDED(hr)) {
      int32_t fast = KeyRepeatFastMode(SoundEnabled, SoundOptions, RunFlags & RUN_TURBO, EmulationSpeed);
      UpdateKeyArrays(state, fast);
    }
  }
  // Runs even without a keyboard or after a failed read.
  UpdateAutoHoldKeys();
}

void SetKeyboardBackground(int32_t background) {
  if (!Keyboard) return;
  // The cooperative level cannot change while the device is acquired.
  Keyboard->Unacquire();
  if (FAILED(SetKeyboardLevel(background)))
    ZELVD_ShowErrorBox("DirectInput: Error setting keyboard cooperative level.");
  Keyboard->Acquire();
}

void ReleaseKeyboard() {
  if (!Keyboard) return;
  Keyboard->Unacquire();
  Keyboard->Release();
  Keyboard = nullptr;
}

const uint8_t* KeyHeldArray() { return KeyHeldFrames; }
const uint8_t* KeyRepeatArray() { return KeyRepeatState; }
const uint8_t* KeyPressArray() { return KeyPressPulse; }
