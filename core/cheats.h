// Cheats: RAM-write and read-substitute cheats, cheat files.
#pragma once

#include <cstdint>
#include <cstdio>

void ClearCheatPageMap();
// Makes count 1 KB pages from CPU address visible to cheats in buffer (laid out from there).
void RegisterCheatRam(int32_t count, uint32_t address, uint8_t* buffer);
// Writes a changed list (to file, or the game's cheat file when null) unless discard is set,
// then frees it.
void FlushCheats(FILE* file, int32_t discard);
// Reads cheats from file, or the game's cheat file when null, and appends them.
void LoadCheats(FILE* file);
void InstallSubstituteCheats();
void ApplyRamCheats();
