// RunFlags on its own: the sound writer and the throttle read it, the main loop, the turbo
// hotkey and the netplay client set it. Alone in its object file so that a program object
// defining it as well is taken instead of this one, never both.
#include "drivers/common/pacing/pacing.h"

int32_t RunFlags;
