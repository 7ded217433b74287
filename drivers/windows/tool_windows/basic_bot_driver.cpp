// The driver's Basic Bot step: the core calls it first in every emulated frame.
#include "core/machine/driver.h"
#include "drivers/windows/tool_windows/basic_bot.h"

void ZELVD_RunBasicBotFrame() { RunBasicBotWindowStep(); }
