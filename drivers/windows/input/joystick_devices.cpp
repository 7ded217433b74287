// Game controllers through DirectInput: up to 32 opened at start-up, each polled at most once
// per frame when a binding asks for it, and the capture of a new input for the binding
// dialog.
#include <cstring>

#include "core/machine/driver.h"
#include "drivers/windows/app/frontend.h"
#include "drivers/windows/input/input.h"

// Opening fills the parallel arrays below, indexed by joystick number from 0 to JoystickCount - 1
// without gaps. In play, ClearJoystickPolled starts a frame, and the first successful query of a
// joystick stores a reading that later queries in that frame share. The binding dialog instead
// calls CaptureJoystickInput repeatedly between BeginJoystickCapture and EndJoystickCapture, which
// tie the devices to the dialog window and back to the main one. DirectInputObject must exist
// before OpenJoysticks, which otherwise opens nothing.
uint32_t JoystickCount;

static IDirectInputDevice7A* Joysticks[kMaxJoysticks];
static uint8_t JoystickGuids[kMaxJoysticks][16];
static AxisRange JoystickAxisRanges[kMaxJoysticks][3];
static JoystickReading JoystickStates[kMaxJoysticks];
static uint8_t JoystickPolled[kMaxJoysticks];
// Capture only: the reading of the last step and the axes that may fire.
static JoystickReading CapturePrevious[kMaxJoysticks];
static uint8_t AxisArmed[kMaxJoysticks][3];

static const DWORD kAxisOffsets[3] = {DIJOFS_X, DIJOFS_Y, DIJOFS_Z};

// DirectInput refuses a new cooperative level while the device is acquired, so callers unacquire
// first; a device just created is not acquired yet.
static HRESULT SetJoystickLevel(IDirectInputDevice7A* device, HWND window, int32_t background) {
  return device->SetCooperativeLevel(window,
                                     DISCL_NONEXCLUSIVE | (background ? DISCL_BACKGROUND : DISCL_FOREGROUND));
}

// The axis is named by its offset in the data format, so SetDataFormat must come first. A failed
// query, as for a device without that axis, gives the range {0, 0}.
static AxisRange ReadAxisRange(IDirectInputDevice7A* device, DWORD offset) {
  DIPROPRANGE range = {};
  range.diph.dwSize = sizeof(range);
  range.diph.dwHeaderSize = sizeof(range.diph);
  range.diph.dwObj = offset;
  range.diph.dwHow = DIPH_BYOFFSET;
  if (FAILED(device->GetProperty(DIPROP_RANGE, &range.diph))) return AxisRange{0, 0};
  return AxisRange{range.lMin, range.lMax};
}

// Called by EnumDevices for each attached controller. A device takes a slot only after its setup
// steps succeed; a failed one is released and enumeration goes on, so the next device gets the
// same number.
static BOOL CALLBACK OpenOneJoystick(LPCDIDEVICEINSTANCEA instance, LPVOID) {
  if (JoystickCount >= kMaxJoysticks) return DIENUM_STOP;
  void* object = nullptr;
  if (FAILED(DirectInputObject->CreateDeviceEx(instance->guidInstance, IID_IDirectInputDevice7A, &object,
                                               nullptr)) ||
      !object) {
    ZELVD_LogMessage("Device creation of a joystick failed during init.\n");
    return DIENUM_CONTINUE;
  }
  IDirectInputDevice7A* device = static_cast<IDirectInputDevice7A*>(object);
  if (FAILED(SetJoystickLevel(device, MainWindow, 0))) {
    ZELVD_LogMessage("Cooperative level set of a joystick failed during init.\n");
    device->Release();
    return DIENUM_CONTINUE;
  }
  if (FAILED(device->SetDataFormat(&c_dfDIJoystick2))) {
    ZELVD_LogMessage("Data format set of a joystick failed during init.\n");
    device->Release();
    return DIENUM_CONTINUE;
  }
  uint32_t n = JoystickCount;
  for (int a = 0; a < 3; a++) JoystickAxisRanges[n][a] = ReadAxisRange(device, kAxisOffsets[a]);
  static_assert(sizeof(instance->guidInstance) == 16, "instance GUIDs are stored as 16 bytes");
  std::memcpy(JoystickGuids[n], &instance->guidInstance, 16);
  // The result is not checked: without the focus a foreground device cannot be acquired, and
  // ReadJoystick tries again.
  device->Acquire();
  Joysticks[n] = device;
  JoystickPolled[n] = 0;
  JoystickCount = n + 1;
  return JoystickCount >= kMaxJoysticks ? DIENUM_STOP : DIENUM_CONTINUE;
}

void OpenJoysticks() {
  if (!DirectInputObject) return;
  DirectInputObject->EnumDevices(DIDEVTYPE_JOYSTICK, OpenOneJoystick, nullptr, DIEDFL_ATTACHEDONLY);
}

void SetJoysticksBackground(int32_t background) {
  for (uint32_t n = 0; n < JoystickCount; n++) {
    Joysticks[n]->Unacquire();
    SetJoystickLevel(Joysticks[n], MainWindow, background);
    Joysticks[n]->Acquire();
  }
}

void CloseJoysticks() {
  for (uint32_t n = 0; n < JoystickCount; n++) {
    Joysticks[n]->Unacquire();
    Joysticks[n]->Release();
    Joysticks[n] = nullptr;
  }
  JoystickCount = 0;
}

// 255 can never be a real number, as the array holds fewer joysticks; IsJoystickEntryActive
// answers 0 for it.
uint8_t FindJoystick(const uint8_t guid[16]) {
  for (uint32_t n = 0; n < JoystickCount; n++)
    if (std::memcmp(JoystickGuids[n], guid, 16) == 0) return uint8_t(n);
  return 255;
}

void ClearJoystickPolled() { std::memset(JoystickPolled, 0, sizeof(JoystickPolled)); }

// Polls joystick n, acquiring it again while it reports lost input, and reads its state.
// The retries are bounded: a device that cannot be acquired (another window has the focus)
// keeps answering "not acquired", and the frame must go on.
static int32_t ReadJoystick(uint32_t n, JoystickReading* out) {
  IDirectInputDevice7A* device = Joysticks[n];
  HRESULT hr = device->Poll();
  // At worst this makes five polls and four acquires: the poll above, then one of each per try.
  for (int tries = 0; (hr == DIERR_INPUTLOST || hr == DIERR_NOTACQUIRED) && tries < 4; tries++) {
    if (FAILED(device->Acquire())) return 0;
    hr = device->Poll();
  }
  if (FAILED(hr)) return 0;
  DIJOYSTATE2 state = {};
  if (FAILED(device->GetDeviceState(sizeof(state), &state))) return 0;
  out->axis[0] = state.lX;
  out->axis[1] = state.lY;
  out->axis[2] = state.lZ;
  for (int h = 0; h < 4; h++) out->hat[h] = state.rgdwPOV[h];
  std::memcpy(out->button, state.rgbButtons, sizeof(out->button));
  return 1;
}

int32_t IsJoystickEntryActive(uint8_t device, uint16_t code) {
  if (device >= JoystickCount) return 0;  // 255: the joystick is not attached
  if (!JoystickPolled[device]) {
    if (!ReadJoystick(device, &JoystickStates[device])) return 0;
    // Set only after a successful read, so a failed one is never taken for this frame's state.
    JoystickPolled[device] = 1;
  }
  return JoystickCodeActive(code, JoystickStates[device], JoystickAxisRanges[device]);
}

// ---- Capture for the binding dialog ----------------------------------------------------------

void BeginJoystickCapture(HWND dialog) {
  std::memset(AxisArmed, 0, sizeof(AxisArmed));
  for (uint32_t n = 0; n < JoystickCount; n++) {
    Joysticks[n]->Unacquire();
    SetJoystickLevel(Joysticks[n], dialog, 0);
    Joysticks[n]->Acquire();
    // This reading is the baseline for the first capture step, so that step looks for changes
    // since the dialog began. A failed read leaves a zeroed baseline instead of one from an
    // earlier capture.
    if (!ReadJoystick(n, &CapturePrevious[n]))
      std::memset(&CapturePrevious[n], 0, sizeof(CapturePrevious[n]));
  }
}

// One capture step, which stops at the first joystick with a new input. Those after it keep their
// old baseline, so a change there can still be found by the next call.
int32_t CaptureJoystickInput(BindingEntry* entry) {
  for (uint32_t n = 0; n < JoystickCount; n++) {
    JoystickReading now;
    if (!ReadJoystick(n, &now)) return 0;
    uint16_t code = 0;
    int32_t found = CaptureFromReadings(CapturePrevious[n], now, JoystickAxisRanges[n], AxisArmed[n], &code);
    // Stored before found is tested, so the next step compares with this reading and not with the
    // one before the input just reported.
    CapturePrevious[n] = now;
    if (found) {
      entry->type = 1;
      entry->device = uint8_t(n);
      entry->code = code;
      std::memcpy(entry->guid, JoystickGuids[n], 16);
      return 1;
    }
  }
  return 0;
}

void EndJoystickCapture() {
  // Acquired again by the next poll.
  for (uint32_t n = 0; n < JoystickCount; n++) {
    Joysticks[n]->Unacquire();
    SetJoystickLevel(Joysticks[n], MainWindow, 0);
  }
}
