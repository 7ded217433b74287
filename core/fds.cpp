// Famicom Disk System drive and disk images.
#include "core/fds.h"

// PLACEHOLDER(disk system): not built yet.
int FdsLoad(const char*, GameStream*) { return 0; }
int FdsReadImage(GameStream*) { return 0; }  // PLACEHOLDER(disk system)
void FdsGameCallback(int) {}                // PLACEHOLDER(disk system)
void FdsEjectInsertDisk() {}                // PLACEHOLDER(disk system)
void FdsSelectNextSide() {}                 // PLACEHOLDER(disk system)
void FdsSoundPower() {}                     // PLACEHOLDER(disk system sound)
void FdsSoundAddState() {}                  // PLACEHOLDER(disk system sound)
