// UNIF images.
#include "core/unif.h"

int UnifLoad(const char*, GameStream*) { return 0; }  // PLACEHOLDER(unif loader): not built yet.
