// The Windows input driver: the DirectInput 7 object, the system keyboard and up to 32 game
// controllers behind the bindings of drivers/common/input/input_logic.h.
//
// For the main window and main loop:
//   start-up, after the configuration is read: CreateInputSystem() (0 = the program cannot
//     run: shut down and exit), then, once MainWindow exists, InitInputDevices();
//   ZELVD_ApplyInputDevices(null) at start-up and with the game after each load;
//   once per frame, after the frame is shown: UpdateInputs();
//   menu "background input": SetKeyboardBackground / SetJoysticksBackground;
//   at exit: ShutdownInput().
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0700
#endif
#include <dinput.h>

#include <cstdint>

#include "drivers/common/input/input_logic.h"

constexpr uint32_t kMaxJoysticks = 32;

// The DirectInput 7 object, null before CreateInputSystem and after ShutdownInput.
extern IDirectInput7A* DirectInputObject;

// The DirectInput object (DirectInputCreateEx). 0 after the error box "DirectInput: Error
// creating DirectInput object.".
int32_t CreateInputSystem();
// The keyboard device and the joysticks; joystick numbers of the bindings from their GUIDs.
void InitInputDevices();
// Joysticks, keyboard, then the DirectInput object released.
void ShutdownInput();
// The frame's poll: keyboard, joysticks marked unpolled, hotkeys, every buffer the chosen
// devices need, the gamepads.
void UpdateInputs();

// ---- Keyboard --------------------------------------------------------------------------------

// Creates the system keyboard (non-exclusive, foreground, on MainWindow) and acquires it; 1
// when it exists. Error box and 0 on failure, after which the program runs without it.
int32_t CreateKeyboard();
// Reads the device into the key arrays (once per frame; every 20 ms in the hotkey capture).
void ReadKeyboard();
// Background (1) or foreground-only (0) reading; error box on failure.
void SetKeyboardBackground(int32_t background);
void ReleaseKeyboard();
const uint8_t* KeyHeldArray();
const uint8_t* KeyRepeatArray();
const uint8_t* KeyPressArray();

// ---- Joysticks -------------------------------------------------------------------------------

extern uint32_t JoystickCount;
// Opens every attached game controller, up to 32; failures are logged and skip the device.
void OpenJoysticks();
void SetJoysticksBackground(int32_t background);
void CloseJoysticks();
// The open joystick with this instance GUID, 255 when none.
uint8_t FindJoystick(const uint8_t guid[16]);
// Marks every joystick unpolled: the next entry test of each reads it afresh.
void ClearJoystickPolled();
// Entry test of a joystick binding entry (polls the device once per frame).
int32_t IsJoystickEntryActive(uint8_t device, uint16_t code);

// Capture for the binding dialog: Begin takes a baseline of every joystick with the dialog as
// cooperative window; Capture (every 25 ms) returns 1 with the entry filled when a new input
// was found; End gives the joysticks back to the main window.
void BeginJoystickCapture(HWND dialog);
int32_t CaptureJoystickInput(BindingEntry* entry);
void EndJoystickCapture();
