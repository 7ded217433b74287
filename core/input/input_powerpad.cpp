// The floor mats: the power pad on a controller port (sides A and B) and the Family Trainer
// on the expansion port (sides A and B). Both have twelve buttons.
#include "core/input/input.h"
#include "core/machine/cpu_memory.h"

namespace {

// ---- Power pad ----------------------------------------------------------------------------

// Where each of the front end's twelve mat buttons sits in the pad's two shift registers
// (bits 0-7 on data line 3, bits 8-11 on data line 4).
constexpr uint8_t kPowerPadMapA[12] = {8, 9, 0, 1, 11, 7, 4, 2, 10, 6, 5, 3};
constexpr uint8_t kPowerPadMapB[12] = {1, 0, 9, 8, 2, 4, 7, 11, 3, 5, 6, 10};

struct PowerPadState {
  uint32_t bits;    // rearranged buttons
  uint8_t counter;  // bits shifted out since the strobe, stops at 8
  int sideB;
};

PowerPadState PowerPads[2];

void UpdatePowerPad(int w, void* data, int) {
  if (!data) return;
  uint32_t buttons = *static_cast<const uint32_t*>(data);
  const uint8_t* map = PowerPads[w].sideB ? kPowerPadMapB : kPowerPadMapA;
  uint32_t p = 0;
  for (int i = 0; i < 12; i++)
    if (buttons & (1u << i)) p |= 1u << map[i];
  PowerPads[w].bits = p;
}

// The second register holds only four buttons; the rest of both registers shifts in ones.
uint8_t ReadPowerPad(int w) {
  PowerPadState& pad = PowerPads[w];
  uint8_t k = pad.counter;
  if (k >= 8) return 0x18;
  uint8_t r = uint8_t(((pad.bits >> k) & 1) << 3);
  if (k >= 4)
    r |= 0x10;
  else
    r |= uint8_t(((pad.bits >> (k + 8)) & 1) << 4);
  if (!PeekMode) pad.counter++;
  return r;
}

void StrobePowerPad(int w) { PowerPads[w].counter = 0; }

InputDevice PowerPad = {ReadPowerPad, nullptr, StrobePowerPad, UpdatePowerPad, nullptr, nullptr};

// ---- Family Trainer -------------------------------------------------------------------------

struct FamilyTrainerState {
  uint32_t buttons;  // twelve mat buttons from the front end
  uint8_t out;       // bits 1-4 of the selected row
  int sideB;
};

FamilyTrainerState Trainer;

void UpdateFamilyTrainer(void* data, int) {
  if (data) Trainer.buttons = *static_cast<const uint32_t*>(data) & 0xFFF;
}

// The three output lines select one row of four buttons each (low active); pressed buttons
// read as 0.
void WriteFamilyTrainer(uint8_t v) {
  uint32_t b = Trainer.buttons;
  uint32_t r;
  if (!(v & 1))
    r = b >> 8;
  else if (!(v & 2))
    r = b >> 4;
  else if (!(v & 4))
    r = b;
  else
    r = 0;
  r = ~r & 0xF;
  // Side B is the mat turned round: each row reads in the other order.
  if (Trainer.sideB) r = ((r & 1) << 3) | ((r & 2) << 1) | ((r & 4) >> 1) | ((r & 8) >> 3);
  Trainer.out = uint8_t(r << 1);
}

uint8_t ReadFamilyTrainer(int w, uint8_t v) { return w == 1 ? uint8_t(v | Trainer.out) : v; }

ExpansionInputDevice FamilyTrainer = {
    ReadFamilyTrainer, WriteFamilyTrainer, nullptr, UpdateFamilyTrainer, nullptr, nullptr};

}  // namespace

InputDevice* CreatePowerPad(int port, int sideB) {
  PowerPadState& pad = PowerPads[port & 1];
  pad.bits = 0;
  pad.counter = 0;
  pad.sideB = sideB;
  return &PowerPad;
}

ExpansionInputDevice* CreateFamilyTrainer(int sideB) {
  Trainer.buttons = 0;
  Trainer.out = 0;
  Trainer.sideB = sideB;
  return &FamilyTrainer;
}
