// Save states: slots and state files.
#include "core/save_state.h"

// PLACEHOLDER(save states): the state file format and the slots are not built yet.
void ScanStateSlots() {}
void SaveStateSlot(const char*) {}
int LoadStateSlot(const char*) { return 0; }
