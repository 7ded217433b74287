// Input ports, controller data and the external input queue.
#include "core/input.h"

// PLACEHOLDER(input ports): the ports, devices and the external input queue are not built yet.
static int32_t BotInputEnabled = 0;

void InputPower() {}  // PLACEHOLDER(input ports)
void RunBotInputQueue() {}  // PLACEHOLDER(input ports)
void ApplyMacroInput() {}  // PLACEHOLDER(input ports)
void ReadControllers() {}  // PLACEHOLDER(input ports)
int32_t IsBotInputEnabled() { return BotInputEnabled; }
void SetBotInputEnabled(int32_t on) { BotInputEnabled = on; }
