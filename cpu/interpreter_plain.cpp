// The interpreter in use while no debugger hook is set: zero page and stack straight in RAM,
// everything else through the handler tables; never calls the debugger hooks.
#include "cpu/run_frame.h"

void RunCpuPlain(int32_t dots) { cpu_ops::RunCpu<PlainAccess>(dots); }
