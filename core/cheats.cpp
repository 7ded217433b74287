// Cheats: RAM-write and read-substitute cheats, cheat files.
#include "core/cheats.h"

// PLACEHOLDER(cheats): the cheat engine, cheat files and cheat search are not built yet.
void ClearCheatPageMap() {}
void RegisterCheatRam(int32_t, uint32_t, uint8_t*) {}
void FlushCheats(FILE*, int32_t) {}
void LoadCheats(FILE*) {}
void InstallSubstituteCheats() {}
void ApplyRamCheats() {}
