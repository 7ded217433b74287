// The front end's input logic that needs no DirectInput: the three keyboard arrays updated
// from a 256-byte key state, joystick input codes tested against a device reading, the
// bindings of every virtual button with their built-in defaults, the device choice and the
// buffers handed to the core's input devices, and the per-frame gamepad reader with turbo,
// alternate turbo and auto-hold. The DirectInput devices (drivers/windows/input/input.h) feed it.
#pragma once

#include <cstdint>

#include "drivers/common/settings/settings.h"

struct GameDescription;

// The Pause key is not reported by the keyboard device; it is read from the Win32 key state
// and stored here in the key arrays.
constexpr uint32_t kPauseScanCode = 197;

// ---- Keyboard arrays (indexed by scan code) --------------------------------------------------

// 0 while up; frames down while held, 1 .. 255 and then cycling 249 .. 255 (never 0 held).
extern uint8_t KeyHeldFrames[kKeyCodeCount];
// KeyHeldFrames with repeat gaps: above 15 frames (63 in fast mode) every count that is a
// multiple of 6 reads 0, so an edge reader repeats at 19, 25, 31, ... (67, 73, ...).
extern uint8_t KeyRepeatState[kKeyCodeCount];
// Non-zero (1 .. 4) in the first four frames of each press, then 0 until pressed again.
extern uint8_t KeyPressPulse[kKeyCodeCount];
extern uint8_t KeyPressLatch[kKeyCodeCount];
// "autoHoldKey" / "autoHoldClearKey" (scan codes, 0 none) held down.
extern uint8_t AutoHoldKeyDown;
extern uint8_t AutoHoldClearKeyDown;

// Fast mode of the repeat gaps: sound on, the old sound update code off, and turbo on or a
// speed above 63/256. With frames running fast the repeat starts later in frames.
int32_t KeyRepeatFastMode(int32_t soundOn, int32_t soundOptions, int32_t turboOn, int32_t speed);
// One frame of keyboard state (bit 7 of each byte = down): held counts, the pulse and the
// repeat gaps.
void UpdateKeyArrays(const uint8_t state[kKeyCodeCount], int32_t fastMode);
// The device lost its input this frame: no repeat edges until it reads again.
void MarkKeyboardLost();
// AutoHoldKeyDown / AutoHoldClearKeyDown from KeyHeldFrames (run every frame).
void UpdateAutoHoldKeys();
// All arrays, latches and the KeyJustPressed latch cleared.
void ClearKeyArrays();
// 1 only on the first call after the key went down; the latch clears while the key is up.
int32_t KeyJustPressed(uint32_t scanCode);
void ClearKeyJustPressed();
// The KeyJustPressed latch set for every key down now and cleared for the others: a key held
// when a capture starts (the Enter that opened it) counts only once released and pressed again.
void LatchHeldKeys();

// ---- Joystick input codes --------------------------------------------------------------------

// Input code of a joystick binding entry: bit 15 axis (bits 0-1 X/Y/Z, bit 14 negative);
// else bit 13 hat (bits 4-5 hat, bits 0-1 up/right/down/left); else button in bits 0-6.
constexpr uint16_t JOY_AXIS = 0x8000;
constexpr uint16_t JOY_AXIS_NEGATIVE = 0x4000;
constexpr uint16_t JOY_HAT = 0x2000;

// What the input codes are matched against: a copy of the device's X, Y, Z, four hats and
// 128 buttons (bit 7 = down).
struct JoystickReading {
  int32_t axis[3];
  uint32_t hat[4];  // hundredths of a degree clockwise from up; low word 0xFFFF = centred
  uint8_t button[128];
};
struct AxisRange {
  int32_t min;
  int32_t max;
};

// -0x20000 .. +0x20000 across the range, in 64 bits ((value - min) << 18 overflows 32 bits
// for the common 0-65535 range). 0 for a range that could not be read (min = max).
int64_t ScaleAxis(int32_t value, AxisRange range);
// The test of one code against a reading; ranges holds X, Y, Z.
int32_t JoystickCodeActive(uint16_t code, const JoystickReading& reading, const AxisRange ranges[3]);
// Direction 0-3 a hat points to, boundaries at 45, 135, 225 and 315 degrees; -1 when centred.
int32_t NearestHatDirection(uint32_t hat);

// One binding entry as the capture returns it.
struct BindingEntry {
  uint8_t type;  // 0 keyboard, 1 joystick
  uint8_t device;
  uint16_t code;
  uint8_t guid[16];
};

// One joystick's step of the binding dialog's capture: the first button newly down, else X
// then Y pushed past half-way while armed (disarming it; an axis re-arms near the centre),
// else a hat newly pointing. 1 with *code set when found. armed holds X, Y, Z.
int32_t CaptureFromReadings(const JoystickReading& before, const JoystickReading& now,
                            const AxisRange ranges[3], uint8_t armed[3], uint16_t* code);

// ---- Bindings --------------------------------------------------------------------------------

// Not saved and not configurable, so it stays empty.
extern InputBinding TopRiderBindings[8];

// The joystick test behind bindings (the DirectInput devices set it); null = no joysticks.
extern int32_t (*JoystickEntryTest)(uint8_t device, uint16_t code);
// The system's name of a scan code into out (the Windows side sets it); 0 = none.
extern int32_t (*KeyNameLookup)(uint32_t scanCode, char* out, uint32_t size);

// Any entry active. Keyboard entries read KeyHeldFrames; entries of an unknown type, a key
// code beyond the table or past the fourth are never active.
int32_t IsBindingActive(const InputBinding* binding);
// "KB: <name>" and "JS <n> axis x+" / "hat h:d" / "button b" joined by ", "; newly allocated
// (free it), null when out of memory.
char* DescribeBinding(const InputBinding* binding);
// Fills every saved set with the built-in defaults (one keyboard key each, pad 1 only).
void SetDefaultBindings();
// Joystick numbers of every entry of every saved set from their GUIDs (255 when none).
void ResolveJoystickNumbers(uint8_t (*find)(const uint8_t guid[16]));

// ---- Device choice and the buffers handed to the core ----------------------------------------

// The choice in use (the user's is UserInputDevices: port 1, port 2, expansion).
extern int32_t ActivePortDevice[2];
extern int32_t ActiveExpansionDevice;
extern int32_t GameSpecialHardware;
extern int32_t GameType;
extern int32_t CrosshairVisible;
extern int32_t AlternateTurbo;
// Family and Subor keyboard keys are read only while this is on (the main window flips it
// with Scroll Lock).
extern int32_t KeyboardCaptureOn;
// Fills the pointer record {x, y, buttons} from the mouse (the main window sets it); null =
// the record keeps its values.
extern void (*MouseReader)(int32_t pointer[3]);

extern uint32_t AutoHoldMask;     // buttons held by auto-hold, bits as GamepadWord
extern uint32_t AutoHoldPressed;  // buttons taken in the current auto-hold window
extern uint8_t AutoHoldWindow;    // frames left of it, 192 when set

// Pad p in byte p (bits 8p .. 8p + 7, little-endian as both targets are).
extern uint32_t GamepadWord;
extern int32_t PointerRecord[3];  // x, y, buttons: filled from the mouse by the main window
extern uint32_t PowerPadWords[2];
extern uint8_t FamilyKeyboardKeys[72];
extern uint8_t SuborKeyboardKeys[96];
extern uint8_t HyperShotByte;
extern uint32_t MahjongWord;
extern uint8_t QuizKingByte;
extern uint32_t FamilyTrainerWord;  // both sides
extern uint8_t TopRiderByte;
extern uint8_t BarcodeBuffer[16];

// ZELVD_ApplyInputDevices: the choice in use from the user's, then (with a game) the game's
// own preferences over it, and the buffers bound.
void ApplyInputDevices(GameDescription* game);
// ZELVD_BindInputBuffers: attaches the chosen devices with their buffers to the core.
void BindInputBuffers();
// Copies the user's choice into the choice in use (nothing calls it).
void UseUserInputChoice();
void SetCrosshairVisible(int32_t visible);
void SetAlternateTurbo(int32_t on);
int32_t GetAlternateTurbo();

// The gamepad reader: GamepadWord from the pad bindings, turbo and auto-hold.
void ReadGamepads();
// Steps of the frame's poll after the keyboard read and the joystick "not polled" marks:
// hotkeys, then every buffer the chosen devices need.
void UpdateInputBuffers();

// Command-line device names (their switch table is never given to the parser).
void SetExpansionDeviceByName(const char* name);
void SetPort1DeviceByName(const char* name);
void SetPort2DeviceByName(const char* name);
