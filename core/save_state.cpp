// Save states: slots and state files.
#include "core/save_state.h"

// An index into SlotUsed, so it must stay from 0 to kStateSlotCount - 1; the starting value 1
// picks the second entry.
int32_t SelectedSlot = 1;
int32_t SlotUsed[kStateSlotCount] = {};
int32_t SlotDisplayTimer = 0;
int32_t StateValidateOnly = 0;
int32_t CpuSectionSeen = 0;
int32_t SoundSectionSeen = 0;
int32_t SoundSectionMissing = 0;
int32_t StateValidationOff = 0;
int32_t StateLoadFailed = 0;

// PLACEHOLDER(save states): the state file format and the slots are being built.
int32_t SaveStateFile(FILE*) { return 0; }
int32_t LoadStateFile(FILE*, int32_t) { return 0; }
int32_t ReadStateSections(FILE*, uint32_t) { return 0; }
// Null stands for no matching entry, so callers must test the result before using it.
const StateVar* FindStateVar(const StateVar*, uint32_t, const uint8_t*) { return nullptr; }
void ScanStateSlots() {}
int32_t SaveStateSlot(const char*) { return 0; }
int32_t LoadStateSlot(const char*) { return 0; }
int32_t SaveState(const char*) { return 0; }
int32_t LoadState(const char*) { return 0; }
// Returns the selection unchanged whatever slot is asked for.
int32_t SelectStateSlot(int32_t, int32_t) { return SelectedSlot; }
void CycleStateSlot(int32_t) {}
void DrawStateSlotDisplay(uint8_t*) {}
