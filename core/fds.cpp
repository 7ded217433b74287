// Famicom Disk System drive and disk images.
#include "core/fds.h"

int FdsLoad(const char*, GameStream*) { return 0; }  // PLACEHOLDER(disk system): not built yet.
