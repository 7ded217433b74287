// VS UniSystem arcade hardware.
#include "core/vs_system.h"

#include "core/state_var.h"

uint8_t VsDipSwitches = 0;
uint8_t VsCoinCounter = 0;
static uint8_t VsSequencePosition = 0;

StateVar VsStateTable[] = {
    {&VsDipSwitches, 1, "vsdp"},
    {&VsCoinCounter, 1, "vscn"},
    {&VsSequencePosition, 1, "vsin"},
    {nullptr, 0, nullptr},
};

const VsGameEntry VsGameTable[] = {{nullptr, 0, 0, 0, 0, 0, 0, 0, 0}};

// PLACEHOLDER(vs unisystem): the VS hardware is being built; these do nothing yet.
void VsIdentifyGame(uint32_t, uint32_t, int*, uint8_t*) {}
const VsGameEntry* VsCurrentGame() { return nullptr; }
void VsPower() {}
void VsToggleDipSwitch(int) {}
void VsInsertCoin() {}
void VsSwapPads(uint8_t*, uint8_t*) {}
void VsCountDownCoin() {}
uint8_t VsGetDipSwitches() { return VsDipSwitches; }
void VsSetDipSwitch(int, int) {}
void VsToggleDipDisplay() {}
void VsDrawDipSwitches(uint8_t*) {}
