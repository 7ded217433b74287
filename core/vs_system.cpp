// VS UniSystem arcade hardware.
#include "core/vs_system.h"

void VsPower() {}  // PLACEHOLDER(vs unisystem): VS hardware is not built yet.
