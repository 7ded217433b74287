// Input ports, controller data and the external input queue.
#pragma once

#include <cstdint>

// Power-on: port handlers at 0x4016/0x4017 and the attached devices.
void InputPower();
// Per-frame steps of EmulateOneFrame, in the order it calls them.
void RunBotInputQueue();
void ApplyMacroInput();
void ReadControllers();
// The external-input mode ("Use External Input").
int32_t IsBotInputEnabled();
void SetBotInputEnabled(int32_t on);
