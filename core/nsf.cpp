// NSF music files and their player.
#include "core/nsf.h"

int NsfLoad(GameStream*) { return 0; }  // PLACEHOLDER(nsf player): not built yet.
