// Table-driven command-line switches: each switch takes its value from the next argument;
// the last argument is always the game file.
#pragma once

#include <cstdint>

// Kinds of a CommandLineOption.
constexpr int32_t CLO_INT = 0;             // int32 from the value (atoi)
constexpr int32_t CLO_STRING = 1;          // string; only with CLO_HEAP_STRING (a bare buffer has no size)
constexpr int32_t CLO_DOUBLE = 2;          // double (atof)
constexpr int32_t CLO_HEAP_STRING = 0x4000;  // with CLO_STRING: target is a char* given a new heap copy
constexpr int32_t CLO_BIT_FIELD = 0x8000;  // the mask (kind without this bit) cleared, set when the value is non-zero
constexpr int32_t CLO_FUNCTION = 0x2000;   // target is a void (*)(const char*) called with the value

// name: the switch (exact, case-sensitive), or null for a nested table whose address is in
// `seen`; seen: int32 set to 1 when taken, or null; target: the variable (or function); null
// only marks the switch seen. A row whose seen and target are both null ends the table.
struct CommandLineOption {
  const char* name;
  void* seen;
  void* target;
  int32_t kind;
};

// The front end's switches: "-pal", "-noicon", "-gg", "-no8lim", "-clipsides", "-nothrottle".
extern const CommandLineOption FrontEndSwitches[];
// "-fcexp", "-input1", "-input2": kept, but never handed to the parser.
extern const CommandLineOption InputDeviceSwitches[];

void ParseOptions(int count, char** args, const CommandLineOption* table);
void MatchOption(int i, int count, char** args, const CommandLineOption* table);
// Parses argv[1] .. argv[argc - 2] with FrontEndSwitches and returns argv[argc - 1], or null
// when there are fewer than two arguments.
const char* ParseCommandLine(int argc, char** argv);
