// Input ports, controller data and the external input queue: the registers at 0x4016/0x4017,
// the devices plugged into the two controller ports and the Famicom expansion port, and the
// per-frame path by which pad bytes arrive.
#pragma once

#include <cstdint>

struct StateVar;

// A device on controller port 0 (reads of 0x4016) or 1 (0x4017). Every operation may be null.
struct InputDevice {
  // Data bits of one read of the port.
  uint8_t (*read)(int port);
  // Bit 0 of each 0x4016 write.
  void (*write)(uint8_t strobe);
  // The falling edge of the strobe.
  void (*strobe)(int port);
  // Once per frame: the new state from the front end's buffer (which may be null).
  void (*update)(int port, void* data, int drawFlag);
  // Pixels of the line drawn so far (null at a line start), see InputScanlineDispatch.
  void (*scanline)(int port, uint8_t* linePixels, uint8_t* spriteLine, uint32_t lineStartTime, int lastPixel);
  // After the frame: a cursor or the like into the picture.
  void (*draw)(int port, uint8_t* frame, int drawFlag);
};

// A device on the Famicom expansion port: it sees the reads of both ports and adds its bits to
// the value the port device gave.
struct ExpansionInputDevice {
  uint8_t (*read)(int port, uint8_t value);
  void (*write)(uint8_t lines);  // the low three bits of each 0x4016 write
  void (*strobe)();
  void (*update)(void* data, int drawFlag);
  void (*scanline)(uint8_t* linePixels, uint8_t* spriteLine, uint32_t lineStartTime, int lastPixel);
  void (*draw)(uint8_t* frame, int drawFlag);
};

enum : int32_t {
  PORT_NONE = 0,
  PORT_GAMEPAD = 1,
  PORT_ZAPPER = 2,
  PORT_POWERPADA = 3,
  PORT_POWERPADB = 4,
  PORT_ARKANOID = 5,
};

enum : int32_t {
  EXP_NONE = 0,
  EXP_ARKANOID = 1,
  EXP_SHADOW = 2,  // the Hyper Shot light gun
  EXP_4PLAYER = 3,
  EXP_FKB = 4,
  EXP_SUBORKB = 5,
  EXP_HYPERSHOT = 6,  // the HyperShot button pads
  EXP_MAHJONG = 7,
  EXP_QUIZKING = 8,
  EXP_FTRAINERA = 9,
  EXP_FTRAINERB = 10,
  EXP_OEKAKIDS = 11,
  EXP_BARCODEWORLD = 12,
  EXP_TOPRIDER = 13,
};

// Pad byte bits.
enum : uint8_t {
  PAD_A = 0x01,
  PAD_B = 0x02,
  PAD_SELECT = 0x04,
  PAD_START = 0x08,
  PAD_UP = 0x10,
  PAD_DOWN = 0x20,
  PAD_LEFT = 0x40,
  PAD_RIGHT = 0x80,
};

// The external input queue: word 0 the entry count, words 1-1023 the entries.
constexpr uint32_t kBotInputWords = 1024;

extern int32_t PortDeviceType[2];   // PORT_*
extern InputDevice* PortDevice[2];  // never null: the empty device when none is attached
extern void* PortData[2];           // the front end's buffer for the port, or null
extern int32_t PortDrawFlag[2];
extern int32_t ExpansionDeviceType;            // EXP_*
extern ExpansionInputDevice* ExpansionDevice;  // null for none
extern void* ExpansionData;
extern int32_t ExpansionDrawFlag;

extern uint8_t JoypadBytes[4];             // "JOYS" pads 1-4 this frame (PAD_* bits)
extern uint8_t PadReadCounters[2];         // "JYRB" bits shifted out since the last strobe
extern uint8_t LastStrobe;                 // "LSTS" bit 0 of the last 0x4016 write
extern uint8_t FourPlayerReadCounters[2];  // the Famicom four-player adapter (not saved)
extern int32_t FourScoreDisabled;
extern int32_t BotInputEnabled;  // the external-input mode
extern int32_t BotInputIndex;    // entry taken last, 0 = none

// The input records of the save state ("JYRB", "JOYS", "LSTS"), ending with a null pointer.
extern StateVar InputStateTable[];

// ---- Machine and front end -----------------------------------------------------------------

// Power-on: counters, pad bytes and strobe cleared; handlers at 0x4016/0x4017 (the VS ports on
// VS UniSystem games); both port devices and the expansion device created afresh.
void InputPower();
// Attaches a device to port 0 or 1 (ports outside 0-1 are ignored). data is the front end's
// buffer for it and must stay valid while attached.
void SetPortDevice(int port, int32_t type, void* data, int32_t drawFlag);
// type is EXP_*; other values keep the device attached before.
void SetExpansionDevice(int32_t type, void* data, int32_t drawFlag);
// Creates the device of PortDeviceType[port] and re-chooses InputScanlineHook.
void SetupPortDevice(int port);
void DisableFourScore(int32_t flag);
int32_t IsBotInputEnabled();
void SetBotInputEnabled(int32_t on);
// OR of the four pad bytes.
uint8_t AnyPadPressed();

// Per-frame steps of EmulateOneFrame, in the order it calls them, and the overlay step of
// the video output.
void RunBotInputQueue();
void ApplyMacroInput();
void ReadControllers();
void DrawInputOverlays(uint8_t* frame);

// The InputScanlineHook while a device watches the picture: each port device's scanline
// operation, then the expansion device's.
void InputScanlineDispatch(uint8_t* linePixels, uint8_t* spriteLine, uint32_t lineStartTime, int lastPixel);

// ---- Register handlers ----------------------------------------------------------------------

uint8_t ReadJoyPort(uint32_t address);
void WriteJoyStrobe(uint32_t address, uint8_t value);
uint8_t ReadVsPort0(uint32_t address);
uint8_t ReadVsPort1(uint32_t address);

// ---- Device creators (each clears the device's state and returns its record) --------------

InputDevice* CreateGamepad();           // the VS UniSystem variant on VS games
InputDevice* CreateLightGun(int port);  // likewise
InputDevice* CreatePowerPad(int port, int sideB);
InputDevice* CreatePortPaddle(int port);
ExpansionInputDevice* CreateFourPlayerAdapter();
ExpansionInputDevice* CreateExpansionPaddle();
ExpansionInputDevice* CreateHyperShotGun();
ExpansionInputDevice* CreateFamilyKeyboard();
ExpansionInputDevice* CreateSuborKeyboard();
ExpansionInputDevice* CreateHyperShotPads();
ExpansionInputDevice* CreateMahjong();
ExpansionInputDevice* CreateQuizKing();
ExpansionInputDevice* CreateFamilyTrainer(int sideB);
ExpansionInputDevice* CreateOekaKids();
ExpansionInputDevice* CreateBarcodeReader();
ExpansionInputDevice* CreateTopRider();

// ---- Cursor images (clipped to the 256 x 240 picture on every side) --------------------------

// 13 x 13 crosshair centred at (x, y).
void DrawCrosshair(uint8_t* frame, int32_t x, int32_t y);
// 11 x 19 arrow with its tip at (x, y).
void DrawPointer(uint8_t* frame, int32_t x, int32_t y);
