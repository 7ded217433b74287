// The driver functions and globals through which the core runs the macro editor each frame
// and at every save-state slot save and load (the work is
// drivers/common/tool_windows/macro_player.cpp).
#include "core/machine/driver.h"
#include "drivers/common/tool_windows/macro_editor.h"

int32_t MacroInputReady = 0;
uint16_t MacroInputPad1 = 0;
uint16_t MacroInputPad2 = 0;

void ZELVD_RunMacroFrame() { RunMacroFrame(); }
void ZELVD_RecordMacroInput(uint8_t pad1, uint8_t pad2) { RecordMacroInput(pad1, pad2); }
void ZELVD_SaveMacroState(int slot) { SaveMacroState(slot); }
int ZELVD_LoadMacroState(int slot) { return LoadMacroState(slot); }
