// Driver functions and globals of front-end parts that later work builds. Each body is a
// do-nothing stand-in so the program links; the work that builds the part replaces it.
#include "core/driver.h"
#include "drivers/common/settings.h"
#include "drivers/windows/frontend.h"

void ZELVD_RunBasicBotFrame() {}                       // PLACEHOLDER(Basic Bot)
