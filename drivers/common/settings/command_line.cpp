// The command-line parser and the front end's switch tables.
#include "drivers/common/settings/command_line.h"

#include <cstdlib>
#include <cstring>

#include "drivers/common/input/input_logic.h"
#include "drivers/common/settings/settings.h"

// Turns argument pairs such as "-pal 1" into writes to global settings, as directed by the rows of
// a table. ParseCommandLine hands the arguments between the program name and the last one to
// ParseOptions, which tries each against the table through MatchOption. A match that has a value
// after it ends in ApplyValue, which converts the text by the row's kind. An argument that matches
// no row is passed over silently.
const CommandLineOption FrontEndSwitches[] = {
    {"-pal", nullptr, &PalSetting, CLO_INT},
    {"-noicon", nullptr, &StatusIcon, CLO_INT},
    {"-gg", nullptr, &GenieSetting, CLO_INT},
    {"-no8lim", nullptr, &EmuOptions, CLO_BIT_FIELD | EOPT_NO_SPRITE_LIMIT},
    {"-clipsides", nullptr, &EmuOptions, CLO_BIT_FIELD | EOPT_CLIP_SIDES},
    {"-nothrottle", nullptr, &EmuOptions, CLO_BIT_FIELD | EOPT_NO_THROTTLE},
    {nullptr, nullptr, nullptr, 0},
};

// The device-name handlers (drivers/common/input/input_logic_devices.cpp) set the user's choice of
// devices; this table is never given to the parser, so they are not reachable.
const CommandLineOption InputDeviceSwitches[] = {
    {"-fcexp", nullptr, reinterpret_cast<void*>(&SetExpansionDeviceByName), CLO_FUNCTION},
    {"-input1", nullptr, reinterpret_cast<void*>(&SetPort1DeviceByName), CLO_FUNCTION},
    {"-input2", nullptr, reinterpret_cast<void*>(&SetPort2DeviceByName), CLO_FUNCTION},
    {nullptr, nullptr, nullptr, 0},
};

// CLO_FUNCTION is tested before CLO_BIT_FIELD, so a bit-field mask must not contain 0x2000, or the
// target would be called as a function.
static void ApplyValue(const CommandLineOption& row, const char* value) {
  int32_t kind = row.kind;
  if (kind & CLO_FUNCTION) {
    reinterpret_cast<void (*)(const char*)>(row.target)(value);
  } else if (kind & CLO_BIT_FIELD) {
    int32_t mask = kind & ~CLO_BIT_FIELD;
    int32_t* target = static_cast<int32_t*>(row.target);
    *target &= ~mask;
    if (std::atoi(value)) *target |= mask;
  } else {
    bool heap = kind & CLO_HEAP_STRING;
    switch (kind & ~CLO_HEAP_STRING) {
      case CLO_INT:
        *static_cast<int32_t*>(row.target) = std::atoi(value);
        break;
      case CLO_DOUBLE:
        *static_cast<double*>(row.target) = std::atof(value);
        break;
      case CLO_STRING:
        // Only heap copies: a copy into a caller's buffer of unknown size could overrun it.
        if (heap) {
          char** target = static_cast<char**>(row.target);
          // The target must hold null or a malloc block, since it is freed here; if the new
          // allocation fails it is left null.
          std::free(*target);
          size_t length = std::strlen(value) + 1;
          *target = static_cast<char*>(std::malloc(length));
          if (*target) std::memcpy(*target, value, length);
        }
        break;
      default:
        break;
    }
  }
}

// The scan goes on after a match, so rows sharing a name all take the value.
void MatchOption(int i, int count, char** args, const CommandLineOption* table) {
  for (const CommandLineOption* row = table; row->seen || row->target; row++) {
    if (!row->name) {
      MatchOption(i, count, args, static_cast<const CommandLineOption*>(row->seen));
      continue;
    }
    if (std::strcmp(row->name, args[i]) != 0) continue;
    if (!row->target) {
      if (row->seen) *static_cast<int32_t*>(row->seen) = 1;
      continue;
    }
    // count leaves out the game file, so in "-pal game" the switch finds no value and does not
    // swallow the file name.
    if (i + 1 >= count) continue;  // no value follows: the switch is ignored
    ApplyValue(*row, args[i + 1]);
    if (row->seen) *static_cast<int32_t*>(row->seen) = 1;
  }
}

// Values are not skipped: in "-pal -gg 1", -pal takes "-gg", which atoi reads as 0, and -gg then
// takes 1.
void ParseOptions(int count, char** args, const CommandLineOption* table) {
  for (int i = 0; i < count; i++) MatchOption(i, count, args, table);
}

const char* ParseCommandLine(int argc, char** argv) {
  if (argc < 2) return nullptr;
  // With argc 5, argv[1] to argv[3] are parsed; with argc 2 the count is 0.
  ParseOptions(argc - 2, argv + 1, FrontEndSwitches);
  return argv[argc - 1];
}
