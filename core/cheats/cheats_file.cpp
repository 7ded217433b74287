// The per-game cheat file: one cheat per text line, "[S][C][:]aaaa:vv[:cc]:name".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/cartridge/file_paths.h"
#include "core/cheats/cheats.h"
#include "core/machine/driver.h"
#include "core/machine/helpers.h"
#include "core/states/save_state_files.h"

constexpr size_t kLineBufferSize = 2048;  // lines of at most 2,047 characters; longer ones split

// One line of the file. The line comes from outside: every read stays inside the NUL-ended
// buffer, and the name column of a short line holds an empty name.
static void ParseCheatLine(const char* line) {
  size_t length = std::strlen(line);
  size_t at = 0;
  int32_t type = 0;
  int32_t hasCompare = 0;
  int32_t enabled = 1;
  if (line[at] == 'S') {
    type = 1;
    at++;
  }
  if (line[at] == 'C') {
    hasCompare = 1;
    at++;
  }
  if (line[at] == ':') {
    enabled = 0;
    at++;
  }
  unsigned address = 0, value = 0, compare = 0;
  // Conversions into integers only; the separators are matched and not stored.
  if (hasCompare) {
    if (std::sscanf(line + at, "%04x%*[:]%02x%*[:]%02x", &address, &value, &compare) < 3) return;
  } else {
    if (std::sscanf(line + at, "%04x%*[:]%02x", &address, &value) < 2) return;
  }
  // The name sits at a fixed column behind the numbers as they are written, whatever the
  // line really holds there.
  size_t column = at + (hasCompare ? 11 : 8);
  char name[kLineBufferSize];
  size_t n = 0;
  for (size_t i = column; i < length && n + 1 < sizeof name; i++) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\r' || c == '\n') break;
    name[n++] = (c < 0x20 || c > 0x7F) ? ' ' : char(c);
  }
  name[n] = 0;
  AppendCheat(name, uint16_t(address), uint8_t(value), hasCompare ? int32_t(compare & 0xFF) : -1, type,
              enabled);
}

void LoadCheats(FILE* file) {
  CheatsChanged = 0;
  FILE* opened = nullptr;
  if (!file) {
    char* path = MakeFilePath(PATH_CHEATS, 0, nullptr);
    if (path) opened = ZELVD_OpenFile(path, "r");
    FreeMemory(path);
    if (!opened) return;  // no cheat file is no error
    file = opened;
  }
  char line[kLineBufferSize];
  while (std::fgets(line, sizeof line, file)) ParseCheatLine(line);
  // Every caller has emptied the list before, so this normally only installs; should a list
  // still stand, its substitutes are put back first rather than forgotten over live handlers.
  RebuildSubstituteCheats();
  if (opened) std::fclose(opened);
}

// 1 when every cheat was written.
static int32_t WriteCheatLines(FILE* file) {
  int32_t ok = 1;
  for (CheatEntry* c = CheatList.head; c; c = c->next) {
    int written;
    const char* type = c->type != 0 ? "S" : "";
    const char* compare = c->compare >= 0 ? "C" : "";
    const char* disabled = c->enabled ? "" : ":";
    if (c->compare >= 0)
      written = std::fprintf(file, "%s%s%s%04x:%02x:%02x:%s\n", type, compare, disabled, c->address, c->value,
                             unsigned(c->compare), c->name);
    else
      written =
          std::fprintf(file, "%s%s%s%04x:%02x:%s\n", type, compare, disabled, c->address, c->value, c->name);
    if (written < 0) ok = 0;
  }
  return ok;
}

// The game's cheat file is replaced only by a complete new one: the list goes to a temporary
// file beside it, which is renamed over the old file once it is written and closed.
static void SaveGameCheatFile() {
  char* path = MakeFilePath(PATH_CHEATS, 0, nullptr);
  if (WriteFileReplacing(path, "w", [](FILE* out) { return WriteCheatLines(out) != 0; }) != 1)
    ZELVD_ShowErrorBox("Error saving cheats.");
  FreeMemory(path);
}

void FlushCheats(FILE* file, int32_t discard) {
  FreeCheatSearchBuffer();
  if (file) {
    if (!WriteCheatLines(file)) ZELVD_ShowErrorBox("Error saving cheats.");
  } else if (CheatsChanged && !discard) {
    if (CheatList.head) {
      SaveGameCheatFile();
    } else {
      // The user deleted the last cheat: no file rather than an empty one.
      char* path = MakeFilePath(PATH_CHEATS, 0, nullptr);
      if (path) RemoveCoreFile(path);
      FreeMemory(path);
    }
  }
  FreeCheatList();
  RebuildSubstituteCheats();  // puts back the handlers; the empty list installs nothing
}
