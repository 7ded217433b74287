// The "Turbo" command's handlers: frames run at the turbo speed and skip the vertical-blank
// wait while the key is held. Program only: the test suites have the driver double's.
#include "core/machine/driver.h"
#include "drivers/common/pacing/pacing.h"

void ZELVD_PressTurbo() { RunFlags |= RUN_TURBO; }
void ZELVD_ReleaseTurbo() { RunFlags &= ~RUN_TURBO; }
