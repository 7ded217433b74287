// The two interpreters over one set of opcode bodies.
#include "cpu/cpu.h"

// PLACEHOLDER(processor core): the instruction interpreter is being written.
void RunCpuPlain(int32_t) {}
void RunCpuHooked(int32_t) {}
