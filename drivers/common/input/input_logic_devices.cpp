// The device choice for both controller ports and the expansion port, the buffers handed to
// the core's input devices, and the per-frame fill of every buffer but the gamepads'.
#include <cstring>

#include "core/input/input.h"
#include "core/machine/commands.h"
#include "core/machine/machine.h"
#include "drivers/common/input/hotkeys.h"
#include "drivers/common/input/input_logic.h"

int32_t ActivePortDevice[2] = {PORT_GAMEPAD, PORT_GAMEPAD};
int32_t ActiveExpansionDevice = EXP_NONE;
int32_t GameSpecialHardware;
int32_t GameType;
int32_t CrosshairVisible;
int32_t KeyboardCaptureOn;
void (*MouseReader)(int32_t pointer[3]);

uint32_t GamepadWord;
int32_t PointerRecord[3];
uint32_t PowerPadWords[2];
uint8_t FamilyKeyboardKeys[72];
uint8_t SuborKeyboardKeys[96];
uint8_t HyperShotByte;
uint32_t MahjongWord;
uint8_t QuizKingByte;
uint32_t FamilyTrainerWord;
uint8_t TopRiderByte;
uint8_t BarcodeBuffer[16];  // nothing in the front end offers a code

void UseUserInputChoice() {
  ActivePortDevice[0] = UserInputDevices[0];
  ActivePortDevice[1] = UserInputDevices[1];
  ActiveExpansionDevice = UserInputDevices[2];
}

void ApplyInputDevices(GameDescription* game) {
  UseUserInputChoice();
  if (!game) {
    // Movie playback attaches the devices it recorded itself.
    GameSpecialHardware = 0;
    GameType = 0;
    return;
  }
  // A game that needs a light gun or the like gets it for this game only; the user's choice
  // comes back with the next game.
  for (int w = 0; w < 2; w++)
    if (game->portDevice[w] >= 0) ActivePortDevice[w] = game->portDevice[w];
  if (game->expansionDevice >= 0) ActiveExpansionDevice = game->expansionDevice;
  GameSpecialHardware = game->specialHardware;
  GameType = game->type;
  BindInputBuffers();
}

void BindInputBuffers() {
  for (int w = 0; w < 2; w++) {
    void* buffer = nullptr;
    int32_t flag = 0;
    switch (ActivePortDevice[w]) {
      case PORT_GAMEPAD:
        buffer = &GamepadWord;
        break;
      case PORT_ZAPPER:
        buffer = PointerRecord;
        flag = CrosshairVisible;
        break;
      case PORT_ARKANOID:
        buffer = PointerRecord;
        break;
      case PORT_POWERPADA:
      case PORT_POWERPADB:
        buffer = &PowerPadWords[w];
        break;
      default:
        break;
    }
    SetPortDevice(w, ActivePortDevice[w], buffer, flag);
  }
  void* buffer = nullptr;
  int32_t flag = 0;
  switch (ActiveExpansionDevice) {
    case EXP_ARKANOID:
      buffer = PointerRecord;
      break;
    case EXP_SHADOW:
    case EXP_OEKAKIDS:
      buffer = PointerRecord;
      flag = CrosshairVisible;
      break;
    case EXP_FKB:
      buffer = FamilyKeyboardKeys;
      break;
    case EXP_SUBORKB:
      buffer = SuborKeyboardKeys;
      break;
    case EXP_HYPERSHOT:
      buffer = &HyperShotByte;
      break;
    case EXP_MAHJONG:
      buffer = &MahjongWord;
      break;
    case EXP_QUIZKING:
      buffer = &QuizKingByte;
      break;
    case EXP_FTRAINERA:
    case EXP_FTRAINERB:
      buffer = &FamilyTrainerWord;
      break;
    case EXP_BARCODEWORLD:
      buffer = BarcodeBuffer;
      break;
    case EXP_TOPRIDER:
      buffer = &TopRiderByte;
      break;
    default:
      break;
  }
  SetExpansionDevice(ActiveExpansionDevice, buffer, flag);
  DisableFourScore((EmuOptions & EOPT_NO_FOUR_SCORE) ? 1 : 0);
}

// Full screen hides the system's cursor, so the guns draw their own crosshair there.
void SetCrosshairVisible(int32_t visible) {
  CrosshairVisible = visible;
  if (!CurrentGame) return;
  for (int w = 0; w < 2; w++)
    if (PortDeviceType[w] == PORT_ZAPPER) SetPortDevice(w, PORT_ZAPPER, PortData[w], visible);
  if (ExpansionDeviceType == EXP_SHADOW) SetExpansionDevice(EXP_SHADOW, ExpansionData, visible);
}

namespace {

// Bit i set when binding i is active.
uint32_t ActiveBits(const InputBinding* bindings, uint32_t count) {
  uint32_t bits = 0;
  for (uint32_t i = 0; i < count; i++)
    if (IsBindingActive(&bindings[i])) bits |= 1u << i;
  return bits;
}

void ReadKeyBytes(uint8_t* keys, const InputBinding* bindings, uint32_t count) {
  for (uint32_t i = 0; i < count; i++) keys[i] = IsBindingActive(&bindings[i]) ? 1 : 0;
}

bool NeedsMouse(int32_t port) { return port == PORT_ZAPPER || port == PORT_ARKANOID; }

}  // namespace

void UpdateInputBuffers() {
  PollHotkeyCommands(IsCommandKeyActive);
  bool gamepads = false;
  bool mouse = false;
  for (int w = 0; w < 2; w++) {
    int32_t type = ActivePortDevice[w];
    if (type == PORT_GAMEPAD) gamepads = true;
    if (NeedsMouse(type)) mouse = true;
    if (type == PORT_POWERPADA || type == PORT_POWERPADB)
      PowerPadWords[w] = ActiveBits(PowerPadBindings[w], 12);
  }
  switch (ActiveExpansionDevice) {
    case EXP_ARKANOID:
    case EXP_SHADOW:
    case EXP_OEKAKIDS:
      mouse = true;
      break;
    case EXP_FKB:
      // The keyboard is the game's only while capture is on; otherwise its keys drive the
      // emulator (hotkeys) and the game sees none.
      if (KeyboardCaptureOn) ReadKeyBytes(FamilyKeyboardKeys, FamilyKeyboardBindings, 72);
      break;
    case EXP_SUBORKB:
      if (KeyboardCaptureOn) ReadKeyBytes(SuborKeyboardKeys, SuborKeyboardBindings, 96);
      break;
    case EXP_HYPERSHOT:
      HyperShotByte = uint8_t(ActiveBits(HyperShotBindings, 4));
      break;
    case EXP_MAHJONG:
      MahjongWord = ActiveBits(MahjongBindings, 21);
      break;
    case EXP_QUIZKING:
      QuizKingByte = uint8_t(ActiveBits(QuizKingBindings, 6));
      break;
    case EXP_FTRAINERA:
    case EXP_FTRAINERB:
      FamilyTrainerWord = ActiveBits(FamilyTrainerBindings, 12);
      break;
    case EXP_TOPRIDER:
      TopRiderByte = uint8_t(ActiveBits(TopRiderBindings, 8));
      break;
    default:
      break;
  }
  if (gamepads) ReadGamepads();
  if (mouse && MouseReader) MouseReader(PointerRecord);
}

// ---- Command-line device names ---------------------------------------------------------------

namespace {

const char* const kExpansionNames[] = {"none",     "arkanoid",  "shadow",    "4player",
                                       "fkb",      "suborkb",   "hypershot", "mahjong",
                                       "quizking", "ftrainera", "ftrainerb", "oekakids"};
const char* const kPortNames[] = {"none", "gamepad", "zapper", "powerpada", "powerpadb", "arkanoid"};

// The index of name in the list, or -1 (an unknown name changes nothing).
int32_t FindName(const char* name, const char* const* names, int32_t count) {
  if (!name) return -1;
  for (int32_t i = 0; i < count; i++)
    if (std::strcmp(name, names[i]) == 0) return i;
  return -1;
}

void SetByName(const char* name, const char* const* names, int32_t count, int32_t slot) {
  int32_t n = FindName(name, names, count);
  if (n >= 0) UserInputDevices[slot] = n;
}

}  // namespace

void SetExpansionDeviceByName(const char* name) {
  SetByName(name, kExpansionNames, int32_t(sizeof(kExpansionNames) / sizeof(kExpansionNames[0])), 2);
}
void SetPort1DeviceByName(const char* name) {
  SetByName(name, kPortNames, int32_t(sizeof(kPortNames) / sizeof(kPortNames[0])), 0);
}
void SetPort2DeviceByName(const char* name) {
  SetByName(name, kPortNames, int32_t(sizeof(kPortNames) / sizeof(kPortNames[0])), 1);
}
