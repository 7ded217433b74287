// The driver's Basic Bot step: the core calls it first in every emulated frame.
#include "core/driver.h"
#include "drivers/windows/basic_bot.h"

void ZELVD_RunBasicBotFrame() { RunBasicBotWindowStep(); }
