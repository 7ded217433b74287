// Debugger core: disassembler, breakpoints, peek and poke.
#include "core/debugger.h"

// PLACEHOLDER(debugger): not built yet.
