// Driver functions and globals of front-end parts that later work builds. Each body is a
// do-nothing stand-in so the program links; the work that builds the part replaces it.
#include "core/machine/driver.h"
#include "drivers/common/settings/settings.h"
#include "drivers/windows/app/frontend.h"

int32_t MacroInputReady = 0;   // PLACEHOLDER(macro editor)
uint16_t MacroInputPad1 = 0;
uint16_t MacroInputPad2 = 0;

void ZELVD_RunMacroFrame() {}                          // PLACEHOLDER(macro editor)
void ZELVD_RecordMacroInput(uint8_t, uint8_t) {}       // PLACEHOLDER(macro editor)
void ZELVD_SaveMacroState(int) {}                      // PLACEHOLDER(macro editor)
int ZELVD_LoadMacroState(int) { return -1; }           // PLACEHOLDER(macro editor)
