// Simple commands and the emulator command table.
#include "core/commands.h"

#include "core/machine.h"

// PLACEHOLDER(commands): the command table and the simple-command queue are not built yet;
// until then the two commands act at once.
void CmdPower() { PowerUpConsole(); }
void CmdReset() { ResetConsole(); }
