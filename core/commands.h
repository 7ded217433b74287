// Simple commands and the emulator command table.
#pragma once

// Power (simple command 2) and reset (1), sent to the server while netplay runs.
void CmdPower();
void CmdReset();
