// Input ports: the 0x4016/0x4017 registers, the plug-in model of the two controller ports
// and the expansion port, the standard gamepad and the Famicom four-player adapter.
#include "core/input/input.h"

#include "core/loaders/vs_system.h"
#include "core/machine/cpu_memory.h"
#include "core/machine/machine.h"
#include "core/ppu/ppu.h"
#include "core/states/state_var.h"
#include "cpu/cpu.h"

// Routes CPU reads of 0x4016/0x4017 through the attached device records and passes strobe writes
// to them. A stored type number picks a record in a switch, and the scanline hook is chosen again
// after each change. An ordinary read goes to the port device first and then to the expansion
// device; the VS handlers ask only the port device. Standard pads shift bits out of JoypadBytes by
// a per-port counter that the falling strobe resets. InputPower maps the handlers and rebuilds the
// devices from the stored types.
int32_t PortDeviceType[2];
// All operations are null here, so code can dereference PortDevice[w] unchecked and test only the
// operation it wants to call.
static InputDevice EmptyPortDevice = {};
InputDevice* PortDevice[2] = {&EmptyPortDevice, &EmptyPortDevice};
void* PortData[2];
int32_t PortDrawFlag[2];
int32_t ExpansionDeviceType;
ExpansionInputDevice* ExpansionDevice;
void* ExpansionData;
int32_t ExpansionDrawFlag;

// Pads 3 and 4 (indexes 2 and 3) have two readers: the gamepad chain on the controller ports and
// the Famicom adapter on the expansion port.
uint8_t JoypadBytes[4];
uint8_t PadReadCounters[2];
uint8_t LastStrobe;
uint8_t FourPlayerReadCounters[2];
int32_t FourScoreDisabled;

StateVar InputStateTable[] = {
    {PadReadCounters, 2, "JYRB"},
    {JoypadBytes, 4, "JOYS"},
    {&LastStrobe, 1, "LSTS"},
    {nullptr, 0, nullptr},
};

// With no game loaded this is false, so the ordinary handlers and gamepad are chosen.
static bool IsVsGame() { return CurrentGame && CurrentGame->type == GAME_VSUNI; }

// ---- Registers ------------------------------------------------------------------------------

uint8_t ReadJoyPort(uint32_t address) {
  int w = address & 1;
  uint8_t v = PortDevice[w]->read ? PortDevice[w]->read(w) : 0;
  // The result replaces v instead of being merged with it, so an expansion device must return v
  // unchanged for a port it does not drive.
  if (ExpansionDevice && ExpansionDevice->read) v = ExpansionDevice->read(w, v);
  // The controller drives only the low bits; bits 6-7 keep what was last on the bus (the
  // high byte of the address, so games that compare whole bytes read 0x40/0x41).
  return uint8_t((Cpu.dataBus & 0xC0) | v);
}

void WriteJoyStrobe(uint32_t, uint8_t value) {
  if (ExpansionDevice && ExpansionDevice->write) ExpansionDevice->write(value & 7);
  for (int w = 0; w < 2; w++)
    if (PortDevice[w]->write) PortDevice[w]->write(value & 1);
  // The shift registers reload while the strobe is high and start shifting when it falls;
  // writing 1 twice restarts nothing.
  if ((LastStrobe & 1) && !(value & 1)) {
    // Writing 1 then 0 gets here once; a second 0 finds LastStrobe already 0. Devices have
    // received the new level through write before strobe is called.
    for (int w = 0; w < 2; w++)
      if (PortDevice[w]->strobe) PortDevice[w]->strobe(w);
    if (ExpansionDevice && ExpansionDevice->strobe) ExpansionDevice->strobe();
  }
  // Stored last because the edge test above needs the previous level.
  LastStrobe = value & 1;
}

// The VS UniSystem wires DIP switches and the coin slot onto the same registers, without
// open-bus bits.
uint8_t ReadVsPort0(uint32_t) {
  uint8_t v = PortDevice[0]->read ? (PortDevice[0]->read(0) & 1) : 0;
  // The two low switches land on bits 3-4 and the other six keep their places on port 1: switches
  // 0x06 give 0x10 here and 0x04 there.
  v |= uint8_t((VsDipSwitches & 3) << 3);
  if (VsCoinCounter) v |= 4;
  return v;
}

uint8_t ReadVsPort1(uint32_t) {
  uint8_t v = PortDevice[1]->read ? (PortDevice[1]->read(1) & 1) : 0;
  v |= uint8_t(VsDipSwitches & 0xFC);
  return v;
}

// ---- Standard gamepad -------------------------------------------------------------------

// Pads 1 and 2 on the ports, pads 3 and 4 behind them in the four-player adapter's chain,
// then the adapter's signature (0x10 on port 0, 0x20 on port 1) that games test for.
static uint8_t ReadGamepad(int w) {
  // Counts 0-7 select the port's own pad and 8-15 the pad behind it. The signature follows, read
  // MSB first: a lone 1 at count 19 is the fourth bit, 00010000 or 0x10, and at count 18 the
  // third, 0x20.
  uint8_t k = PadReadCounters[w];
  uint8_t bit = 0;
  if (k < 8)
    bit = (JoypadBytes[w] >> k) & 1;
  else if (k < 16)
    bit = FourScoreDisabled ? 1 : (JoypadBytes[w + 2] >> (k - 8)) & 1;
  else if (FourScoreDisabled)
    bit = 1;
  else
    bit = (k == (w == 0 ? 19 : 18)) ? 1 : 0;
  // A debugger peek must not consume a bit, or the game's next read would be one button off.
  if (!PeekMode) PadReadCounters[w] = uint8_t(k + 1);
  return bit;
}

// The VS UniSystem pads: eight buttons, then ones.
static uint8_t ReadGamepadSimple(int w) {
  uint8_t k = PadReadCounters[w];
  // The counter stops at 8, so ones continue until the next strobe.
  if (k >= 8) return 1;
  if (!PeekMode) PadReadCounters[w] = uint8_t(k + 1);
  return (JoypadBytes[w] >> k) & 1;
}

static void StrobeGamepad(int w) { PadReadCounters[w] = 0; }

// The update slot is null because these pads read JoypadBytes directly and never use PortData.
static InputDevice Gamepad = {ReadGamepad, nullptr, StrobeGamepad, nullptr, nullptr, nullptr};
static InputDevice GamepadSimple = {ReadGamepadSimple, nullptr, StrobeGamepad, nullptr, nullptr, nullptr};

// The variant is fixed at creation, so a change of game type takes effect only when the port is
// set up again, as InputPower does.
InputDevice* CreateGamepad() { return IsVsGame() ? &GamepadSimple : &Gamepad; }

// ---- Famicom four-player adapter -------------------------------------------------------------

// Pads 3 and 4 on bit 1 of each port; after eight bits the line stays high.
static uint8_t ReadFourPlayer(int w, uint8_t v) {
  uint8_t k = FourPlayerReadCounters[w];
  // Only bit 0 of the port device's value survives, leaving pads 1 and 2 readable beside the
  // adapter's bit. With v = 1 and a pressed button on pad 3, the read gives 3.
  if (k >= 8) return uint8_t((v & 1) | 2);
  if (!PeekMode) FourPlayerReadCounters[w] = uint8_t(k + 1);
  return uint8_t((v & 1) | (((JoypadBytes[w + 2] >> k) & 1) << 1));
}

static void StrobeFourPlayer() { FourPlayerReadCounters[0] = FourPlayerReadCounters[1] = 0; }

static ExpansionInputDevice FourPlayerAdapter = {ReadFourPlayer, nullptr, StrobeFourPlayer,
                                                 nullptr,        nullptr, nullptr};

ExpansionInputDevice* CreateFourPlayerAdapter() {
  // InputPower does not clear these counters itself; they restart here when it recreates the
  // adapter.
  StrobeFourPlayer();
  return &FourPlayerAdapter;
}

// ---- Attaching devices ----------------------------------------------------------------------

static void ChooseScanlineHook() {
  // Must run after every change to a device pointer, otherwise the hook could stay null while a
  // new device needs the picture.
  bool watches =
      PortDevice[0]->scanline || PortDevice[1]->scanline || (ExpansionDevice && ExpansionDevice->scanline);
  InputScanlineHook = watches ? InputScanlineDispatch : nullptr;
}

void SetupPortDevice(int port) {
  if (port < 0 || port > 1) return;
  // Starting from the current device means an unknown type leaves it attached.
  InputDevice* device = PortDevice[port];
  switch (PortDeviceType[port]) {
    case PORT_NONE:
      device = &EmptyPortDevice;
      break;
    case PORT_GAMEPAD:
      device = CreateGamepad();
      break;
    case PORT_ZAPPER:
      device = CreateLightGun(port);
      break;
    case PORT_POWERPADA:
      device = CreatePowerPad(port, 0);
      break;
    case PORT_POWERPADB:
      device = CreatePowerPad(port, 1);
      break;
    case PORT_ARKANOID:
      device = CreatePortPaddle(port);
      break;
    default:
      break;
  }
  // A creator that returns null falls back to the empty record, keeping PortDevice non-null.
  PortDevice[port] = device ? device : &EmptyPortDevice;
  ChooseScanlineHook();
}

void SetPortDevice(int port, int32_t type, void* data, int32_t drawFlag) {
  if (port < 0 || port > 1) return;
  // The type has to be stored before SetupPortDevice, which reads it from the array.
  PortDeviceType[port] = type;
  PortData[port] = data;
  PortDrawFlag[port] = drawFlag;
  SetupPortDevice(port);
}

// Unlike the ports, no device here is a null pointer, so users of ExpansionDevice test the pointer
// as well as the operation.
static void SetupExpansionDevice() {
  switch (ExpansionDeviceType) {
    case EXP_NONE:
      ExpansionDevice = nullptr;
      break;
    case EXP_ARKANOID:
      ExpansionDevice = CreateExpansionPaddle();
      break;
    case EXP_SHADOW:
      ExpansionDevice = CreateHyperShotGun();
      break;
    case EXP_4PLAYER:
      ExpansionDevice = CreateFourPlayerAdapter();
      break;
    case EXP_FKB:
      ExpansionDevice = CreateFamilyKeyboard();
      break;
    case EXP_SUBORKB:
      ExpansionDevice = CreateSuborKeyboard();
      break;
    case EXP_HYPERSHOT:
      ExpansionDevice = CreateHyperShotPads();
      break;
    case EXP_MAHJONG:
      ExpansionDevice = CreateMahjong();
      break;
    case EXP_QUIZKING:
      ExpansionDevice = CreateQuizKing();
      break;
    case EXP_FTRAINERA:
      ExpansionDevice = CreateFamilyTrainer(0);
      break;
    case EXP_FTRAINERB:
      ExpansionDevice = CreateFamilyTrainer(1);
      break;
    case EXP_OEKAKIDS:
      ExpansionDevice = CreateOekaKids();
      break;
    case EXP_BARCODEWORLD:
      ExpansionDevice = CreateBarcodeReader();
      break;
    case EXP_TOPRIDER:
      ExpansionDevice = CreateTopRider();
      break;
    default:
      break;
  }
  ChooseScanlineHook();
}

void SetExpansionDevice(int32_t type, void* data, int32_t drawFlag) {
  ExpansionDeviceType = type;
  ExpansionData = data;
  ExpansionDrawFlag = drawFlag;
  SetupExpansionDevice();
}

// Nonzero makes ReadGamepad return ones from the ninth read on; the Famicom adapter ignores the
// flag.
void DisableFourScore(int32_t flag) { FourScoreDisabled = flag; }

uint8_t AnyPadPressed() { return uint8_t(JoypadBytes[0] | JoypadBytes[1] | JoypadBytes[2] | JoypadBytes[3]); }

void InputPower() {
  PadReadCounters[0] = PadReadCounters[1] = 0;
  for (uint8_t& b : JoypadBytes) b = 0;
  LastStrobe = 0;
  if (IsVsGame()) {
    MapReadRange(0x4016, 0x4016, ReadVsPort0);
    MapReadRange(0x4017, 0x4017, ReadVsPort1);
  } else {
    MapReadRange(0x4016, 0x4017, ReadJoyPort);
  }
  // Only 0x4016 is claimed for writes, since 0x4017 writes belong to the APU frame counter.
  MapWriteRange(0x4016, 0x4016, WriteJoyStrobe);
  // Types, data pointers and draw flags are not reset above, so devices selected before power-on
  // come back with fresh state.
  SetupPortDevice(0);
  SetupPortDevice(1);
  SetupExpansionDevice();
}

// ---- Picture hooks ---------------------------------------------------------------------------

void InputScanlineDispatch(uint8_t* linePixels, uint8_t* spriteLine, uint32_t lineStartTime, int lastPixel) {
  // linePixels may be null at a line start and is passed on as it is, so each scanline operation
  // has to handle that.
  for (int w = 0; w < 2; w++)
    if (PortDevice[w]->scanline) PortDevice[w]->scanline(w, linePixels, spriteLine, lineStartTime, lastPixel);
  if (ExpansionDevice && ExpansionDevice->scanline)
    ExpansionDevice->scanline(linePixels, spriteLine, lineStartTime, lastPixel);
}

void DrawInputOverlays(uint8_t* frame) {
  if (!frame) return;
  // Drawing order is port 0, port 1, expansion, so a later cursor covers an earlier one where they
  // overlap.
  for (int w = 0; w < 2; w++)
    if (PortDevice[w]->draw) PortDevice[w]->draw(w, frame, PortDrawFlag[w]);
  if (ExpansionDevice && ExpansionDevice->draw) ExpansionDevice->draw(frame, ExpansionDrawFlag);
}
