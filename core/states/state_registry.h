// The registry of the loaded game's extra save-state records (boards, loaders).
#pragma once

#include <cstdint>

#include "core/states/state_var.h"

extern StateVar ExStateTable[SFMDATA_SIZE];  // ends with a null pointer
extern int32_t SFEXINDEX;                    // entries in use, at most SFMDATA_SIZE - 1
extern void (*PreSaveHook)();                // run before and after the extra records are
extern void (*PostSaveHook)();               // written (the disk system's difference)
