// Debugger core: disassembler, breakpoints, peek and poke.
#pragma once

// PLACEHOLDER(debugger): the machine core calls nothing here yet; the debugger installs its
// hooks through SetCpuHooks (cpu/cpu.h) when it is built.
