// The Windows clock for frame pacing: the performance counter, or the millisecond tick count
// without one, and Sleep. The pacing rules are in drivers/common/pacing/pacing.h, brought along.
#pragma once

#include "drivers/common/pacing/pacing.h"

// Once after the main window exists: chooses the counter and sets PacingClock.
void InitClock();
// 1 when the high-resolution performance counter is used.
int32_t ClockIsHighResolution();
