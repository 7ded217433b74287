// Save states: slots and state files.
#pragma once

// At game load: which of the ten slots have a file; slot 1 selected.
void ScanStateSlots();
// path null = the selected slot's file.
void SaveStateSlot(const char* path);
// 1 when the state loaded.
int LoadStateSlot(const char* path);
